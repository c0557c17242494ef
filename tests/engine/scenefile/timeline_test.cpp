/*
 * Runs a Timeline read from a small scene file against a real node tree and checks what the node
 * looks like after a given number of steps. The fixture loads the node and its timeline from the
 * same file, puts the node in the scene and counts last-frame callbacks. A test then sets a range,
 * runs the timeline as an action on the root, steps, and reads node "a". At normal speed one step
 * is one frame, so the expected values follow directly from the key frames.
 */
#include "engine/scenefile/timeline.hpp"

#include <string>

#include <gtest/gtest.h>

#include "../ui/stage_fixture.hpp"
#include "engine/scene/node.hpp"
#include "engine/scenefile/scene_reader.hpp"

namespace engine {
namespace {

using testing_support::StageFixture;

// Node "a" moves one unit a frame in x and two in y from frame 0 to 60; its rotation is
// stepped from frame 10 and reaches 50 at frame 20; it hides from frame 30.
const char* kAnimated = R"({
  "format": "mewlchime-scene", "version": 1,
  "root": {"type": "Node", "children": [{"type": "Node", "id": "a", "tag": 1}]},
  "timeline": {"duration": 60, "tracks": [
    {"target": "a", "property": "position", "keys": [{"frame": 0, "value": [0, 0]}, {"frame": 60, "value": [60, 120]}]},
    {"target": "a", "property": "rotation",
     "keys": [{"frame": 10, "value": 5, "tween": false}, {"frame": 20, "value": 50}]},
    {"target": "a", "property": "visible", "keys": [{"frame": 0, "value": true}, {"frame": 30, "value": false}]},
    {"target": "a", "property": "opacity", "keys": [{"frame": 0, "value": 0}, {"frame": 60, "value": 255}]},
    {"target": "a", "property": "color", "keys": [{"frame": 0, "value": [0, 0, 0]}, {"frame": 60, "value": [60, 120, 180]}]},
    {"target": "a", "property": "scale", "keys": [{"frame": 0, "value": [1, 1]}, {"frame": 60, "value": [2, 4]}]}
  ]}
})";

// Holds one loaded scene for a test. The timeline does nothing until play() runs it on root, so a
// test can still change its speed, tag or callback first.
class TimelineTest : public StageFixture {
protected:
    // The reader's cache is purged before the first read, so the node and the timeline come from
    // the file written here. ASSERT_TRUE stops before root is used if either failed to load.
    void SetUp() override {
        StageFixture::SetUp();
        SceneReader::purgeCache();
        path = writeFile("animated.csb", kAnimated);
        root = SceneReader::createNode(path);
        timeline = SceneReader::createTimeline(path);
        ASSERT_TRUE(root && timeline) << SceneReader::lastError();
        scene().addChild(root);
        a = root->getChildByTag(1);
        timeline->setLastFrameCallFunc([this] { ++lastFrames; });
    }

    // The range is set before the action starts, so the first step already counts from start.
    void play(int start, int end, bool loop) {
        timeline->gotoFrameAndPlay(start, end, loop);
        root->runAction(timeline);
    }

    float x() const { return a->positionX(); }

    std::string path;
    Ref<Node> root;
    Ref<Timeline> timeline;
    // Not an owning pointer: it is valid only while root's tree keeps the child, so a test that
    // removes "a" or destroys root must not read it, or x(), afterwards.
    Node* a = nullptr;
    int lastFrames = 0;
};

// The callback comes on the step that reaches frame 60, not one later, and the finished action
// leaves the node by itself. Ten more steps must neither move the node nor call back again.
TEST_F(TimelineTest, PlaysARangeOnceThenHoldsTheEndAndIsDone) {
    play(0, 60, false);
    step(1);
    EXPECT_FLOAT_EQ(x(), 1);
    EXPECT_FLOAT_EQ(a->positionY(), 2);
    step(29);
    EXPECT_FLOAT_EQ(x(), 30);
    EXPECT_EQ(lastFrames, 0);
    step(30);
    EXPECT_FLOAT_EQ(x(), 60);
    EXPECT_EQ(lastFrames, 1);
    EXPECT_TRUE(timeline->isDone());
    EXPECT_EQ(root->numberOfRunningActions(), 0u);
    step(10);
    EXPECT_FLOAT_EQ(x(), 60);
    EXPECT_EQ(lastFrames, 1);
}

