/*
 * Checks how a timed fade between two scenes drives their lifecycle calls, what it draws, and what
 * happens when another scene change interrupts it. Stamped scenes record the frame number of their
 * lifecycle calls, read through a pointer to the fixture's frame counter. Apart from the
 * layer-name test, the tests install an outgoing scene, step one frame so that it is running, and
 * then call fadeTo, which leaves the frame of the request in m_askedAt. A one-second fade spans 60
 * stepped frames from there.
 */
#include "engine/scene/transition_fade.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/scene/engine_harness.hpp"

using namespace engine;
using enginetest::EngineTest;
using enginetest::RecordingDrawContext;
using enginetest::Swatch;

namespace {

/// Remembers the frame of each of its lifecycle calls.
class StampedScene : public Scene {
public:
    // The counter pointer is set only after construction, so a scene made with makeObject alone
    // would dereference null at its first lifecycle call.
    static Ref<StampedScene> create(const int* frame) {
        Ref<StampedScene> s = makeObject<StampedScene>();
        s->m_frame = frame;
        return s;
    }
    void onEnter() override {
        Scene::onEnter();
        stamps["enter"].push_back(*m_frame);
    }
    void onEnterTransitionDidFinish() override {
        Scene::onEnterTransitionDidFinish();
        stamps["finished"].push_back(*m_frame);
    }
    void onExit() override {
        Scene::onExit();
        stamps["exit"].push_back(*m_frame);
    }
    void cleanup() override {
        Scene::cleanup();
        stamps["cleanup"].push_back(*m_frame);
    }
    // A call appends instead of overwriting, so comparing with a one-element list also catches a
    // repeated call. Looking up a name that was never stamped yields an empty list.
    std::map<std::string, std::vector<int>> stamps;
    const int* m_frame = nullptr;
};

using Frames = std::vector<int>;

}  // namespace

class TransitionFadeTest : public EngineTest {
protected:
    /// Replaces m_scene-or-whatever by a one-second fade to `in`, asked for in frame `m_frame + 1`.
    void fadeTo(Scene* in, float seconds) {
        // The request comes from a callback scheduled on a child of the running scene, so it is
        // made inside a stepped frame and not between two frames. The lambda holds its own Ref to
        // the fade until then.
        Ref<Node> asker = Node::create();
        director().runningScene()->addChild(asker);
        Ref<TransitionFade> fade = TransitionFade::create(seconds, in);
        asker->scheduleOnce([fade](float) { director().replaceScene(fade); }, 0, "fade");
        stepFrames(1);
        m_askedAt = m_frame;
    }
    int m_askedAt = 0;
};

TEST_F(TransitionFadeTest, TheIncomingSceneEntersAtOnceAndFinishesEnteringAtTheEnd) {
    Ref<StampedScene> out = StampedScene::create(&m_frame);
    director().replaceScene(out);
    stepFrames(1);
    Ref<StampedScene> in = StampedScene::create(&m_frame);
    int inTicks = 0;
    in->schedule([&inTicks](float) { ++inTicks; }, 0, "tick");

    fadeTo(in, 1.0f);
    const int n = m_askedAt;
    EXPECT_EQ(in->stamps["enter"], Frames{n});
    EXPECT_TRUE(in->stamps["finished"].empty());
    EXPECT_TRUE(out->isRunning());   // under the black until the end
    EXPECT_NE(director().runningScene(), in.get());

    // Frames n + 1 to n + 59 tick the incoming scene 59 times. The 60th completes the second, so
    // finishing, exit and cleanup are all stamped n + 60.
    stepFrames(59);
    EXPECT_TRUE(in->stamps["finished"].empty());
    EXPECT_EQ(inTicks, 59);   // the incoming scene runs during the fade
    stepFrames(1);
    EXPECT_EQ(in->stamps["finished"], Frames{n + 60});
    EXPECT_EQ(in->stamps["enter"], Frames{n});   // not entered a second time
    EXPECT_EQ(out->stamps["exit"], Frames{n + 60});
    EXPECT_EQ(out->stamps["cleanup"], Frames{n + 60});
    EXPECT_EQ(director().runningScene(), in.get());
    EXPECT_EQ(director().sceneStackSize(), 1u);
}

