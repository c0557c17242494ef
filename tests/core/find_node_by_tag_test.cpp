/*
 * Checks the search for a node by tag and the swapping of a sprite's picture, which also picks its
 * target by root and tag. The search tries the root itself, then goes depth first through the
 * children in their sorted order, and gives null when nothing matches.
 */
#include "core/find_node_by_tag.hpp"

#include <gtest/gtest.h>

#include "core/set_text_picture.hpp"
#include "engine/sprites/sprite.hpp"
#include "engine/sprites/texture.hpp"
#include "support/game_fixture.hpp"

namespace {

engine::Ref<engine::Node> node(int tag) {
    engine::Ref<engine::Node> n = engine::Node::create();
    n->setTag(tag);
    return n;
}

// Nodes are autoreleased: each case drains the pool so that nothing outlives it.
class FindNodeByTag : public testing::Test {
protected:
    void TearDown() override { engine::AutoreleasePool::current().drain(); }
};

TEST_F(FindNodeByTag, FirstMatchInPreOrderWins) {
    // root(1) -> a(2) -> deep(7); root -> b(7): the deep node of the earlier child wins.
    engine::Ref<engine::Node> root = node(1), a = node(2), deep = node(7), b = node(7);
    // b joins the tree before deep and sits higher up, so neither insertion order nor a
    // level-by-level search would give the expected answer.
    root->addChild(a);
    root->addChild(b);
    a->addChild(deep);
    EXPECT_EQ(findNodeByTag(root, 7), deep.get());
    EXPECT_EQ(findNodeByTag(root, 1), root.get());
    EXPECT_EQ(findNodeByTag(root, 2), a.get());
    EXPECT_EQ(findNodeByTag(root, 99), nullptr);
    EXPECT_EQ(findNodeByTag(nullptr, 1), nullptr);
}

TEST_F(FindNodeByTag, ChildOrderIsTheZOrder) {
    engine::Ref<engine::Node> root = node(0), front = node(5), back = node(5);
    // front is added first, but z -1 sorts ahead of z 3, so back is met first.
    root->addChild(front, 3);
    root->addChild(back, -1);
    EXPECT_EQ(findNodeByTag(root, 5), back.get());
}

class SetTextPictureTest : public GameFixture {};

TEST_F(SetTextPictureTest, TakesThePicturesFullSizeAndKeepsTheLayout) {
    engine::Ref<engine::Node> root = node(0);
    engine::Ref<engine::Sprite> label = engine::Sprite::create("button/close1.png");
    label->setTag(100);
    // Position and scale get values other than the defaults, so a swap that reset them would show.
    label->setPosition(40, 50);
    label->setScale(0.5f);
    root->addChild(label);
    setTextPicture(root, 100, "ui/loading.png");
    EXPECT_EQ(label->picturePath(), "ui/loading.png");
    // The size is that of the new texture, unscaled; the 0.5 scale stays a separate property.
    EXPECT_EQ(label->contentSize(), label->texture()->contentSize());
    EXPECT_EQ(label->position(), engine::Vec2(40, 50));
    EXPECT_EQ(label->scale(), 0.5f);

    engine::Ref<engine::Node> plain = node(101);
    root->addChild(plain);
    setTextPicture(root, 101, "ui/loading.png");   // not a sprite: nothing happens
    setTextPicture(root, 555, "ui/loading.png");   // no such node
    EXPECT_EQ(plain->contentSize(), engine::Size());
}

}  // namespace