// Frame 30 is halfway through the 60-frame tracks, so scale is 1 + (2 - 1) / 2 = 1.5 and 1 + (4 -
// 1) / 2 = 2.5. Rotation has held its last key since frame 20, and the visible key at frame 30
// applies on that very frame.
TEST_F(TimelineTest, AppliesEveryPropertyItTracks) {
    play(0, 60, false);
    step(30);
    EXPECT_FLOAT_EQ(a->rotation(), 50);
    EXPECT_FALSE(a->isVisible());
    EXPECT_EQ(a->opacity(), 128);   // 127.5 rounds up
    EXPECT_EQ(a->color(), (Color3B{30, 60, 90}));
    EXPECT_FLOAT_EQ(a->scaleX(), 1.5f);
    EXPECT_FLOAT_EQ(a->scaleY(), 2.5f);
}

TEST_F(TimelineTest, SteppedKeysHoldAndBeforeTheFirstKeyNothingChanges) {
    // A value that no key holds, so it shows whether the track writes anything before its first
    // key at frame 10.
    a->setRotation(99);
    play(0, 60, false);
    step(9);
    EXPECT_FLOAT_EQ(a->rotation(), 99);
    step(1);
    EXPECT_FLOAT_EQ(a->rotation(), 5);
    step(9);
    EXPECT_FLOAT_EQ(a->rotation(), 5);   // frame 19: no blend toward 50
    EXPECT_TRUE(a->isVisible());
    step(1);
    EXPECT_FLOAT_EQ(a->rotation(), 50);
}

TEST_F(TimelineTest, AHeldValueLeavesCodeFreeToChangeIt) {
    play(0, 60, false);
    step(25);
    a->setRotation(7);   // the track has held 50 since frame 20
    // Now at frame 45. A track that rewrote its held value each frame would put 50 back here.
    step(20);
    EXPECT_FLOAT_EQ(a->rotation(), 7);
    EXPECT_FLOAT_EQ(x(), 45);   // the blending track goes on
}

// Both ends of the range are shown, so 10 to 20 is a round of 11 frames: ten steps reach 20 and
// the eleventh shows 10 again.
TEST_F(TimelineTest, LoopsWithACallbackEveryRoundAndNeverEnds) {
    play(10, 20, true);
    step(10);
    EXPECT_FLOAT_EQ(x(), 20);
    EXPECT_EQ(lastFrames, 1);
    step(1);
    EXPECT_FLOAT_EQ(x(), 10);
    step(10);
    EXPECT_EQ(lastFrames, 2);
    // Rounds of 11 frames stay exact over a long run of fixed steps.
    step(11 * 1000);
    // 11000 steps are exactly 1000 more rounds on top of the 2 already counted, ending on frame 20
    // again. Any drift in the position would change the count or the frame.
    EXPECT_EQ(lastFrames, 1002);
    EXPECT_FLOAT_EQ(x(), 20);
    EXPECT_FALSE(timeline->isDone());
    EXPECT_EQ(root->numberOfRunningActions(), 1u);
}

TEST_F(TimelineTest, TimeSpeedScalesTheFramesShown) {
    struct Case {
        float speed;
        int steps;
        float x;
    };
    // The position is cut down to a whole frame: at speed 0.5, 61 steps give 30.5 and show 30. At
    // speed 2, 40 steps would give 80, but a play without loop stops at 60.
    const Case cases[] = {{0.5f, 1, 0}, {0.5f, 2, 1}, {0.5f, 61, 30}, {0.5f, 120, 60}, {2, 1, 2}, {2, 29, 58}, {2, 40, 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "speed " << c.speed << ", steps " << c.steps);
        // Cases with few steps leave their timeline running on root, where it would keep moving
        // "a" alongside the next one.
        root->stopAllActions();
        timeline = SceneReader::createTimeline(path);
        timeline->setTimeSpeed(c.speed);
        play(0, 60, false);
        step(c.steps);
        EXPECT_FLOAT_EQ(x(), c.x);
    }
}

TEST_F(TimelineTest, AFastLoopThatSkipsTheEndFrameStillCallsBackOnceARound) {
    // A round covers 36 positions, 0 to 35, so at speed 2 it takes 18 steps and shows only even
    // frames; 35 itself is never shown.
    timeline->setTimeSpeed(2);
    play(0, 35, true);
    step(17);
    EXPECT_FLOAT_EQ(x(), 34);
    EXPECT_EQ(lastFrames, 0);
    step(1);   // position 36: past frame 35, round over
    EXPECT_EQ(lastFrames, 1);
    EXPECT_FLOAT_EQ(x(), 0);
    // Ten more rounds of 18 steps, one callback each: 1 + 10 = 11.
    step(18 * 10);
    EXPECT_EQ(lastFrames, 11);
}

