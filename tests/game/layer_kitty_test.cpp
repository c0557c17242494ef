#include "game/layer_kitty.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "core/dispatch.hpp"
#include "engine/scene/director.hpp"
#include "engine/scene/scene.hpp"
#include "game/data_kitty.hpp"
#include "game/jump_curve.hpp"
#include "support/game_fixture.hpp"

namespace {

// A 540 x 960 window is 1080 x 1920 design units: the kitty starts at (540, 192).
constexpr float kStartX = 540;
constexpr float kGround = 192;
constexpr float kFingerY = 900;

class KittyTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::Ref<engine::Scene> scene = engine::Scene::create();
        engine::Ref<Layer_Kitty> layer = Layer_Kitty::create();
        ASSERT_NE(layer, nullptr);
        kitty = layer.get();
        scene->addChild(kitty, 40);
        engine::Director::instance().runWithScene(scene);
        stepFrames(1);   // the scene enters
    }

    // Input comes at the start of a frame, before its update, as in the frame loop.
    void down(float x, float y = kFingerY) {
        engine::Director& director = engine::Director::instance();
        director.touchDispatcher().touchBegan(director.runningScene(), 0, engine::Vec2(x, y));
    }
    void move(float x, float y = kFingerY) {
        engine::Director::instance().touchDispatcher().touchMoved(0, engine::Vec2(x, y));
    }
    void up(float x, float y = kFingerY) {
        engine::Director::instance().touchDispatcher().touchEnded(0, engine::Vec2(x, y));
    }
    void tap(float x) { down(x); up(x); }

    float x() const { return kitty->kittySprite->positionX(); }
    float y() const { return kitty->kittySprite->positionY(); }
    std::int8_t pose() const { return kitty->kittyData->action; }

    /// The kitty's x after each of n frames.
    std::vector<float> xTrail(int n) {
        std::vector<float> trail;
        for (int i = 0; i < n; ++i) {
            stepFrames(1);
            trail.push_back(x());
        }
        return trail;
    }

    Layer_Kitty* kitty = nullptr;
};

TEST_F(KittyTest, StartsStandingMirroredOnTheGroundLine) {
    EXPECT_FLOAT_EQ(x(), kStartX);
    EXPECT_FLOAT_EQ(y(), kGround);
    EXPECT_FLOAT_EQ(kitty->kittySprite->scaleX(), -1.0f);
    EXPECT_EQ(kitty->direction, -1);
    EXPECT_EQ(pose(), 1);
    EXPECT_EQ(kitty->kittySprite, kitty->kittyData->holder);
    EXPECT_EQ(kitty->kittyData->parent(), kitty);
    ASSERT_EQ(kitty->kittySprite->touchListeners().size(), 1u);
    EXPECT_TRUE(kitty->kittySprite->touchListeners()[0]->swallowTouches);
}

TEST_F(KittyTest, TapSteersTwentySixUnitsAFrameAndStopsShort) {
    // A tap is down and up at once: lifting never stops tap steering.
    tap(kStartX + 300);
    std::vector<float> expected = {kStartX};   // the first step's move runs from the next frame
    for (int i = 1; i <= 11; ++i) expected.push_back(kStartX + 26.0f * i);
    expected.insert(expected.end(), 4, kStartX + 286);
    EXPECT_EQ(xTrail(16), expected);
    EXPECT_FLOAT_EQ(kStartX + 300 - x(), 14);
}

TEST_F(KittyTest, TapSteeringLeavesUpToTwentySixUncovered) {
    struct Case { float distance, covered; };
    const Case cases[] = {{52, 26}, {27, 26}, {26, 0}, {-100, -78}, {-300, -286}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        kitty->kittySprite->setPositionX(kStartX);
        tap(kStartX + c.distance);
        xTrail(14);
        EXPECT_FLOAT_EQ(x(), kStartX + c.covered);
    }
}

TEST_F(KittyTest, OnlyAHorizontalTravelOfFiftyTwoIsADrag) {
    struct Case { const char* name; float moveX, moveY, endX; };
    const float start = kStartX + 300;
    const Case cases[] = {
        {"51 back", start - 51, kFingerY, kStartX + 286},   // tap steering goes on
        {"51 on", start + 51, kFingerY, kStartX + 286},
        {"far up", start, kFingerY + 400, kStartX + 286},
        // A drag: follows the finger (248 away) at 10 a frame until within 26 of it.
        {"52 back", start - 52, kFingerY, kStartX + 230},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kitty->kittySprite->setPositionX(kStartX);
        down(start);
        move(c.moveX, c.moveY);
        xTrail(40);
        EXPECT_FLOAT_EQ(x(), c.endX);
        up(c.moveX, c.moveY);
        stepFrames(2);
    }
}

TEST_F(KittyTest, AfterADragANearFingerLeavesTheKittyAndAVeryNearOneSnapsIt) {
    struct Case { float fingerOffset, endX; };
    const Case cases[] = {
        {20, kStartX},           // within 26: no step
        {10, kStartX},
        {26, kStartX + 10},      // one slow step, then within 26
        {9, kStartX + 9 - 2},    // snapped 2 short of the finger at once
        {-5, kStartX - 5 + 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fingerOffset);
        kitty->kittySprite->setPositionX(kStartX);
        down(kStartX + 160);
        move(kStartX + c.fingerOffset);   // 134 or more from where it went down
        if (c.fingerOffset < 10 && c.fingerOffset > -10) {
            EXPECT_FLOAT_EQ(x(), c.endX);
        }
        xTrail(10);
        EXPECT_FLOAT_EQ(x(), c.endX);
        up(kStartX + c.fingerOffset);
        stepFrames(2);
    }
}

