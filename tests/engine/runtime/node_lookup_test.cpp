#include "engine/runtime/node_lookup.hpp"

#include <gtest/gtest.h>

#include "engine/scene/node.hpp"

using engine::Node;
using engine::Ref;

namespace {

Ref<Node> tagged(Node* parent, int tag, int z = 0) {
    Ref<Node> node = Node::create();
    parent->addChild(node, z, tag);
    return node;
}

}  // namespace

TEST(NodeLookup, FirstVisibleInPreOrder) {
    Ref<Node> root = Node::create();
    // Hidden subtree: neither the hidden node nor what it holds can be tapped.
    Ref<Node> hidden = tagged(root, 7);
    hidden->setVisible(false);
    Ref<Node> underHidden = tagged(hidden, 7);
    // A deep node of an earlier child beats a later direct child.
    Ref<Node> first = tagged(root, 1);
    Ref<Node> deep = tagged(first, 7);
    Ref<Node> later = tagged(root, 7);
    // Child order is z-order: added last with a lower z, it comes first.
    Ref<Node> highZ = tagged(root, 9, 5);
    Ref<Node> lowZ = tagged(root, 9, -1);

    EXPECT_EQ(engine::findVisibleNodeByTag(root, 7), deep.get());
    EXPECT_EQ(engine::findVisibleNodeByTag(root, 9), lowZ.get());
    EXPECT_EQ(engine::findVisibleNodeByTag(root, 1), first.get());
    EXPECT_EQ(engine::findVisibleNodeByTag(root, 42), nullptr);
    EXPECT_EQ(engine::findVisibleNodeByTag(nullptr, 7), nullptr);

    deep->setVisible(false);
    EXPECT_EQ(engine::findVisibleNodeByTag(root, 7), later.get());
    later->removeFromParent();
    EXPECT_EQ(engine::findVisibleNodeByTag(root, 7), nullptr);
    engine::AutoreleasePool::current().drain();
}

TEST(NodeLookup, TapsTheCentreOfTheContentInWorldSpace) {
    Ref<Node> root = Node::create();
    root->setPosition(100, 0);
    Ref<Node> button = tagged(root, 3);
    button->setContentSize(engine::Size(200, 80));
    button->setAnchorPoint(engine::Vec2(0, 1));   // hangs from its top-left corner
    button->setPosition(300, 500);
    button->setScale(0.5f);
    const engine::Vec2 centre = engine::worldCentre(*button);
    EXPECT_FLOAT_EQ(centre.x, 100 + 300 + 0.5f * 100);
    EXPECT_FLOAT_EQ(centre.y, 500 - 0.5f * 40);
    engine::AutoreleasePool::current().drain();
}
