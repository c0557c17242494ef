// The order in which input is offered to a scene's nodes: the node drawn on top first.
// That is the reverse of drawing order, where a node draws its children of z-order < 0,
// then itself, then its other children. Only running nodes are listed; hidden ones are
// (widgets check their own visibility).
#pragma once

#include <vector>

namespace engine {

class Node;

/// The running nodes under root (root included), top drawn first. Null root: none.
std::vector<Node*> nodesTopDrawnFirst(Node* root);

}  // namespace engine
