/*
 * Drives Layer_Background frame by frame and compares two records of its scroll: the double
 * backgroundOffset in the Dispatch hub and the picture's single-precision y. movebackground
 * carries the offset from 0 down to -7680 or just past it; moveBackgroundDown brings it back 20 at
 * a time and reports a stage from 0 to 4. The hub is shared state reached through createDispatch,
 * so the tests set houseTopY there before the layer is built and later read the offset from the
 * same object.
 */
#include "scenery/layer_background.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/dispatch.hpp"
#include "engine/base/log.hpp"
#include "scenery/background_node.hpp"
#include "scenery/scenery_fixture.hpp"
#include "support/scene_probe.hpp"

namespace {

class LayerBackgroundTest : public SceneryFixture {
protected:
    Layer_Background* showBackground(float houseTopY) {
        Dispatch::createDispatch()->houseTopY = houseTopY;
        return show(Layer_Background::create());
    }
    /// Climbs one frame at a time until the background no longer moves; answers the frames that moved it.
    int climbToTheEnd(Layer_Background* layer) {
        Dispatch* hub = Dispatch::createDispatch();
        int frames = 0;
        for (;;) {
            // The comparison below is exact, so the loop ends on the first frame whose call leaves
            // the offset untouched. That still frame is not counted.
            const double before = hub->backgroundOffset;
            layer->movebackground();
            stepFrames(1);
            if (hub->backgroundOffset == before) return frames;
            ++frames;
        }
    }
};

TEST_F(LayerBackgroundTest, IsBuiltWithTheSkyBehindAndTheHouseContainerInFront) {
    Layer_Background* layer = showBackground(960);
    ASSERT_NE(layer->backgroundScene, nullptr);
    ASSERT_NE(layer->houseLayer, nullptr);
    EXPECT_EQ(layer->backgroundScene->localZOrder(), -1);
    EXPECT_EQ(layer->houseLayer->localZOrder(), 10);
    EXPECT_EQ(layer->houseLayer->childrenCount(), 0u);
    EXPECT_NE(findNodeOfType<BackgroundNode>(layer->backgroundScene), nullptr);
}

TEST_F(LayerBackgroundTest, ClimbScrollsBy3840OverHouseTopAndStopsPastTheEnd) {
    struct Case { float houseTopY; int frames; };
    const Case cases[] = {
        {960, 1920},    // 4 points a frame, landing exactly on the end
        {1200, 2400},   // 3.2000000477 in single precision: 2400 steps go just past the end
        {1000, 2001},   // 3.8399999142: 2000 steps stop short of the end, one more goes past
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.houseTopY);
        startEngine(540, 960, "en");
        Layer_Background* layer = showBackground(c.houseTopY);
        Dispatch* hub = Dispatch::createDispatch();
        // Works out to -3840 / houseTopY, so 960 gives -4. The arithmetic stays in float because
        // the offset is compared exactly with it; in double, 1200 and 1000 would differ in the
        // last digits.
        const float step = 1920.0f / (c.houseTopY / -2.0f);

        layer->movebackground();
        EXPECT_EQ(hub->backgroundOffset, double(step));   // the offset moves at once...
        EXPECT_EQ(layer->backgroundScene->positionY(), 0.0f);
        stepFrames(1);
        EXPECT_FLOAT_EQ(layer->backgroundScene->positionY(), step);   // ...the picture over the next frame

        // The 1 is the step already taken above.
        const int frames = 1 + climbToTheEnd(layer);
        EXPECT_EQ(frames, c.frames);
        EXPECT_LE(hub->backgroundOffset, -7680.0);
        // step is negative, so less than one step of overshoot is allowed: 1000 ends near
        // -7683.8398, just inside the bound.
        EXPECT_GT(hub->backgroundOffset, -7680.0 + step);   // the last step is not clipped
        // The picture's single-precision position drifts a little from the double offset.
        EXPECT_NEAR(layer->backgroundScene->positionY(), hub->backgroundOffset, 0.5);
    }
}

