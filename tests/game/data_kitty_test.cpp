/*
 * Checks the kitty's data node by reading back what its calls leave behind. The fixture creates a
 * Data_Kitty and has createKitty build the holder sprite with the figure under tag 100. Pose codes
 * go in through setKittyAction and come out as a frame range, a loop flag and a speed on the
 * timeline, while setKittyDirection shows up in the holder's horizontal scale.
 */
#include "game/data_kitty.hpp"

#include <gtest/gtest.h>

#include "core/dispatch.hpp"
#include "engine/sprites/sprite_frame_cache.hpp"
#include "support/game_fixture.hpp"

namespace {

class DataKittyTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        kitty = Data_Kitty::create();
        // A fatal failure in SetUp makes the test framework skip the test body, so the bodies use
        // kitty and holder without checking them again.
        ASSERT_NE(kitty, nullptr);
        holder = kitty->createKitty();
        ASSERT_NE(holder, nullptr);
    }
    engine::Ref<Data_Kitty> kitty;
    engine::Sprite* holder = nullptr;
};

TEST_F(DataKittyTest, BuildsTheFigureInsideAnEmptyHolder) {
    EXPECT_EQ(holder, kitty->holder);
    EXPECT_EQ(holder->parent(), kitty.get());
    EXPECT_EQ(holder->texture(), nullptr);
    engine::Node* figure = holder->getChildByTag(100);
    ASSERT_NE(figure, nullptr);
    EXPECT_FLOAT_EQ(figure->scale(), 0.5f);

    ASSERT_NE(kitty->timeline, nullptr);
    EXPECT_EQ(kitty->timeline->startFrame(), 20);
    EXPECT_EQ(kitty->timeline->endFrame(), 45);
    EXPECT_TRUE(kitty->timeline->isLooping());

    engine::SpriteFrame* frame = engine::SpriteFrameCache::instance().spriteFrameByName("kittyAction01_01.png");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(Dispatch::createDispatch()->kittySize, frame->originalSize() * 0.5f);
}

TEST_F(DataKittyTest, PosesPlayTheirFramesAndHalfSpeedSticks) {
    struct Case { std::int8_t code; int start, end; bool loop; float speed; };
    // In this order: the speed is untouched by 0 and 4, so it stays at half once set.
    const Case cases[] = {
        {4, 50, 60, true, 1.0f}, {0, 85, 100, true, 1.0f}, {3, 65, 80, false, 0.5f},
        {4, 50, 60, true, 0.5f}, {5, 0, 15, true, 0.5f},   {0, 85, 100, true, 0.5f},
        {1, 20, 45, true, 0.5f},
    };
    // One kitty goes through all the rows, so the speed carries over: code 4 reads 1.0 in the
    // first row but 0.5 in the fourth, after code 3 has halved it.
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.code));
        kitty->setKittyAction(c.code);
        EXPECT_EQ(kitty->action, c.code);
        EXPECT_EQ(kitty->timeline->startFrame(), c.start);
        EXPECT_EQ(kitty->timeline->endFrame(), c.end);
        EXPECT_EQ(kitty->timeline->isLooping(), c.loop);
        EXPECT_FLOAT_EQ(kitty->timeline->timeSpeed(), c.speed);
    }
    // The bird catch's code is only remembered.
    kitty->setKittyAction(6);
    EXPECT_EQ(kitty->action, 6);
    // Frame 20 is still the start that code 1, the last row above, had set.
    EXPECT_EQ(kitty->timeline->startFrame(), 20);
}

TEST_F(DataKittyTest, DirectionMirrorsTheHolderOnly) {
    kitty->setKittyDirection(-1);
    EXPECT_EQ(kitty->facing, -1);
    EXPECT_FLOAT_EQ(holder->scaleX(), -1.0f);
    EXPECT_FLOAT_EQ(holder->scaleY(), 1.0f);
    kitty->setKittyDirection(1);
    EXPECT_FLOAT_EQ(holder->scaleX(), 1.0f);
    EXPECT_FLOAT_EQ(holder->getChildByTag(100)->scaleX(), 0.5f);
}

}  // namespace
