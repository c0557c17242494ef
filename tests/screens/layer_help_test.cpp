/*
 * Opens the help screen by tapping the real buttons of the start menu and the pause menu, then
 * checks its tabs, its pictures and the banner calls it makes on the way in and out. The way in
 * matters: Layer_Help remembers it as the last layer, 1 for the start menu and 5 for the pause
 * menu, and the back button leads to a different scene with different banner calls for each. Both
 * helpers clear the host's record just before the tap that opens help, so later counts hold
 * nothing from the menus.
 */
#include "screens/layer_help.hpp"

#include <gtest/gtest.h>

#include "app/scene_start.hpp"
#include "core/dispatch.hpp"
#include "core/find_node_by_tag.hpp"
#include "engine/rendertex/render_texture.hpp"
#include "engine/scene/director.hpp"
#include "engine/sprites/sprite.hpp"
#include "engine/store/key_value_store.hpp"
#include "screens/layer_paush.hpp"
#include "screens/layer_start_game.hpp"
#include "support/game_fixture.hpp"
#include "support/scene_probe.hpp"

namespace {

class HelpPagesTest : public GameFixture {
protected:
    /// The start scene (terms already agreed), then help through its button.
    Layer_Help* openFromStartMenu() {
        engine::KeyValueStore::instance().setIntegerForKey("gameCount", 1);
        engine::Director& director = engine::Director::instance();
        // The temporary Ref dies at the end of the statement; from then on the scene lives through
        // the director.
        director.runWithScene(Scene_Start::createScene().get());
        stepFrames(1);
        auto* menu = findNodeOfType<Layer_StartGame>(director.runningScene());
        // Does not stop the helper on failure, because ASSERT needs a function returning void.
        EXPECT_NE(menu, nullptr);
        // Drops the calls made while the menu was shown, leaving those of opening help.
        m_host.calls.clear();
        tapNode(findNodeByTag(menu->buttonNode, 102));
        // The scene change takes effect on a frame, so help cannot be looked up before this.
        stepFrames(1);
        return findNodeOfType<Layer_Help>(director.runningScene());
    }
    /// A plain scene standing in for the run, the pause menu over it, then help from there.
    Layer_Help* openFromPauseMenu() {
        engine::Director& director = engine::Director::instance();
        engine::Ref<engine::Scene> game = engine::Scene::create();
        // The pause menu needs a scene beneath it; an empty layer is enough, since no gameplay is
        // looked at here.
        game->addChild(engine::Layer::create().get());
        director.runWithScene(game.get());
        stepFrames(1);
        engine::Ref<engine::RenderTexture> shot = engine::RenderTexture::create(1080, 1920);
        director.pushScene(Layer_Paush::createScene(shot.get()).get());
        // Gives the menu's entrance time to finish before its button is tapped.
        stepFrames(60);
        auto* menu = findNodeOfType<Layer_Paush>(director.runningScene());
        EXPECT_NE(menu, nullptr);
        m_host.calls.clear();
        tapNode(findNodeByTag(menu->pauseButtonNode, 274));
        stepFrames(1);
        return findNodeOfType<Layer_Help>(director.runningScene());
    }
    /// A drag across the page view's middle by dx, released after a few frames.
    void swipe(Layer_Help* help, float dx) {
        engine::Size size = help->pageView->contentSize();
        // Touches are given in world coordinates, so the middle of the view is converted from its
        // own space.
        engine::Vec2 from = help->pageView->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
        engine::Vec2 to(from.x + dx, from.y);
        engine::TouchDispatcher& touches = engine::Director::instance().touchDispatcher();
        touches.touchBegan(engine::Director::instance().runningScene(), 0, from);
        // Frames pass between the touch events so that the view receives a drag spread over time.
        stepFrames(2);
        touches.touchMoved(0, to);
        stepFrames(2);
        touches.touchEnded(0, to);
        // 30 frames are 0.5 s, enough for the slide to end before the page is read.
        stepFrames(30);   // the slide takes 0.3 s
    }
    static void expectTabs(Layer_Help* help, int page) {
        EXPECT_EQ(help->pageView->currentPageIndex(), page);
        // The tab of the page shown is the one that is not bright: on page 0 the first is dimmed
        // and the second lit.
        EXPECT_EQ(help->firstPageButton->isBright(), page != 0);
        EXPECT_EQ(help->secondPageButton->isBright(), page != 1);
    }
};

TEST_F(HelpPagesTest, TabsFollowThePageShown) {
    Layer_Help* help = openFromStartMenu();
    ASSERT_NE(help, nullptr);
    ASSERT_NE(help->pageView, nullptr);
    ASSERT_NE(help->firstPageButton, nullptr);
    ASSERT_NE(help->secondPageButton, nullptr);
    EXPECT_EQ(Dispatch::createDispatch()->currentScreen, 2);
    {
        SCOPED_TRACE("opened");
        expectTabs(help, 0);
    }
    EventRecorder recorder;
    tapNode(help->secondPageButton);
    stepFrames(30);
    {
        SCOPED_TRACE("second tab");
        expectTabs(help, 1);
        // One tap gives one sound, and the page change it causes adds none.
        EXPECT_EQ(recorder.calls("audio", "playEffect").size(), 1u);
    }
    // A drag to the right brings back the page on the left, from 1 to 0. The tabs have to follow
    // although neither was tapped.
    swipe(help, 400);
    {
        SCOPED_TRACE("swiped back");
        expectTabs(help, 0);
    }
    // Back to page 1 first, as a tap on the first tab would prove nothing while page 0 is showing.
    tapNode(help->secondPageButton);
    stepFrames(30);
    tapNode(help->firstPageButton);
    stepFrames(30);
    {
        SCOPED_TRACE("first tab");
        expectTabs(help, 0);
    }
}

TEST_F(HelpPagesTest, BothBannersAreClosedWhileUp) {
    for (bool fromStart : {true, false}) {
        SCOPED_TRACE(fromStart ? "from the start menu" : "from the pause menu");
        startEngine(540, 960, "en");
        Layer_Help* help = fromStart ? openFromStartMenu() : openFromPauseMenu();
        ASSERT_NE(help, nullptr);
        // 5 is also the currentScreen value that the pause menu sets.
        EXPECT_EQ(Layer_Help::getLastLayer(), fromStart ? 1 : 5);
        EXPECT_EQ(m_host.count("closeBannerTopAds"), 1);
        EXPECT_EQ(m_host.count("closeBannerBottomAds"), 1);
        EXPECT_EQ(m_host.count("showBannerBottomAds"), 0);
        EXPECT_EQ(m_host.count("showBannerTopAds"), 0);
    }
}

TEST_F(HelpPagesTest, BackFromThePauseMenuReturnsToThePausedGame) {
    Layer_Help* help = openFromPauseMenu();
    ASSERT_NE(help, nullptr);
    // From here the record holds what leaving does, without the two calls made on opening.
    m_host.calls.clear();
    tapNode(findNodeByTag(help->rootNode, 43));
    stepFrames(1);
    engine::Director& director = engine::Director::instance();
    EXPECT_EQ(director.runningScene()->mainLayerName(), "Layer_Paush");
    EXPECT_TRUE(Dispatch::createDispatch()->gamePaused);
    // The value set by help stays: returning to the pause menu does not put it back to 5.
    EXPECT_EQ(Dispatch::createDispatch()->currentScreen, 2);
    EXPECT_EQ(m_host.count("closeBannerTopAds"), 0);
    // Exactly one call, so the top banner is neither closed again nor shown.
    ASSERT_EQ(m_host.calls.size(), 1u);
    EXPECT_EQ(m_host.calls[0].method, "showBannerBottomAds");
}

TEST_F(HelpPagesTest, BackFromTheStartMenuClosesTheTopBannerAndShowsTheBottomOne) {
    Layer_Help* help = openFromStartMenu();
    ASSERT_NE(help, nullptr);
    m_host.calls.clear();
    EventRecorder recorder;
    tapNode(findNodeByTag(help->rootNode, 43));
    stepFrames(1);
    EXPECT_EQ(engine::Director::instance().runningScene()->mainLayerName(), "Scene_Start");
    // Checked with ASSERT because the next lines index into the list, and their order matters: the
    // top banner closes before the bottom one appears.
    ASSERT_EQ(m_host.calls.size(), 2u);
    EXPECT_EQ(m_host.calls[0].method, "closeBannerTopAds");
    EXPECT_EQ(m_host.calls[1].method, "showBannerBottomAds");
    EXPECT_EQ(recorder.calls("audio", "playEffect").size(), 1u);
}

TEST_F(HelpPagesTest, PicturesFollowTheLanguage) {
    // Tags 2000 to 2005 share one picture file; the other seven have their own.
    const std::pair<int, const char*> pictures[] = {
        {1000, "uiHelpText.png"},  {233, "helpGoldText.png"},  {234, "helpRedText.png"},
        {235, "helpPinkText.png"}, {1004, "helpWriteText.png"}, {237, "helpBlackText.png"},
        {238, "helpBirdText.png"}, {2000, "pointText.png"},     {2001, "pointText.png"},
        {2002, "pointText.png"},   {2003, "pointText.png"},     {2004, "pointText.png"},
        {2005, "pointText.png"}};
    for (bool english : {false, true}) {
        SCOPED_TRACE(english ? "en" : "ja");
        startEngine(540, 960, english ? "en" : "ja");
        Layer_Help* help = openFromStartMenu();
        ASSERT_NE(help, nullptr);
        for (const auto& [tag, file] : pictures) {
            auto* sprite = dynamic_cast<engine::Sprite*>(findNodeByTag(help->rootNode, tag));
            ASSERT_NE(sprite, nullptr) << tag;
            // For Japanese the path must differ from the English one; which picture it is instead
            // is left open.
            EXPECT_EQ(sprite->picturePath() == std::string("text/English/helpScnen/") + file, english) << tag;
        }
    }
}

}  // namespace
