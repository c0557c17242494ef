/*
 * Tests a node before its children and stops at the first match, recursing through the tree.
 */
#include "core/find_node_by_tag.hpp"

engine::Node* findNodeByTag(engine::Node* root, int tag) {
    if (!root) return nullptr;
    if (root->tag() == tag) return root;
    for (const engine::Ref<engine::Node>& child : root->children())
        if (engine::Node* found = findNodeByTag(child.get(), tag)) return found;
    return nullptr;
}
