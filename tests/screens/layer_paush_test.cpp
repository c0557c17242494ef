/*
 * Pushes the pause menu over a plain scene and checks what it does to the run beneath. Opening it
 * sets gamePaused in the Dispatch hub and swaps the banners. From there the flag is cleared by
 * continuing, which pops back to the same scene once the closing animation ends, or by again and
 * exit, which replace the whole stack; help is pushed on top and leaves the run paused. Button
 * effects are read from the hub, the host's call record and an EventRecorder created just before
 * the tap of interest.
 */
#include "screens/layer_paush.hpp"

#include <gtest/gtest.h>

#include "app/scene_start.hpp"
#include "core/dispatch.hpp"
#include "core/find_node_by_tag.hpp"
#include "engine/rendertex/render_texture.hpp"
#include "engine/scene/director.hpp"
#include "engine/sprites/sprite.hpp"
#include "game/scene_game.hpp"
#include "screens/layer_help.hpp"
#include "support/game_fixture.hpp"
#include "support/scene_probe.hpp"

namespace {

/// A stand-in for the paused run: a plain scene with the pause menu pushed over it, the
/// way the game scene does it (a window-sized snapshot of itself).
class PauseMenuTest : public GameFixture {
protected:
    Layer_Paush* pause(bool soundOn = true) {
        // Set before the menu is created, so that its sound mark starts out in the matching state.
        Dispatch::createDispatch()->soundOn = soundOn;
        engine::Director& director = engine::Director::instance();
        // Kept in the fixture so that a test can check later that this very scene is running
        // again.
        m_game = engine::Scene::create();
        m_game->addChild(engine::Layer::create().get());
        director.runWithScene(m_game.get());
        stepFrames(1);
        const engine::Size window = director.winSize();
        engine::Ref<engine::RenderTexture> shot =
            engine::RenderTexture::create(int(window.width), int(window.height));
        director.pushScene(Layer_Paush::createScene(shot.get()).get());
        stepFrames(60);   // the panel has dropped in and settled
        return findNodeOfType<Layer_Paush>(director.runningScene());
    }
    engine::Node* button(Layer_Paush* menu, int tag) {
        // The exit button, 282, is looked up from pauseNode; the others are found below
        // pauseButtonNode.
        engine::Node* root = tag == 282 ? menu->pauseNode : menu->pauseButtonNode;
        engine::Node* found = findNodeByTag(root, tag);
        // Reports a missing button but still returns null to the caller.
        EXPECT_NE(found, nullptr) << tag;
        return found;
    }
    // Position of the first event with that call name, or the number of events when there is none,
    // so a missing event sorts after those present.
    static std::size_t indexOf(const EventRecorder& recorder, const std::string& call) {
        for (std::size_t i = 0; i < recorder.events.size(); ++i)
            if (recorder.events[i].value("call", "") == call) return i;
        return recorder.events.size();
    }
    engine::Ref<engine::Scene> m_game;
};

TEST_F(PauseMenuTest, PausesTheRunAndSettlesCentred) {
    Layer_Paush* menu = pause();
    ASSERT_NE(menu, nullptr);
    Dispatch* hub = Dispatch::createDispatch();
    EXPECT_TRUE(hub->gamePaused);
    EXPECT_EQ(hub->currentScreen, 5);
    EXPECT_EQ(m_host.count("closeBannerTopAds"), 1);
    EXPECT_EQ(m_host.count("showBannerBottomAds"), 1);

    engine::Director& director = engine::Director::instance();
    engine::Node* panel = findNodeByTag(menu->pauseNode, 257);
    ASSERT_NE(panel, nullptr);
    EXPECT_FLOAT_EQ(panel->positionX(), director.visibleSize().width * 0.5f);
    EXPECT_FLOAT_EQ(panel->positionY(), director.visibleSize().height * 0.5f);
    // The panel is laid out for a height of 1920 and scaled by height alone; at 1920 the factor is
    // 1.
    EXPECT_FLOAT_EQ(panel->scale(), director.winSize().height / 1920);
    EXPECT_EQ(menu->pauseButtonNode->parent(), panel);

    // The snapshot covers the window from its top right corner, flipped the right way up.
    engine::Sprite* backdrop = nullptr;
    // Looks at direct children only and keeps the last sprite found.
    for (const auto& child : menu->children())
        if (auto* s = dynamic_cast<engine::Sprite*>(child.get())) backdrop = s;
    ASSERT_NE(backdrop, nullptr);
    EXPECT_EQ(backdrop->localZOrder(), 0);
    EXPECT_EQ(menu->pauseNode->localZOrder(), 10);
    EXPECT_TRUE(backdrop->isFlippedY());
    EXPECT_EQ(backdrop->anchorPoint(), engine::Vec2(1, 1));
    // With the anchor at the picture's own top right corner, this point pins that corner to the
    // window's.
    EXPECT_EQ(backdrop->position(), engine::Vec2(director.winSize().width, director.winSize().height));
}

TEST_F(PauseMenuTest, SoundSwitchWhileOff) {
    Layer_Paush* menu = pause(false);
    ASSERT_NE(menu->soundOffMark, nullptr);
    EXPECT_TRUE(menu->soundOffMark->isVisible());
    // Starts listening after the menu has settled, leaving just the tap's events.
    EventRecorder recorder;
    tapNode(button(menu, 264));
    // The switch was still off when the button sound would have played.
    EXPECT_TRUE(recorder.calls("audio", "playEffect").empty());
    // Switching on resumes the music, and the mark and the hub's flag change with it.
    EXPECT_EQ(recorder.calls("audio", "resumeMusic").size(), 1u);
    EXPECT_FALSE(menu->soundOffMark->isVisible());
    EXPECT_TRUE(Dispatch::createDispatch()->soundOn);
}

TEST_F(PauseMenuTest, SoundSwitchWhileOn) {
    Layer_Paush* menu = pause(true);
    EXPECT_FALSE(menu->soundOffMark->isVisible());
    EventRecorder recorder;
    tapNode(button(menu, 264));
    ASSERT_EQ(recorder.calls("audio", "playEffect").size(), 1u);
    EXPECT_EQ(recorder.calls("audio", "playEffect")[0]["file"], "music/button.wav");
    // The sound has to come first, while the switch still reads on. A missing pauseMusic would
    // also satisfy this comparison, which is why its count is checked separately below.
    EXPECT_LT(indexOf(recorder, "playEffect"), indexOf(recorder, "pauseMusic"));
    EXPECT_EQ(recorder.calls("audio", "pauseMusic").size(), 1u);
    EXPECT_TRUE(menu->soundOffMark->isVisible());
    EXPECT_FALSE(Dispatch::createDispatch()->soundOn);
}

TEST_F(PauseMenuTest, ContinueReturnsOnlyAtTheLastFrameOfTheClosingAnimation) {
    Layer_Paush* menu = pause();
    engine::Director& director = engine::Director::instance();
    // Remembered so that the test can tell that the menu itself is still running during the
    // animation.
    engine::Scene* pauseScene = director.runningScene();
    tapNode(button(menu, 269));
    tapNode(button(menu, 269));   // a second press while closing changes nothing
    // Two presses but one call: the banner closes at the first press, before the animation is
    // over.
    EXPECT_EQ(m_host.count("closeBannerBottomAds"), 1);
    // Frames 50 to 80 take 30 steps; the pop is applied in the frame that reaches 80.
    stepFrames(29);
    EXPECT_EQ(director.runningScene(), pauseScene);
    // The run stays paused for as long as the menu is still closing.
    EXPECT_TRUE(Dispatch::createDispatch()->gamePaused);
    // Created one frame before the end, so the single pop it records belongs to the last frame.
    EventRecorder recorder;
    stepFrames(1);
    EXPECT_EQ(director.runningScene(), m_game.get());
    EXPECT_EQ(director.sceneStackSize(), 1u);
    EXPECT_EQ(recorder.calls("scene", "pop").size(), 1u);
    EXPECT_FALSE(Dispatch::createDispatch()->gamePaused);
    // Continuing clears the pause but leaves currentScreen at the menu's own value.
    EXPECT_EQ(Dispatch::createDispatch()->currentScreen, 5);
}

TEST_F(PauseMenuTest, AgainAndExitLeaveThePausedRunBehind) {
    struct Case { int tag; const char* next; };
    for (const Case& c : {Case{280, "Scene_Game"}, Case{282, "Scene_Start"}}) {
        SCOPED_TRACE(c.tag);
        startEngine(540, 960, "en");
        m_host.calls.clear();
        Layer_Paush* menu = pause();
        // Any value other than 0 would do; it makes the reset to 0 visible.
        Dispatch::createDispatch()->propKind = 3;
        EventRecorder recorder;
        tapNode(button(menu, c.tag));
        Dispatch* hub = Dispatch::createDispatch();
        EXPECT_FALSE(hub->gamePaused);
        EXPECT_EQ(hub->propKind, 0);
        EXPECT_EQ(m_host.count("closeBannerBottomAds"), 1);
        EXPECT_EQ(recorder.calls("audio", "playEffect").size(), 1u);
        // The replacement is recorded on the tap itself, before a frame is stepped; the running
        // scene changes with the frame below.
        ASSERT_EQ(recorder.calls("scene", "replace").size(), 1u);
        EXPECT_EQ(recorder.calls("scene", "replace")[0]["scene"], c.next);
        stepFrames(1);
        engine::Director& director = engine::Director::instance();
        EXPECT_EQ(director.runningScene()->mainLayerName(), c.next);
        // The old run does not stay on the stack beneath the new scene.
        EXPECT_EQ(director.sceneStackSize(), 1u);
    }
}

TEST_F(PauseMenuTest, HelpIsPushedOverTheMenu) {
    Layer_Paush* menu = pause();
    tapNode(button(menu, 274));
    stepFrames(1);
    engine::Director& director = engine::Director::instance();
    EXPECT_EQ(director.runningScene()->mainLayerName(), "Layer_Help");
    // The run, the pause menu and help, from bottom to top.
    EXPECT_EQ(director.sceneStackSize(), 3u);
    EXPECT_EQ(Layer_Help::getLastLayer(), 5);
    // Help covers the menu without ending the pause, so the run below must not go on.
    EXPECT_TRUE(Dispatch::createDispatch()->gamePaused);
}

TEST_F(PauseMenuTest, CaptionsFollowTheLanguage) {
    struct Case { const char* code; bool english; };
    for (const Case& c : {Case{"ja", false}, Case{"en", true}}) {
        SCOPED_TRACE(c.code);
        startEngine(540, 960, c.code);
        Layer_Paush* menu = pause();
        const std::pair<int, const char*> captions[] = {
            {300, "helpText.png"}, {301, "continueGameText.png"}, {302, "againText.png"}, {303, "exitText.png"}};
        for (const auto& [tag, file] : captions) {
            // A missing node and a node that is not a sprite both come out as null and stop the
            // test here.
            auto* sprite = dynamic_cast<engine::Sprite*>(findNodeByTag(menu->pauseNode, tag));
            ASSERT_NE(sprite, nullptr) << tag;
            const std::string english = std::string("text/English/pauseLayer/") + file;
            // One check for both languages: the English path must match for en and must not for
            // ja.
            EXPECT_EQ(sprite->picturePath() == english, c.english) << tag;
        }
    }
}

}  // namespace
