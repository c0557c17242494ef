/*
 * Flattens a scene tree recursively into a list of its running nodes. The scan for children below
 * zero stops at the first other child, so children() must be sorted by z-order.
 */
#include "engine/input/scene_graph_order.hpp"

#include "engine/scene/node.hpp"

namespace engine {
namespace {

void collect(Node* node, std::vector<Node*>& out) {
    const auto& children = node->children();
    std::size_t behind = 0;   // children drawn before the node itself
    while (behind < children.size() && children[behind]->localZOrder() < 0) ++behind;
    for (std::size_t i = children.size(); i-- > behind;) collect(children[i].get(), out);
    // A node that is not running is left out, yet its children are still visited.
    if (node->isRunning()) out.push_back(node);
    for (std::size_t i = behind; i-- > 0;) collect(children[i].get(), out);
}

}  // namespace

std::vector<Node*> nodesTopDrawnFirst(Node* root) {
    std::vector<Node*> out;
    if (root) collect(root, out);
    return out;
}

}  // namespace engine