TEST_F(TransitionFadeTest, TheEventNamesTheIncomingScenesLayer) {
    class Layer_Start : public Layer {};
    Ref<Scene> in = Scene::create();
    in->addChild(makeObject<Layer_Start>());
    EXPECT_EQ(TransitionFade::create(1.0f, in)->mainLayerName(), "Layer_Start");
    // Without an incoming scene, create gives null instead of a fade.
    EXPECT_EQ(TransitionFade::create(1.0f, nullptr), nullptr);
}

TEST_F(TransitionFadeTest, DrawsTheOldSceneDarkeningThenTheNewOneBrightening) {
    Ref<Scene> out = Scene::create();
    out->addChild(Swatch::create("old"));
    director().replaceScene(out);
    stepFrames(1);
    Ref<Scene> in = Scene::create();
    in->addChild(Swatch::create("new"));
    fadeTo(in, 1.0f);

    // black is the expected alpha of the black quad, and -1 stands for no quad at all. Frame 15 is
    // e = 0.25, so 255 * 0.25 / 0.5 = 127.5, cut to 127; frame 59 leaves 255 / 30 = 8.5, cut to 8.
    struct Sample { int framesIn; const char* shown; int black; };
    // Black at elapsed e of 1 s: 255 e / 0.5 in the first half, 255 (1 - (e - 0.5) / 0.5) after.
    const Sample samples[] = {{15, "old", 127}, {29, "old", 246}, {30, "new", 254}, {45, "new", 127},
                              {59, "new", 8}, {60, "new", -1}};
    int stepped = 0;
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.framesIn);
        // framesIn counts from the request, so only the difference is stepped: 15, then 14, then
        // 1. The samples must stay in ascending order.
        stepFrames(s.framesIn - stepped);
        stepped = s.framesIn;
        RecordingDrawContext context;
        director().drawScene(context);
        ASSERT_FALSE(context.quads.empty());
        EXPECT_EQ(context.quads[0].name, s.shown);
        if (s.black < 0) {
            EXPECT_EQ(context.quads.size(), 1u);   // the fade is gone
            continue;
        }
        ASSERT_EQ(context.quads.size(), 2u);
        EXPECT_EQ(context.quads[1].color, (Color4B{0, 0, 0, std::uint8_t(s.black)}));
        EXPECT_EQ(context.quads[1].corners[3], Vec2(1080, 1920));
    }
}

TEST_F(TransitionFadeTest, ASceneChangeDuringTheFadeCompletesItFirst) {
    Ref<StampedScene> out = StampedScene::create(&m_frame);
    director().replaceScene(out);
    stepFrames(1);
    Ref<StampedScene> in = StampedScene::create(&m_frame);
    fadeTo(in, 1.0f);
    stepFrames(10);

    Ref<StampedScene> next = StampedScene::create(&m_frame);
    // Asked for between frames, this change takes effect in the next step. Within that single
    // frame f the incoming scene both finishes entering and is torn down again, so its calls stay
    // paired.
    director().replaceScene(next);
    stepFrames(1);
    const int f = m_frame;
    EXPECT_EQ(out->stamps["exit"], Frames{f});
    EXPECT_EQ(in->stamps["finished"], Frames{f});
    EXPECT_EQ(in->stamps["exit"], Frames{f});
    EXPECT_EQ(in->stamps["cleanup"], Frames{f});
    EXPECT_EQ(next->stamps["enter"], Frames{f});
    EXPECT_EQ(director().runningScene(), next.get());
    stepFrames(60);   // the abandoned fade's timer never comes back
    EXPECT_EQ(director().runningScene(), next.get());
    EXPECT_EQ(in->stamps["finished"], Frames{f});
}
