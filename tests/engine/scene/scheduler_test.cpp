#include "engine/scene/scheduler.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/instant_actions.hpp"
#include "engine/scene/engine_harness.hpp"

using namespace engine;
using enginetest::EngineTest;
using enginetest::kFrameStep;

class SchedulerTest : public EngineTest {
protected:
    Ref<Node> runningNode() {
        Ref<Node> n = Node::create();
        m_scene->addChild(n);
        return n;
    }
    std::vector<std::string> m_calls;
};

TEST_F(SchedulerTest, ActionsThenUpdatesThenTimersEachInTheOrderScheduled) {
    Ref<Node> a = runningNode(), b = runningNode(), c = runningNode();
    a->schedule([this](float) { m_calls.push_back("timer a"); }, 0, "t");
    director().scheduler().scheduleUpdate(b, [this](float) { m_calls.push_back("update b"); }, false);
    c->scheduleOnce([this](float) { m_calls.push_back("once c"); }, 0, "o");
    director().scheduler().scheduleUpdate(a, [this](float) { m_calls.push_back("update a"); }, false);
    c->runAction(CallFunc::create([this] { m_calls.push_back("action c"); }));
    stepFrames(2);
    EXPECT_EQ(m_calls, (std::vector<std::string>{"action c", "update b", "update a", "timer a", "once c",
                                                 "update b", "update a", "timer a"}));
}

TEST_F(SchedulerTest, IntervalsFireOnWholeFramesWithoutDrift) {
    struct Case { const char* name; float interval; int everyFrames; };
    const Case cases[] = {{"1/6 s", 0.16666667f, 10}, {"1 s", 1.0f, 60}, {"0.5 s", 0.5f, 30},
                          {"one frame", kFrameStep, 1}, {"0: every frame", 0.0f, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<Node> n = runningNode();
        std::vector<int> frames;
        const int start = m_frame;
        n->schedule([&](float) { frames.push_back(m_frame - start); }, c.interval, "tick");
        stepFrames(c.everyFrames * 12);
        ASSERT_EQ(frames.size(), 12u);
        for (std::size_t i = 0; i < frames.size(); ++i) EXPECT_EQ(frames[i], c.everyFrames * int(i + 1)) << i;
        n->removeFromParent();
    }
}

TEST_F(SchedulerTest, TimerCallbacksGetTheTimeSinceTheyLastFired) {
    Ref<Node> n = runningNode();
    std::vector<float> passed;
    n->schedule([&](float dt) { passed.push_back(dt); }, 0.05f, "t");
    stepFrames(6);
    ASSERT_EQ(passed.size(), 2u);
    EXPECT_NEAR(passed[0], 3 * kFrameStep, 1e-6);
    EXPECT_NEAR(passed[1], 3 * kFrameStep, 1e-6);
}

TEST_F(SchedulerTest, OneShotsFireOnceAfterTheirDelayAndZeroMeansTheNextTick) {
    Ref<Node> n = runningNode();
    std::vector<std::string> fired;
    // Scheduled between frames: the next tick.
    n->scheduleOnce([&](float) { fired.push_back("zero@" + std::to_string(m_frame)); }, 0, "zero");
    // Scheduled inside a tick: not that tick, the next one.
    n->scheduleOnce(
        [&](float) {
            fired.push_back("outer@" + std::to_string(m_frame));
            n->scheduleOnce([&](float) { fired.push_back("inner@" + std::to_string(m_frame)); }, 0, "inner");
        },
        0, "outer");
    n->scheduleOnce([&](float) { fired.push_back("later@" + std::to_string(m_frame)); }, 0.1f, "later");
    const int f = m_frame;
    stepFrames(10);
    const auto at = [f](const char* name, int frame) { return std::string(name) + "@" + std::to_string(f + frame); };
    EXPECT_EQ(fired, (std::vector<std::string>{at("zero", 1), at("outer", 1), at("inner", 2), at("later", 6)}));
    EXPECT_FALSE(n->isScheduled("zero"));
    EXPECT_FALSE(n->isScheduled("later"));
}

TEST_F(SchedulerTest, CallbacksMayUnscheduleThemselvesAndOthers) {
    Ref<Node> n = runningNode();
    Ref<Node> other = runningNode();
    int selfCalls = 0, laterCalls = 0, otherUpdates = 0;
    director().scheduler().scheduleUpdate(other, [&](float) { ++otherUpdates; }, false);
    n->schedule(
        [&](float) {
            ++selfCalls;
            n->unschedule("self");
            n->unschedule("later");              // comes later in this very tick: skipped
            other->unscheduleUpdate();           // already ran this tick
            n->schedule([](float) {}, 0, "self");   // a new entry under the same key: next tick
        },
        0, "self");
    n->schedule([&](float) { ++laterCalls; }, 0, "later");
    stepFrames(3);
    EXPECT_EQ(selfCalls, 1);
    EXPECT_EQ(laterCalls, 0);
    EXPECT_EQ(otherUpdates, 1);
    EXPECT_TRUE(n->isScheduled("self"));
}

TEST_F(SchedulerTest, SchedulingAKeyAgainKeepsOneScheduleWithTheNewInterval) {
    Ref<Node> n = runningNode();
    int calls = 0;
    auto count = [&calls](float) { ++calls; };
    n->schedule(count, 1.0f, "k");
    n->schedule(count, 0.0f, "k");
    stepFrames(5);
    EXPECT_EQ(calls, 5);
}

TEST_F(SchedulerTest, APausedTargetWaitsAndDoesNotCatchUp) {
    Ref<Node> n = runningNode();
    int calls = 0;
    n->schedule([&calls](float) { ++calls; }, 0.5f, "k");   // every 30 frames
    stepFrames(20);
    n->pause();
    stepFrames(100);
    EXPECT_EQ(calls, 0);
    n->resume();
    stepFrames(9);
    EXPECT_EQ(calls, 0);
    stepFrames(1);
    EXPECT_EQ(calls, 1);
}

TEST_F(SchedulerTest, ANodeOutsideTheRunningSceneHasItsSchedulesHeld) {
    Ref<Node> n = Node::create();
    int calls = 0;
    n->schedule([&calls](float) { ++calls; }, 0, "k");
    stepFrames(3);
    EXPECT_EQ(calls, 0);
    m_scene->addChild(n);   // entering resumes them, from the next tick
    EXPECT_EQ(calls, 0);
    stepFrames(2);
    EXPECT_EQ(calls, 2);
}
