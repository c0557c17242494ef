// How a script's "tap-node TAG" finds where to tap.
#pragma once

#include "engine/base/geometry.hpp"

namespace engine {

class Node;

/// The first node tagged tag under root (root included) that is visible on screen: it
/// and every ancestor up to root visible. Pre-order: a node before its children,
/// children in the engine's child order; a hidden node's subtree is passed over. Null
/// when none.
Node* findVisibleNodeByTag(Node* root, int tag);
/// The world-space centre of node's content rectangle.
Vec2 worldCentre(const Node& node);

}  // namespace engine
