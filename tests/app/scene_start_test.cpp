/*
 * Runs the start scene in the game fixture and checks what a player meets there: the terms panel,
 * the menu, the house ad, the pictures for the language and the music. Most tests show the scene,
 * find its layers by type and its buttons by tag, tap or step frames, and read the outcome from
 * the records or an event recorder. The stored gameCount steers much of this: the panel appears
 * until agreeing sets it to 1, so tests that need a free menu store 1 before they show the scene.
 */
#include "app/scene_start.hpp"

#include <gtest/gtest.h>

#include "ads/j_ads.hpp"
#include "app/scene_loading.hpp"
#include "core/data_game.hpp"
#include "core/dispatch.hpp"
#include "core/find_node_by_tag.hpp"
#include "engine/scene/director.hpp"
#include "engine/sprites/sprite.hpp"
#include "engine/store/key_value_store.hpp"
#include "screens/layer_start_game.hpp"
#include "screens/layer_treaty.hpp"
#include "support/game_fixture.hpp"
#include "support/scene_probe.hpp"

namespace {

class StartSceneTest : public GameFixture {
protected:
    /// Runs a new start scene (replacing whatever runs) and lets it enter.
    engine::Scene* showStartScene() {
        engine::Director& director = engine::Director::instance();
        // The director takes its first scene through runWithScene; after that a new one has to
        // replace the running one.
        if (director.runningScene()) director.replaceScene(Scene_Start::createScene());
        else director.runWithScene(Scene_Start::createScene());
        // The frame lets a replacement take effect, so the scene returned is the new one. The
        // director owns it, and the pointer is good only until the next scene is shown.
        stepFrames(1);
        return director.runningScene();
    }
    // Null when the scene has no terms panel, which several tests check for.
    static Layer_Treaty* terms(engine::Scene* scene) { return findNodeOfType<Layer_Treaty>(scene); }
};

TEST_F(StartSceneTest, TermsShowUntilAgreedAndNeverAfter) {
    engine::Scene* first = showStartScene();
    Layer_Treaty* panel = terms(first);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->localZOrder(), 100);
    ASSERT_NE(findNodeOfType<Layer_StartGame>(first), nullptr);

    // Tag 40 is the button that agrees: its tap closes the panel and stores gameCount 1.
    tapNode(findNodeByTag(panel->treatyNode, 40));
    stepFrames(1);
    EXPECT_EQ(terms(engine::Director::instance().runningScene()), nullptr);
    EXPECT_EQ(engine::KeyValueStore::instance().getIntegerForKey("gameCount"), 1);
    EXPECT_EQ(terms(showStartScene()), nullptr);
}

TEST_F(StartSceneTest, TermsComeBackAfterQuittingWithoutAgreeing) {
    ASSERT_NE(terms(showStartScene()), nullptr);
    // The next launch: a fresh hub over the same records.
    Dispatch::destroyForTests();
    // Drops the store object but not its file, so the next read comes from the records as after a
    // restart.
    engine::KeyValueStore::resetInstance();
    EXPECT_NE(terms(showStartScene()), nullptr);
}

TEST_F(StartSceneTest, TermsPanelKeepsTouchesFromTheMenu) {
    engine::Scene* scene = showStartScene();
    EventRecorder recorder;
    Layer_StartGame* menu = findNodeOfType<Layer_StartGame>(scene);
    // The ranking button, whose tap asks the host once no panel is in the way; here the panel
    // above the menu must swallow it.
    tapNode(findNodeByTag(menu->buttonNode, 101));
    EXPECT_TRUE(recorder.calls("host", "getGooglePlay").empty());
}

TEST_F(StartSceneTest, HouseAdIsRequestedOncePerProcess) {
    engine::KeyValueStore::instance().setIntegerForKey("gameCount", 1);
    int withAd = 0;
    // Each comparison adds 0 or 1. The sum is only bounded by 1, because an earlier test in the
    // same process may already have used up the one request.
    for (int i = 0; i < 3; ++i) withAd += findNodeOfType<JAds>(showStartScene()) != nullptr;
    // Only the first start scene of the process asks for the ad (and so holds its layer).
    EXPECT_LE(withAd, 1);
}

