// Finds a screen's nodes in its loaded scene files by tag: pre-order, first match.
#pragma once

#include "engine/scene/node.hpp"

/// root itself when its tag matches, else the first match searched in each child in
/// child order (so a deep node of an earlier child beats a later direct child); null
/// when root is null or nothing matches.
engine::Node* findNodeByTag(engine::Node* root, int tag);
