/*
 * Searches a node tree depth first, returning at the first match without looking at later
 * siblings, and converts the middle of a node's content to world space.
 */
#include "engine/runtime/node_lookup.hpp"

#include "engine/scene/node.hpp"

namespace engine {

Node* findVisibleNodeByTag(Node* root, int tag) {
    if (!root || !root->isVisible()) return nullptr;
    if (root->tag() == tag) return root;
    for (const Ref<Node>& child : root->children())
        if (Node* found = findVisibleNodeByTag(child.get(), tag)) return found;
    return nullptr;
}

Vec2 worldCentre(const Node& node) {
    const Size size = node.contentSize();
    return node.convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
}

}  // namespace engine
