/*
 * Tests the combo counter: a panel that is hidden until a count is shown, the digit sprites
 * standing on it, and the removal of old numbers. SetUp runs a scene holding one counter; most
 * tests then call showComboCount or showBlackCount and, where an animation matters, step frames
 * until it is over. The language test builds its own counter from a copy of the resources with one
 * file changed.
 */
#include "game/score_game.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "core/find_node_by_tag.hpp"
#include "engine/io/file_utils.hpp"
#include "engine/scene/director.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scenefile/scene_reader.hpp"
#include "engine/sprites/texture.hpp"
#include "support/game_fixture.hpp"

namespace {

/// Makes root a copy of the game's resources (links) in which file is edited by edit.
void overlayResources(const std::filesystem::path& root, const std::string& file,
                      const std::function<std::string(std::string)>& edit) {
    namespace fs = std::filesystem;
    // The links point here, so the path must be absolute: a relative target is looked up from the
    // link's own folder. root must be new, as create_symlink throws if the name exists.
    const fs::path real = MEWLCHIME_SOURCE_RESOURCES;
    fs::create_directories(root);
    for (const fs::directory_entry& entry : fs::directory_iterator(real)) {
        const fs::path name = entry.path().filename();
        // The edited file's top folder is not linked: writing through such a link would change the
        // source resources.
        if (name != fs::path(file).begin()->string()) fs::create_symlink(entry.path(), root / name);
    }
    // Only this folder's entries are linked below, so file must lie exactly one folder deep, as
    // gameScene/batterShow.csb does.
    const fs::path folder = fs::path(file).parent_path();
    fs::create_directories(root / folder);
    for (const fs::directory_entry& entry : fs::directory_iterator(real / folder))
        if (entry.path().filename() != fs::path(file).filename())
            fs::create_symlink(entry.path(), root / folder / entry.path().filename());
    std::ifstream in(real / file);
    std::ostringstream text;
    text << in.rdbuf();
    // The temporary stream closes at the end of the statement, so the file is complete on return.
    std::ofstream(root / file) << edit(text.str());
}

class ComboTest : public GameFixture {
protected:
    void SetUp() override { startGame("en"); }

    void startGame(const std::string& language) {
        startEngine(540, 960, language);
        engine::Ref<engine::Scene> scene = engine::Scene::create();
        engine::Ref<scoreGame> made = scoreGame::create();
        ASSERT_NE(made, nullptr);
        // A plain pointer is enough: the running scene keeps the counter alive after made goes out
        // of scope.
        combo = made.get();
        scene->addChild(combo, 60);
        engine::Director::instance().runWithScene(scene);
        stepFrames(1);
        // Counted before a number is shown, so that tests can tell number nodes from these.
        ownChildren = combo->comboPanel->childrenCount();
    }

    engine::Sprite* picture() const { return dynamic_cast<engine::Sprite*>(findNodeByTag(combo->comboPanel, 11)); }
    /// Whether sprite is under the panel (so it shows when the panel does).
    bool isOnPanel(engine::Node* node) const {
        for (; node; node = node->parent())
            if (node == combo->comboPanel) return true;
        return false;
    }

