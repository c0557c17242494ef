/*
 * Plays the end of a run and inspects the game-over screen built from it. The run goes into
 * Dispatch through setScore before the scene is created; the screen then counts height and score
 * up over 60 frames, and on the frame after that marks the tally done and hands both values to the
 * host. Numbers are read back from the frame names of the digit sprites, and host calls from the
 * m_host record. Time zone and clock are pinned, so the checks that depend on time give the same
 * result on any machine.
 */
#include "screens/layer_game_over.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "core/dispatch.hpp"
#include "core/find_node_by_tag.hpp"
#include "engine/base/clock.hpp"
#include "engine/scene/director.hpp"
#include "engine/sprites/sprite.hpp"
#include "support/game_fixture.hpp"
#include "support/scene_probe.hpp"

namespace {

// 2023-11-14 12:00:00 UTC: far from midnight, on a whole minute.
constexpr double kNoon = 1699963200.0;

class GameOverTest : public GameFixture {
protected:
    // The old TZ is copied into a string before setenv, because the pointer from getenv may not
    // survive the change. tzset makes the C library take up the new zone.
    void SetUp() override {
        GameFixture::SetUp();
        const char* tz = std::getenv("TZ");
        if (tz) m_savedTz = tz;
        setenv("TZ", "UTC", 1);
        tzset();
        engine::Clock::fix(kNoon);
    }
    void TearDown() override {
        engine::Clock::unfix();
        // An empty optional means TZ was not set at all, so it is removed again rather than set to
        // an empty string.
        if (m_savedTz) setenv("TZ", m_savedTz->c_str(), 1);
        else unsetenv("TZ");
        tzset();
        GameFixture::TearDown();
    }
    /// The end of a run of height and score, then its game-over screen, entered.
    Layer_GameOver* gameOver(long long height, long long score) {
        // The result has to be in the hub before the screen is created and starts its tally.
        Dispatch::createDispatch()->setScore(height, score);
        engine::Director& director = engine::Director::instance();
        engine::Ref<engine::Scene> scene = Layer_GameOver::createScene();
        if (director.runningScene()) director.replaceScene(scene.get());
        else director.runWithScene(scene.get());
        stepFrames(1);   // enters; its tally steps from the next frame
        auto* screen = findNodeOfType<Layer_GameOver>(director.runningScene());
        // An EXPECT, since ASSERT cannot be used in a function that returns a value; on failure
        // the caller receives null.
        EXPECT_NE(screen, nullptr);
        return screen;
    }
    /// The digits drawn under the sprite with tag, read left to right from their frames.
    static std::string digitsUnder(Layer_GameOver* screen, int tag, const std::string& prefix) {
        std::vector<engine::Sprite*> digits;
        // The tag must exist below rootNode, as the result is used without a check. Children whose
        // frame name lacks the prefix are skipped.
        for (const auto& child : findNodeByTag(screen->rootNode, tag)->children())
            if (auto* s = dynamic_cast<engine::Sprite*>(child.get()); s && s->frameName().rfind(prefix, 0) == 0)
                digits.push_back(s);
        // Numbers grow to the left, so the order of the children need not be the reading order; x
        // decides.
        std::sort(digits.begin(), digits.end(),
                  [](engine::Sprite* a, engine::Sprite* b) { return a->positionX() < b->positionX(); });
        std::string text;
        // One character after the prefix is the symbol shown, which also covers the minus sign of
        // a negative score.
        for (engine::Sprite* d : digits) text += d->frameName().substr(prefix.size(), 1);
        return text;
    }
    // Height first, then score.
    static std::pair<std::string, std::string> shownRun(Layer_GameOver* screen) {
        return {digitsUnder(screen, 1863, "gameScore"), digitsUnder(screen, 1007, "gameScore")};
    }
    std::vector<HostCall> saved() const {
        std::vector<HostCall> found;
        for (const HostCall& c : m_host.calls)
            if (c.method == "saveGameData") found.push_back(c);
        return found;
    }
    std::optional<std::string> m_savedTz;
};

TEST_F(GameOverTest, TallyCountsUpAndSendsTheRunOnce) {
    Layer_GameOver* screen = gameOver(120, 3000);
    stepFrames(30);
    // Half of the 60 steps: 120 * 30 / 60 = 60 and 3000 * 30 / 60 = 1500.
    EXPECT_EQ(shownRun(screen), std::make_pair(std::string("60"), std::string("1500")));
    stepFrames(30);
    EXPECT_EQ(shownRun(screen), std::make_pair(std::string("120"), std::string("3000")));
    // Reaching the targets at step 60 does not end the tally; it takes a step that would go beyond
    // them.
    EXPECT_FALSE(screen->tallyDone);
    EXPECT_TRUE(saved().empty());
    stepFrames(1);   // step 61 would pass the targets: it draws them exactly
    EXPECT_TRUE(screen->tallyDone);
    EXPECT_EQ(screen->tallyFrames, 61);
    EXPECT_EQ(shownRun(screen), std::make_pair(std::string("120"), std::string("3000")));
    ASSERT_EQ(saved().size(), 2u);
    // Kind 0 carries the height and kind 1 the score, both sent as text.
    EXPECT_EQ(saved()[0].args, (std::vector<std::variant<int, std::string>>{0, std::string("120")}));
    EXPECT_EQ(saved()[1].args, (std::vector<std::variant<int, std::string>>{1, std::string("3000")}));
    stepFrames(30);
    EXPECT_EQ(screen->tallyFrames, 61);
    EXPECT_EQ(saved().size(), 2u);
    // Three digits of 120 and four of 3000.
    EXPECT_EQ(screen->tallyDigits.size(), 7u);
}

// The end is decided by passing the targets, which explains the odd rows. With 0 and 0 the count
// stays at 0 and cannot pass, so the tally is still open after 120 frames. With -500 the first
// step, about -8, is already above the target, so it finishes at once with the exact value.
TEST_F(GameOverTest, TallyEndings) {
    struct Case {
        const char* name;
        long long height, score;
        bool usable;
        int steps;
        bool done;
        const char* shownHeight;
        const char* shownScore;
        std::size_t sent;
    };
    const Case cases[] = {
        {"leaderboard not usable", 120, 3000, false, 61, true, "120", "3000", 0},
        {"an empty run never passes its targets", 0, 0, true, 120, false, "0", "0", 0},
        {"a negative score ends at the first step", 0, -500, true, 1, true, "0", "-500", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startEngine(540, 960, "en");
        m_host.leaderboardUsable = c.usable;
        Layer_GameOver* screen = gameOver(c.height, c.score);
        stepFrames(c.steps);
        EXPECT_EQ(screen->tallyDone, c.done);
        EXPECT_EQ(shownRun(screen), std::make_pair(std::string(c.shownHeight), std::string(c.shownScore)));
        // Counts all recorded saves; the first two rows send none, so the 2 of the last row is its
        // own.
        EXPECT_EQ(saved().size(), c.sent);
    }
}

TEST_F(GameOverTest, DigitsGrowToTheLeftOfTheirSprites) {
    // A better run is stored first, so that the best figures differ from those of the run shown
    // next.
    Dispatch::createDispatch()->setScore(457, 98765);   // also the best of all runs
    Layer_GameOver* screen = gameOver(12, 340);
    stepFrames(61);
    struct Case { int tag; const char* prefix; bool halfWidthGap; const char* text; };
    const Case cases[] = {{1863, "gameScore", true, "12"},
                          {1007, "gameScore", false, "340"},
                          {612, "bestNum", false, "457"},
                          {1008, "bestNum", false, "98765"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        engine::Node* target = findNodeByTag(screen->rootNode, c.tag);
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(digitsUnder(screen, c.tag, c.prefix), c.text);
        const engine::Size size = target->contentSize();
        std::vector<engine::Sprite*> digits;
        for (const auto& child : target->children())
            if (auto* s = dynamic_cast<engine::Sprite*>(child.get()); s && s->frameName().rfind(c.prefix, 0) == 0)
                digits.push_back(s);
        ASSERT_EQ(digits.size(), std::string(c.text).size());
        // Rightmost first, so index i counts from the units digit.
        std::sort(digits.begin(), digits.end(),
                  [](engine::Sprite* a, engine::Sprite* b) { return a->positionX() > b->positionX(); });
        for (std::size_t i = 0; i < digits.size(); ++i) {
            const float w = digits[i]->contentSize().width;
            ASSERT_GT(w, 0);
            // With digits 20 wide under a sprite 100 wide, the height's digits stand at -50 and
            // -70, while the other numbers start one digit out at -20, -40 and -60.
            const float x = c.halfWidthGap ? -size.width / 2 - float(i) * w : -float(i + 1) * w;
            EXPECT_FLOAT_EQ(digits[i]->positionX(), x) << i;
            EXPECT_FLOAT_EQ(digits[i]->positionY(), size.height / 2) << i;
        }
    }
}

// The engine is not restarted between steps, so the time of the last advert carries over from
// screen to screen. At 9.9 minutes the last one shown was at 5, only 4.9 earlier; at 10 the gap is
// exactly 5 and is enough.
TEST_F(GameOverTest, InterstitialAtMostOnceInFiveMinutesOfTheDay) {
    struct Step { double minutesAfterNoon; bool shown; };
    // The first of the launch always shows; then only 5 or more minutes after the last one shown.
    const Step steps[] = {{0, true}, {4, false}, {4.98, false}, {5, true}, {9.9, false}, {10, true}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.minutesAfterNoon);
        engine::Clock::fix(kNoon + s.minutesAfterNoon * 60);
        // The record keeps growing over the loop, so the difference is what counts.
        const int before = m_host.count("showInterstitialAds");
        gameOver(1, 1);
        EXPECT_EQ(m_host.count("showInterstitialAds") - before, s.shown ? 1 : 0);
    }
}

TEST_F(GameOverTest, ButtonsCloseTheInterstitialAndLeave) {
    struct Case { int tag; const char* next; };
    for (const Case& c : {Case{501, "Scene_Game"}, Case{500, "Scene_Start"}}) {
        SCOPED_TRACE(c.tag);
        startEngine(540, 960, "en");
        m_host.calls.clear();
        Layer_GameOver* screen = gameOver(3, 30);
        // Created after the screen, so the sounds and scene changes of building it are not
        // recorded.
        EventRecorder recorder;
        tapNode(findNodeByTag(screen->rootNode, c.tag));
        EXPECT_EQ(m_host.count("closeInterstitialAds"), 1);
        ASSERT_EQ(recorder.calls("audio", "playEffect").size(), 1u);
        EXPECT_EQ(recorder.calls("audio", "playEffect")[0]["file"], "music/button.wav");
        ASSERT_EQ(recorder.calls("scene", "replace").size(), 1u);
        EXPECT_EQ(recorder.calls("scene", "replace")[0]["scene"], c.next);
    }
}

TEST_F(GameOverTest, BuildingStartsTheMusicAndTurnsTheRays) {
    // Must exist before the screen does, because the music starts while it is being built.
    EventRecorder recorder;
    Layer_GameOver* screen = gameOver(3, 30);
    ASSERT_EQ(recorder.calls("audio", "playMusic").size(), 1u);
    engine::Node* rays = findNodeByTag(screen->rootNode, 180);
    ASSERT_NE(rays, nullptr);
    stepFrames(120);
    // 1.5 degrees a frame, a full turn in 240 frames.
    EXPECT_NEAR(rays->rotation(), 180.0f, 0.01f);
    stepFrames(240);   // past the end of the first turn: the next one has begun
    // 360 frames at 1.5 degrees: the angle keeps adding up and is not wrapped at 360.
    EXPECT_NEAR(rays->rotation(), 540.0f, 0.01f);
}

TEST_F(GameOverTest, TextPicturesFollowTheLanguage) {
    for (bool english : {false, true}) {
        SCOPED_TRACE(english ? "en" : "ja");
        startEngine(540, 960, english ? "en" : "ja");
        engine::Clock::fix(kNoon);
        Layer_GameOver* screen = gameOver(3, 30);
        for (int d = 1; d <= 9; ++d) {
            // Tags 1000 to 1008 hold pictures 1 to 9. The last two, 1007 and 1008, also carry
            // digits as children.
            auto* sprite = dynamic_cast<engine::Sprite*>(findNodeByTag(screen->rootNode, 999 + d));
            ASSERT_NE(sprite, nullptr) << d;
            // Comparing the match with the flag checks both languages: English must use this path,
            // Japanese must not.
            EXPECT_EQ(sprite->picturePath() == "text/English/overLayer/" + std::to_string(d) + ".png", english) << d;
        }
    }
}

}  // namespace