TEST_F(KittyTest, FollowsAFarFingerFastThenSlowAndStopsWhenLifted) {
    down(1060);
    move(1000);   // a drag, 460 away: beyond 0.4 x 1080
    std::vector<float> trail = xTrail(4);
    EXPECT_EQ(trail, (std::vector<float>{kStartX, kStartX + 26, kStartX + 52, kStartX + 62}));

    up(1000);
    const float atLift = xTrail(1).back();   // the step already under way completes
    EXPECT_EQ(xTrail(10), std::vector<float>(10, atLift));
    EXPECT_LT(atLift, 1000 - 26);
}

TEST_F(KittyTest, AFingerSlippingPastTheKittyDoesNotSendItAwayForEver) {
    // Down 40 to the right, and in the same frame (one batch of window events) a slip of
    // 45 to the left, past the kitty: not yet a drag, but the finger is now on the left.
    down(kStartX + 40);
    move(kStartX - 5);
    up(kStartX - 5);
    EXPECT_EQ(kitty->direction, -1);
    // Tap steering still heads for where the touch began, and stops.
    EXPECT_EQ(xTrail(30).back(), kStartX + 26);
    EXPECT_EQ(xTrail(10), std::vector<float>(10, kStartX + 26));
}

TEST_F(KittyTest, GroundJumpFallsFromFrame41AndLandsAtFrame80) {
    tap(kStartX);
    for (int frame = 1; frame <= 80; ++frame) {
        SCOPED_TRACE(frame);
        stepFrames(1);
        EXPECT_EQ(y(), kGround + jumpCurve(30, 45, frame, JumpForm::Position));
        EXPECT_EQ(pose(), frame <= 40 ? 3 : frame < 80 ? 5 : 0);
    }
    EXPECT_FLOAT_EQ(y(), kGround);
    EXPECT_FALSE(kitty->groundJumpActive);
    EXPECT_EQ(kitty->jumpFrame, 0);

    stepFrames(10);   // standing again at the next state check
    EXPECT_EQ(pose(), 1);
    EXPECT_FLOAT_EQ(y(), kGround);

    tap(kStartX);   // and the next touch jumps again from the start
    stepFrames(40);
    EXPECT_FLOAT_EQ(y(), kGround + 600);
}

TEST_F(KittyTest, TouchDuringAGroundJumpNeitherRestartsNorLengthensIt) {
    for (int second : {20, 60}) {
        SCOPED_TRACE(second);
        kitty->kittySprite->setPositionY(kGround);
        tap(kStartX);
        int landedAt = 0;
        for (int frame = 1; frame <= 100 && !landedAt; ++frame) {
            if (frame == second) tap(x());
            stepFrames(1);
            EXPECT_EQ(y(), kGround + jumpCurve(30, 45, frame, JumpForm::Position));
            if (frame == second && second > 40) {
                EXPECT_EQ(pose(), 5);   // asked again, still falling
            }
            if (!kitty->groundJumpActive) landedAt = frame;
        }
        EXPECT_EQ(landedAt, 80);
        EXPECT_EQ(pose(), 0);
    }
}

TEST_F(KittyTest, AfterTheFirstCatchNoTouchJumps) {
    tap(kStartX);
    stepFrames(20);
    // The first catch, as the game scene makes it.
    kitty->climbing = true;
    kitty->fallStarted = false;
    kitty->stopKittyMove_Y();
    Dispatch::createDispatch()->firstCatchDone = true;
    const float caughtAt = y();

    for (int i = 0; i < 5; ++i) {
        tap(x() + 100);
        stepFrames(30);
        EXPECT_FLOAT_EQ(y(), caughtAt);
    }
    EXPECT_TRUE(kitty->climbing);
    EXPECT_NE(x(), kStartX);   // touches still steer sideways

    // Back on the ground line after the first catch the kitty does not stand up.
    kitty->kittySprite->setPositionY(kGround);
    kitty->kittyData->setKittyAction(0);
    stepFrames(30);
    EXPECT_EQ(pose(), 0);
    EXPECT_TRUE(kitty->landed);
}

TEST_F(KittyTest, TurnsToFaceTheFingerAndKeepsItsSideForAFingerRightAtIt) {
    struct Case { const char* name; float offset; int direction; float scaleX; };
    const Case cases[] = {
        {"at the kitty, first touch", 0, -1, -1},
        {"left", -200, -1, 1},
        {"at the kitty after left", 0, -1, 1},
        {"right", 200, 1, -1},
        {"at the kitty after right", 0, 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const float before = x();
        tap(x() + c.offset);
        EXPECT_EQ(kitty->direction, c.direction);
        EXPECT_EQ(kitty->kittySprite->scaleX(), c.scaleX);
        stepFrames(12);
        if (c.offset == 0) {
            EXPECT_EQ(x(), before);
        }
    }
}

}  // namespace