    scoreGame* combo = nullptr;
    std::size_t ownChildren = 0;   // the panel file's own nodes
};

TEST_F(ComboTest, StartsHiddenAtTheUpperRight) {
    engine::Node* panel = combo->comboPanel;
    ASSERT_NE(picture(), nullptr);
    const engine::Size visible = engine::Director::instance().visibleSize();
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FLOAT_EQ(panel->scale(), 0.7f);
    EXPECT_FLOAT_EQ(panel->positionX(), visible.width - picture()->contentSize().width * 0.8f);
    EXPECT_FLOAT_EQ(panel->positionY(), visible.height * 0.8f);
}

TEST_F(ComboTest, ShowsTheEnglishComboPictureInEveryLanguage) {
    for (const char* language : {"ja", "en", "fr"}) {
        SCOPED_TRACE(language);
        startEngine(540, 960, language);
        // A panel file that carries the Japanese picture, so that only the swap can
        // make the English one appear.
        const std::filesystem::path root = m_dataDir / "resources";
        overlayResources(root, "gameScene/batterShow.csb", [](std::string text) {
            const std::string english = "text/English/gameScene/combo.png";
            // If the English path is not in the file, find gives npos and replace throws, so the
            // test cannot pass on an unedited panel.
            text.replace(text.find(english), english.size(), "text/Japanese/gameScene/combo.png");
            return text;
        });
        engine::FileUtils::instance().setResourceRoot(root.string());
        // SetUp has already loaded the real panel, and a cached copy would hide the edit.
        engine::SceneReader::purgeCache();
        engine::Ref<scoreGame> counter = scoreGame::create();
        auto* shown = dynamic_cast<engine::Sprite*>(findNodeByTag(counter->comboPanel, 11));
        ASSERT_NE(shown, nullptr);
        ASSERT_NE(shown->texture(), nullptr);
        EXPECT_EQ(shown->texture()->path(), "text/English/gameScene/combo.png");
        engine::SceneReader::purgeCache();   // later tests read the real file
    }
}

TEST_F(ComboTest, DigitsStandRightAlignedAtTheAnchor) {
    combo->showComboCount(12);
    EXPECT_TRUE(combo->comboPanel->isVisible());
    ASSERT_EQ(combo->comboDigits.size(), 2u);
    // Digits are stored ones first: 12 gives combo2 at -w and combo1 at -2w, so a longer number
    // grows to the left.
    engine::Sprite* ones = combo->comboDigits.at(0);
    engine::Sprite* tens = combo->comboDigits.at(1);
    EXPECT_EQ(ones->frameName(), "combo2.png");
    EXPECT_EQ(tens->frameName(), "combo1.png");
    const float w = ones->contentSize().width;
    ASSERT_GT(w, 0);
    EXPECT_FLOAT_EQ(ones->positionX(), -w);
    EXPECT_FLOAT_EQ(tens->positionX(), -2 * tens->contentSize().width);
    EXPECT_FLOAT_EQ(ones->positionY(), 0);

    engine::Node* anchor = ones->parent();
    ASSERT_NE(anchor, nullptr);
    EXPECT_EQ(anchor->tag(), 44);
    EXPECT_EQ(tens->parent(), anchor);
    EXPECT_EQ(anchor->anchorPoint(), engine::Vec2(0, 0.5f));
    EXPECT_TRUE(isOnPanel(anchor));

    // The next number takes the old digits away.
    combo->showComboCount(13);
    // The old digits must go within the call, with no frame run, or 12 and 13 would be drawn over
    // each other.
    EXPECT_EQ(ones->parent(), nullptr);
    EXPECT_EQ(tens->parent(), nullptr);
    EXPECT_EQ(combo->comboDigits.at(0)->frameName(), "combo3.png");
}

TEST_F(ComboTest, BlackBellHidesThePanelUntilTheNextCount) {
    combo->showComboCount(4);
    stepFrames(30);   // the pop is over
    combo->showBlackCount();
    stepFrames(60);
    EXPECT_FALSE(combo->comboPanel->isVisible());

    // The call alone must bring the panel back; no frame runs before the check.
    combo->showComboCount(1);
    EXPECT_TRUE(combo->comboPanel->isVisible());
    ASSERT_EQ(combo->comboDigits.size(), 1u);
    EXPECT_EQ(combo->comboDigits.at(0)->frameName(), "combo1.png");
}

TEST_F(ComboTest, FinishedNumbersLeaveThePanelButTheShownOneStays) {
    struct Case { const char* name; int gapFrames; };
    // One frame apart, the pops overlap and many numbers are alive together; 30 frames apart, each
    // pop ends before the next count.
    for (const Case c : {Case{"a catch a frame", 1}, Case{"spaced catches", 30}}) {
        SCOPED_TRACE(c.name);
        for (int count = 1; count <= 40; ++count) {
            combo->showComboCount(count);
            stepFrames(c.gapFrames);
            // At most the numbers still popping (20 frames' worth), plus the one shown.
            EXPECT_LE(combo->comboPanel->childrenCount(), ownChildren + 22);
        }
        // Outlasts the last pop, so only the number 40 is left. If none were removed, 40 would
        // have piled up.
        stepFrames(30);
        EXPECT_EQ(combo->comboPanel->childrenCount(), ownChildren + 1);
        EXPECT_TRUE(combo->comboPanel->isVisible());
        ASSERT_EQ(combo->comboDigits.size(), 2u);
        EXPECT_EQ(combo->comboDigits.at(0)->frameName(), "combo0.png");
        EXPECT_EQ(combo->comboDigits.at(1)->frameName(), "combo4.png");
        // The end of an earlier number's pop must not take the shown one off the panel.
        EXPECT_TRUE(isOnPanel(combo->comboDigits.at(0)));
    }
}

}  // namespace