TEST_F(TimelineTest, TheCallbackMayPlayAgain) {
    int rounds = 0;
    // Replaces the counting callback from SetUp. Only the first round restarts, so the second play
    // can end and isDone() can be checked both ways.
    timeline->setLastFrameCallFunc([&] {
        if (++rounds == 1) timeline->gotoFrameAndPlay(0, 10, false);
    });
    play(0, 10, false);
    step(10);
    EXPECT_EQ(rounds, 1);
    EXPECT_FALSE(timeline->isDone());
    EXPECT_FLOAT_EQ(x(), 0);   // shown at once: the timeline is still running
    step(10);
    EXPECT_EQ(rounds, 2);
    EXPECT_TRUE(timeline->isDone());
}

// The callback destroys the node whose action is being stepped. The timeline outlives it because
// the fixture holds a reference, and the steps afterwards must get by without the node.
TEST_F(TimelineTest, TheCallbackMayRemoveTheNode) {
    play(0, 5, true);
    Node* raw = root.get();
    WeakRef<Node> watched(raw);
    root.reset();   // the scene holds the only reference now
    // Captures the raw pointer, because a Ref here would keep the node alive and the weak
    // reference would not expire. The play loops, so only the removal keeps the callback from
    // running again on a dead pointer.
    timeline->setLastFrameCallFunc([raw] { raw->removeFromParent(); });
    step(5);
    EXPECT_TRUE(watched.expired());
    EXPECT_EQ(scene().childrenCount(), 0u);
    step(5);
}

TEST_F(TimelineTest, AFinishedOncePlayRunsAgainOnItsNode) {
    play(0, 5, false);
    step(5);
    ASSERT_EQ(root->numberOfRunningActions(), 0u);
    // No second runAction: the finished timeline puts itself back on the node it ran on. The final
    // count of 2 is one callback for each play.
    timeline->gotoFrameAndPlay(50, 60, false);
    EXPECT_EQ(root->numberOfRunningActions(), 1u);
    step(10);
    EXPECT_FLOAT_EQ(x(), 60);
    EXPECT_EQ(lastFrames, 2);
}

TEST_F(TimelineTest, PlayingAnotherRangeWhileRunningShowsItsStartAtOnce) {
    play(0, 60, true);
    step(30);
    timeline->gotoFrameAndPlay(50, 60, true);
    // Checked before any step, so the jump from 30 to 50 has to be applied inside gotoFrameAndPlay
    // itself.
    EXPECT_FLOAT_EQ(x(), 50);
    EXPECT_EQ(timeline->currentFrame(), 50);
    step(1);
    EXPECT_FLOAT_EQ(x(), 51);
}

TEST_F(TimelineTest, ItsTagFindsItAndItsNodesMayGoFirst) {
    timeline->setTag(100);
    play(0, 60, true);
    EXPECT_EQ(root->getActionByTag(100), timeline.get());
    step(3);
    a->removeFromParent();   // the track's node is gone; the timeline goes on without it
    // More than one full round of 61 frames, so the tracks also wrap to the start with their
    // target gone.
    step(100);
    EXPECT_EQ(root->getActionByTag(100), timeline.get());
    EXPECT_EQ(timeline->duration(), 60);
}

// A scene without a timeline still gives a usable object, so callers need no null check. The range
// to play comes from the caller, not from the duration of 0, so a looping play stays on the node
// past frame 60.
TEST_F(TimelineTest, AFileWithoutTimelineGivesAnEmptyOne) {
    const std::string path =
        writeFile("still.csb", R"({"format": "mewlchime-scene", "version": 1, "root": {"type": "Node"}})");
    Ref<Timeline> still = SceneReader::createTimeline(path);
    ASSERT_TRUE(still);
    EXPECT_EQ(still->duration(), 0);
    Ref<Node> node = SceneReader::createNode(path);
    scene().addChild(node);
    still->gotoFrameAndPlay(0, 60, true);
    node->runAction(still);
    step(70);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
}

}  // namespace
}  // namespace engine
