// Frame timing of actions under the fixed step, as the game's movement relies on it.
#include "engine/actions/action_manager.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/actions/instant_actions.hpp"
#include "engine/actions/interval_actions.hpp"
#include "engine/base/log.hpp"
#include "engine/scene/engine_harness.hpp"

using namespace engine;
using enginetest::EngineTest;
using enginetest::kFrameStep;

// Puts one node into the scene before each test, because actions on a node outside it do not
// advance. The base SetUp has to run first, as m_scene is used right after it.
class ActionTiming : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        m_node = Node::create();
        m_scene->addChild(m_node);
    }
    Ref<Node> m_node;
};

// The step count is the duration times 60, with a minimum of one: 0.05 s takes 3 steps, and 0 s
// still takes 1. Stopping one step short and then taking the last shows that the action ends
// neither early nor late.
TEST_F(ActionTiming, MoveByDurationsGiveWholeStepsAndExactEnds) {
    struct Case { const char* name; float seconds; Vec2 delta; int steps; };
    const Case cases[] = {
        {"one frame step", kFrameStep, {26, 0}, 1},
        {"0 s", 0.0f, {26, -3}, 1},
        {"one second", 1.0f, {600, -300}, 60},
        {"a twentieth", 0.05f, {-7.5f, 12.25f}, 3},
        {"two seconds", 2.0f, {1080, 1}, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_node->setPosition(100, 200);
        m_node->runAction(MoveBy::create(c.seconds, c.delta));
        stepFrames(c.steps - 1);
        if (c.steps > 1) {
            EXPECT_EQ(m_node->numberOfRunningActions(), 1u);
            EXPECT_NE(m_node->position(), Vec2(100, 200) + c.delta);
        }
        stepFrames(1);
        EXPECT_EQ(m_node->numberOfRunningActions(), 0u);
        EXPECT_EQ(m_node->position(), Vec2(100, 200) + c.delta);   // exactly, no drift
    }
}

TEST_F(ActionTiming, AnActionRunDuringFrameNTakesItsFirstStepInFrameNPlusOne) {
    // Run from a timer: the action manager has had its turn in that frame already.
    m_node->scheduleOnce([&](float) { m_node->runAction(MoveBy::create(kFrameStep, Vec2(1, 0))); }, 0, "run");
    // The timer fires in this frame and only starts the move, so x is still 0. The next frame
    // completes it.
    stepFrames(1);
    EXPECT_EQ(m_node->positionX(), 0);
    stepFrames(1);
    EXPECT_EQ(m_node->positionX(), 1);

    // Run from an action's own callback, while the manager is stepping: the next tick too.
    m_node->runAction(CallFunc::create([&] { m_node->runAction(MoveBy::create(kFrameStep, Vec2(1, 0))); }));
    // The callback runs in this step, but the move it adds is left out of the pass already under
    // way, so x stays at 1.
    stepFrames(1);
    EXPECT_EQ(m_node->positionX(), 1);
    stepFrames(1);
    EXPECT_EQ(m_node->positionX(), 2);
}

TEST_F(ActionTiming, SequencesHandLeftoverTimeOn) {
    // 0.025 s each: the first ends a third of a frame into step 2, and the second takes
    // that third at once, so the pair ends with step 3 (0.05 s) exactly at both deltas.
    m_node->runAction(Sequence::create(MoveBy::create(0.025f, Vec2(10, 0)), MoveBy::create(0.025f, Vec2(0, 10))));
    stepFrames(2);
    EXPECT_FLOAT_EQ(m_node->positionX(), 10);
    EXPECT_NEAR(m_node->positionY(), 10.0f / 3, 1e-4f);
    stepFrames(1);
    // The finished moves land on their full deltas, so an exact comparison holds here, unlike at
    // the thirds above.
    EXPECT_EQ(m_node->position(), Vec2(10, 10));
    EXPECT_EQ(m_node->numberOfRunningActions(), 0u);
}

TEST_F(ActionTiming, AnInstantActionAfterAFinishedOneRunsInTheSameStep) {
    std::vector<float> seenAt;
    m_node->runAction(Sequence::create(MoveBy::create(kFrameStep, Vec2(26, 0)),
                                       CallFunc::create([&] { seenAt.push_back(m_node->positionX()); }),
                                       MoveBy::create(kFrameStep, Vec2(26, 0)),
                                       CallFunc::create([&] { seenAt.push_back(m_node->positionX()); })));
    stepFrames(1);
    // An entry already present after one frame shows that the callback ran in the step that ended
    // the move, not in the next one.
    EXPECT_EQ(seenAt, (std::vector<float>{26}));
    stepFrames(1);
    EXPECT_EQ(seenAt, (std::vector<float>{26, 52}));
    EXPECT_EQ(m_node->numberOfRunningActions(), 0u);
}

TEST_F(ActionTiming, RepeatForeverCarriesLeftoverIntoTheNextRound) {
    m_node->runAction(RepeatForever::create(MoveBy::create(0.025f, Vec2(10, 0))));
    stepFrames(3);   // 0.05 s: two whole rounds
    EXPECT_NEAR(m_node->positionX(), 20, 1e-4f);
    // 303 steps are 5.05 s, or 202 rounds of 0.025 s, which gives 2020. If the leftover were
    // dropped, each round would take two whole frames and x would be only a little over 1510.
    stepFrames(3 * 100);
    EXPECT_NEAR(m_node->positionX(), 2020, 1e-2f);
    EXPECT_EQ(m_node->numberOfRunningActions(), 1u);
}

TEST_F(ActionTiming, MoveBysOnOneNodeAddUpAndKeepDirectMoves) {
    m_node->setPosition(540, 300);
    m_node->runAction(MoveBy::create(kFrameStep, Vec2(26, 0)));
    m_node->runAction(MoveBy::create(kFrameStep, Vec2(0, -45)));
    stepFrames(1);
    EXPECT_EQ(m_node->position(), Vec2(566, 255));

    // A long move-by keeps going from wherever the node was put meanwhile.
    m_node->setPosition(0, 0);
    m_node->runAction(MoveBy::create(1.0f, Vec2(60, 0)));
    stepFrames(30);
    EXPECT_NEAR(m_node->positionX(), 30, 1e-3f);
    // The action adds its own increments to the current position instead of recomputing it from
    // the start. So 30 + 1000 + 30 gives 1060, and y keeps the 500 set here because the delta has
    // no y part.
    m_node->setPositionY(500);
    m_node->setPositionX(m_node->positionX() + 1000);
    stepFrames(30);
    EXPECT_NEAR(m_node->positionX(), 1060, 1e-3f);
    EXPECT_EQ(m_node->positionY(), 500);
}

TEST_F(ActionTiming, TapSteeringAt26AFrameStops14ShortOfA300UnitTap) {
    // A per-frame schedule runs one 1/60 s move-by of 26 while more than 26 remain.
    m_node->setPosition(100, 0);
    float remaining = 300;
    std::vector<float> xs;
    m_node->schedule(
        [&](float) {
            // Logged before the next move is started, so entry i shows the result of i finished
            // moves: 100, 126 and so on up to 386 at i = 11.
            xs.push_back(m_node->positionX());
            // After 11 moves 300 - 286 = 14 remain, so the twelfth call unschedules the timer and
            // returns without starting another move.
            if (std::fabs(remaining) <= 26) {
                m_node->unschedule("steer");
                return;
            }
            m_node->runAction(MoveBy::create(kFrameStep, Vec2(26, 0)));
            remaining -= 26;
        },
        0, "steer");
    // More frames than the twelve calls need, so a timer that kept running would add entries to
    // xs.
    stepFrames(20);
    EXPECT_FALSE(m_node->isScheduled("steer"));
    ASSERT_EQ(xs.size(), 12u);   // 11 moves, then the check that stops
    for (std::size_t i = 0; i < xs.size(); ++i) EXPECT_EQ(xs[i], 100 + 26.0f * i) << i;
    EXPECT_EQ(m_node->positionX(), 386);   // 286 units: 14 short of the tap
    EXPECT_EQ(remaining, 14);
}

TEST_F(ActionTiming, AnActionStoppedDuringATickIsNeverSteppedAgain) {
    Ref<Node> other = Node::create();
    m_scene->addChild(other);
    Ref<MoveBy> later = MoveBy::create(1.0f, Vec2(60, 0));
    m_node->runAction(CallFunc::create([&] { other->stopAction(later); }));
    other->runAction(later);
    // One step of this move is worth 1 unit, so x at exactly 0 proves that it never advanced, not
    // even in the tick that stopped it.
    stepFrames(2);
    EXPECT_EQ(other->positionX(), 0);
    EXPECT_EQ(other->numberOfRunningActions(), 0u);
    EXPECT_EQ(later->target(), nullptr);   // stopped
}

TEST_F(ActionTiming, ACallbackMayRemoveItsOwnNode) {
    int after = 0;
    WeakRef<Node> watched = m_node;
    m_node->runAction(Sequence::create(CallFuncN::create([](Node* self) { self->removeFromParent(); }),
                                       CallFunc::create([&after] { ++after; }),
                                       MoveBy::create(1.0f, Vec2(1, 1))));
    // A second action on the same node: the removal has to end this one too, not just the sequence
    // that made the call.
    m_node->runAction(MoveBy::create(1.0f, Vec2(60, 0)));
    // The test gives up its own reference so that the removal inside the callback can free the
    // node. With m_node still set, watched would not expire.
    m_node.reset();
    stepFrames(3);
    EXPECT_TRUE(watched.expired());
    // The rest of the sequence is dropped along with the node, so the second callback never runs.
    EXPECT_EQ(after, 0);
}

TEST_F(ActionTiming, ActionsOfANodeOutsideTheSceneWaitForItToEnter) {
    Ref<Node> outside = Node::create();
    outside->runAction(MoveBy::create(kFrameStep, Vec2(5, 0)));
    // Frames spent outside the scene do not use up the action's time. The whole one-frame move is
    // still pending when the node enters, and the next step completes it.
    stepFrames(3);
    EXPECT_EQ(outside->positionX(), 0);
    m_scene->addChild(outside);
    stepFrames(1);
    EXPECT_EQ(outside->positionX(), 5);
}

TEST_F(ActionTiming, AnActionRunsOnOneNodeAtATime) {
    // Swallows log messages while it is in scope, since the second run of the same action is meant
    // to be refused.
    log::Capture quiet([](log::Level, std::string_view, std::string_view) {});
    Ref<MoveBy> move = MoveBy::create(1.0f, Vec2(60, 0));
    Ref<Node> other = Node::create();
    m_scene->addChild(other);
    m_node->runAction(move);
    other->runAction(move);   // refused: run a clone()
    other->runAction(move->clone());
    stepFrames(60);
    // The refused call must leave the first run intact: m_node still covers its full 60 units, and
    // other gets its 60 from the clone, which has progress of its own.
    EXPECT_EQ(m_node->positionX(), 60);
    EXPECT_EQ(other->positionX(), 60);
}