TEST_F(LayerBackgroundTest, ClimbWithoutMeasuredHousesDoesNotScrollAndSaysSoOnce) {
    // A house top of 0 would put a zero under the division in the step.
    Layer_Background* layer = showBackground(0);
    std::vector<std::string> lines;
    // Capturing begins after the layer is built and drops other tags, so the count covers the
    // three climb calls and the frame after them.
    engine::log::Capture capture([&](engine::log::Level, std::string_view tag, std::string_view m) {
        if (tag == "background") lines.emplace_back(m);
    });
    for (int i = 0; i < 3; ++i) layer->movebackground();
    stepFrames(1);
    EXPECT_EQ(Dispatch::createDispatch()->backgroundOffset, 0.0);
    EXPECT_EQ(layer->backgroundScene->positionY(), 0.0f);
    EXPECT_EQ(lines.size(), 1u);
}

// The bounds follow from (|offset| + 960) / 1920, rounded down and capped at 4: -2879 gives 3839 /
// 1920, stage 1, and -2880 gives 3840 / 1920, stage 2. NaN counts as 0 and minus infinity as 4.
TEST_F(LayerBackgroundTest, StageFollowsTheOffset) {
    struct Case { double offset; int stage; };
    const Case cases[] = {
        {0.0, 0},     {10.0, 0},    {-959.9, 0},  {-960.0, 1},   {-2879.0, 1}, {-2880.0, 2},
        {-4800.0, 3}, {-6719.0, 3}, {-6720.0, 4}, {-7683.84, 4}, {-1e12, 4},
        {std::numeric_limits<double>::quiet_NaN(), 0}, {-std::numeric_limits<double>::infinity(), 4},
    };
    for (const Case& c : cases) EXPECT_EQ(Layer_Background::stageOfOffset(c.offset), c.stage) << c.offset;
}

TEST_F(LayerBackgroundTest, DescentComesBack20AFrameAndTheStageFollowsItDown) {
    Layer_Background* layer = showBackground(960);
    Dispatch* hub = Dispatch::createDispatch();
    climbToTheEnd(layer);
    ASSERT_EQ(hub->backgroundOffset, -7680.0);

    // Taken by reference: the call writes back the stage of the new offset.
    std::int32_t stage = 4;
    std::vector<int> firstFrameOfStage(5, -1);
    int frames = 0;
    while (hub->backgroundOffset != 10.0 && frames < 1000) {
        layer->moveBackgroundDown(stage);
        stepFrames(1);
        ++frames;
        if (firstFrameOfStage[stage] < 0) firstFrameOfStage[stage] = frames;
        // The homecoming frame is left out because the two records differ there: offset 10,
        // picture 0.
        if (hub->backgroundOffset != 10.0) {
            ASSERT_EQ(hub->backgroundOffset, -7680.0 + 20 * frames);
            ASSERT_FLOAT_EQ(layer->backgroundScene->positionY(), float(hub->backgroundOffset));
        }
    }
    // 383 frames of 20 points to -20, and the snap home on the 384th (6.4 s).
    EXPECT_EQ(frames, 384);
    EXPECT_EQ(layer->backgroundScene->position(), engine::Vec2(0, 0));
    EXPECT_EQ(stage, 0);
    // Stage k lasts while |offset| + 960 is in [1920 k, 1920 (k + 1)).
    const std::vector<int> expected = {337, 241, 145, 49, 1};
    EXPECT_EQ(firstFrameOfStage, expected);
}

TEST_F(LayerBackgroundTest, DescentSnapsHomeFromWithinOneStep) {
    struct Case { double offset; double after; bool snapped; };
    // -20 + 20 reaches 0 and snaps home; -21 + 20 = -1 does not.
    const Case cases[] = {{-15.0, 10.0, true}, {-20.0, 10.0, true}, {-0.5, 10.0, true},
                          {10.0, 10.0, true},  {-21.0, -1.0, false}, {-400.0, -380.0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        startEngine(540, 960, "en");
        Layer_Background* layer = showBackground(960);
        Dispatch* hub = Dispatch::createDispatch();
        hub->backgroundOffset = c.offset;
        // Offset and picture are separate state, so both have to be placed.
        layer->backgroundScene->setPosition(0, float(c.offset));
        std::int32_t stage = 3;
        layer->moveBackgroundDown(stage);
        EXPECT_EQ(hub->backgroundOffset, c.after);
        EXPECT_EQ(stage, 0);
        if (c.snapped) {
            EXPECT_EQ(layer->backgroundScene->position(), engine::Vec2(0, 0));
        }
        stepFrames(1);
        EXPECT_FLOAT_EQ(layer->backgroundScene->positionY(), c.snapped ? 0.0f : float(c.after));
    }
}

}  // namespace