TEST_F(StartSceneTest, TermsFileFollowsTheLanguage) {
    struct Case { const char* code; const char* picture; };
    // Only Japanese has its own terms picture here; French and Chinese fall back to the English
    // one.
    const Case cases[] = {{"ja", "Japanese"}, {"en", "English"}, {"fr", "English"}, {"zh", "English"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        startEngine(540, 960, c.code);
        Layer_Treaty* panel = terms(showStartScene());
        ASSERT_NE(panel, nullptr);
        auto* text = dynamic_cast<engine::Sprite*>(findNodeByTag(panel->treatyNode, 32));
        ASSERT_NE(text, nullptr);
        bool found = false;
        // The picture may sit anywhere under the panel, so the whole tree is searched and one
        // match is enough.
        std::function<void(engine::Node*)> walk = [&](engine::Node* n) {
            if (auto* s = dynamic_cast<engine::Sprite*>(n))
                found = found || s->picturePath().find(std::string("text/") + c.picture) != std::string::npos;
            for (const auto& child : n->children()) walk(child.get());
        };
        walk(panel->treatyNode);
        EXPECT_TRUE(found);
    }
}

TEST_F(StartSceneTest, MenuPicturesFollowTheLanguage) {
    struct Case { const char* code; bool english; };
    for (const Case& c : {Case{"ja", false}, Case{"en", true}}) {
        SCOPED_TRACE(c.code);
        startEngine(540, 960, c.code);
        Layer_StartGame* menu = findNodeOfType<Layer_StartGame>(showStartScene());
        ASSERT_NE(menu, nullptr);
        for (int tag : {200, 201, 202, 203}) {
            auto* caption = dynamic_cast<engine::Sprite*>(findNodeByTag(menu->buttonNode, tag));
            ASSERT_NE(caption, nullptr) << tag;
            // Compares two yes-or-no answers, so a Japanese menu fails if any caption comes from
            // the English folder.
            EXPECT_EQ(caption->picturePath().rfind("text/English/startScene/", 0) == 0, c.english) << tag;
        }
        auto* logo = dynamic_cast<engine::Sprite*>(findNodeByTag(menu->logoNode, 1077));
        ASSERT_NE(logo, nullptr);
        EXPECT_EQ(logo->picturePath() == "text/English/startScene/logoText.png", c.english);
    }
}

TEST_F(StartSceneTest, ButtonsPulseBetweenWideAndTallInA1920HighWindow) {
    startEngine(1080, 1920, "en");
    engine::KeyValueStore::instance().setIntegerForKey("gameCount", 1);
    Layer_StartGame* menu = findNodeOfType<Layer_StartGame>(showStartScene());
    // Tag 100 is the start button; its scale stands for the pulse of the buttons.
    engine::Node* start = findNodeByTag(menu->buttonNode, 100);
    ASSERT_NE(start, nullptr);
    stepFrames(60);   // the scene enters at the end of its first frame: 60 steps later the wide half ends
    EXPECT_FLOAT_EQ(start->scaleX(), 1.05f);
    EXPECT_FLOAT_EQ(start->scaleY(), 1.0f);
    // The second 60 steps are the tall half, from 1.05 by 1.0 to 0.95 by 1.1.
    stepFrames(60);
    EXPECT_FLOAT_EQ(start->scaleX(), 0.95f);
    EXPECT_FLOAT_EQ(start->scaleY(), 1.1f);
}

TEST_F(StartSceneTest, RankingAsksTheLeaderboardFirst) {
    engine::KeyValueStore::instance().setIntegerForKey("gameCount", 1);
    for (bool usable : {false, true}) {
        SCOPED_TRACE(usable);
        m_host.leaderboardUsable = usable;
        Layer_StartGame* menu = findNodeOfType<Layer_StartGame>(showStartScene());
        // Made after the scene is up, so it sees only what the tap causes. The button sound comes
        // either way, the ranking only when the leaderboard is usable.
        EventRecorder recorder;
        tapNode(findNodeByTag(menu->buttonNode, 101));
        ASSERT_EQ(recorder.calls("audio", "playEffect").size(), 1u);
        EXPECT_EQ(recorder.calls("audio", "playEffect")[0]["file"], "music/button.wav");
        EXPECT_EQ(recorder.calls("host", "showRank").size(), usable ? 1u : 0u);
    }
}

TEST_F(StartSceneTest, MusicStartsWhenTheFadeFromLoadingEnds) {
    EventRecorder recorder;
    engine::Director::instance().runWithScene(Scene_Loading::createScene());
    stepFrames(2);   // frame 1: the one-shot asks for the fade
    EXPECT_TRUE(recorder.calls("audio", "playMusic").empty());
    // Carries the run past the end of the fade; the check before it shows that the music does not
    // start while the fade is still to come.
    stepFrames(61);
    ASSERT_EQ(recorder.calls("audio", "playMusic").size(), 1u);
    EXPECT_EQ(recorder.calls("audio", "playMusic")[0]["file"], "music/backGround.mp3");

    // With the sound switched off no music starts.
    Dispatch::createDispatch()->soundOn = false;
    // A new recorder, since the first already holds the playMusic from above.
    EventRecorder quiet;
    showStartScene();
    EXPECT_TRUE(quiet.calls("audio", "playMusic").empty());
}

}  // namespace
