/*
 * Tests what a call of kittyCatchBell does to score, combo, movement state, lives and shop props.
 * A test places bells by tag, sets the shared game object's fields by hand, then makes the catch
 * directly or through catchOne. Tags 1 to 5 are gold, white, pink, red and black bells, 6 is the
 * bird, and 101 and 103 are saucers. The last test checks how score and height are drawn as
 * digits.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/kinds_of_bell.hpp"
#include "game/game_scene_fixture.hpp"
#include "game/score_game.hpp"

namespace {

class CatchTest : public GameSceneFixture {
protected:
    /// Starts the run with a gold catch, then clears its score and combo.
    void startClimb() {
        // The first catch sets started, so later bells are judged by the rules of a running climb.
        // With combo back at 0, the next catch is combo 1.
        catchOne(1);
        game->score = 0;
        game->combo = 0;
    }
    // Takes ownership of the returned array and frees it, so each call must be given a fresh one.
    int propCount(int slot) {
        std::unique_ptr<int[]> props(hub().getGameShopProp());
        return props[slot];
    }
};

TEST_F(CatchTest, BeforeTheFirstCatchOnlyBellsAboveThreeTenthsCount) {
    // On the ground (0.1 x H) the kitty touches the bell, but it is low: left alone.
    engine::Node* low = placeBell(1, kittyAt());
    game->kittyCatchBell();
    EXPECT_FALSE(game->started);
    EXPECT_TRUE(game->bellLayer->bells.contains(low));
    EXPECT_EQ(game->score, 0);

    // A low bell out of reach is dropped.
    engine::Node* away = placeBell(1, engine::Vec2(100, 300));
    game->kittyCatchBell();
    EXPECT_FALSE(game->bellLayer->bells.contains(away));
    EXPECT_EQ(away->parent(), nullptr);

    // The low bell is still in the list; clear it so that only catchOne's bell can start the run.
    clearBells();
    catchOne(1);
    EXPECT_TRUE(game->started);
    EXPECT_TRUE(hub().firstCatchDone);
    EXPECT_TRUE(game->kittyLayer->climbing);
    EXPECT_TRUE(game->bellLayer->isScheduled("openBellRand"));
    EXPECT_EQ(game->moveState, 1);
    EXPECT_EQ(game->score, 100);
    EXPECT_EQ(game->bellLayer->bellCount, kNoSpawn);
}

TEST_F(CatchTest, GoldScoresByTheCombo) {
    struct Case {
        int prop;
        long long scores[3];
    };
    // Each catch adds the bell's value times the new combo: 100, then + 200 = 300, then + 300 =
    // 600. Prop 1 makes a gold bell worth 500.
    const Case cases[] = {{0, {100, 300, 600}}, {1, {500, 1500, 3000}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prop);
        startRun();
        hub().propKind = c.prop;
        for (long long expected : c.scores) {
            catchOne(1);
            EXPECT_EQ(game->score, expected);
        }
        EXPECT_EQ(game->combo, 3);
        EXPECT_TRUE(game->comboLayer->comboPanel->isVisible());
    }
}

TEST_F(CatchTest, BlackBreaksTheComboAndTheShownScoreStopsAtZero) {
    startClimb();
    catchOne(1);
    ASSERT_EQ(game->score, 100);
    // 100 - 500 leaves -400: this catch does not floor the score. showScore does, and writes the 0
    // back to game->score.
    catchOne(5);
    EXPECT_EQ(game->combo, 0);
    EXPECT_EQ(game->score, -400);
    EXPECT_FALSE(game->comboLayer->comboPanel->isVisible());
    game->showScore();
    EXPECT_EQ(game->score, 0);
    ASSERT_EQ(game->scoreDigits.size(), 1u);
    EXPECT_EQ(game->scoreDigits.at(0)->frameName(), "scoreNum0.png");
}

TEST_F(CatchTest, WhiteStartsTheMagnetClimbOnce) {
    startClimb();
    catchOne(2);
    EXPECT_EQ(game->moveState, 3);
    EXPECT_TRUE(game->shortFast);
    EXPECT_EQ(game->score, 300);
    game->climbFrame = 50;
    // A second white during the climb only scores (combo 2: 600).
    placeBell(2, kittyAt());
    engine::Vec2 k = kittyAt();
    putKitty(k.x, 0.95f * kH);    // above the magnet's reach, so the bell is caught
    // Bells are positioned in the layer's own coordinates and the layer scrolls, so the kitty's
    // new place must be converted first.
    game->bellLayer->bells.at(0)->setPosition(
        game->bellLayer->convertToNodeSpace(kittyAt() + engine::Vec2(0, 0.5f * hub().bellSize.height)));
    game->kittyCatchBell();
    EXPECT_EQ(game->score, 900);
    EXPECT_EQ(game->moveState, 3);
    EXPECT_EQ(game->climbFrame, 50);
}

TEST_F(CatchTest, MagnetTurnsLowBellsIntoCopiesThatScoreOnArrival) {
    struct Case {
        int tag;
        int lives;
        long long score;
    };
    // A bell copy scores its kind twice, a saucer copy once; only a pink bell banks a life.
    // A black copy takes 500 twice: the first is floored at 0 at once, the second only
    // by the next frame's display.
    const Case cases[] = {{1, 0, 200}, {3, 1, 400}, {103, 0, 200}, {101, 0, 100}, {5, 0, -500}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        startRun();
        startClimb();
        // The state a white bell sets, made by hand so that its 300 points stay out of the score.
        game->moveState = 3;
        game->shortFast = true;
        game->lives = 0;
        game->reviveReady = false;
        putKitty(540, 0.45f * kH);
        // 0.8 x H is within the magnet's reach and 0.95 x H beyond it, so one call must take the
        // first and leave the second.
        engine::Node* pulled = placeBell(c.tag, engine::Vec2(200, 0.8f * kH));
        engine::Node* high = placeBell(1, engine::Vec2(200, 0.95f * kH));
        game->kittyCatchBell();
        EXPECT_EQ(pulled->parent(), nullptr);
        EXPECT_FALSE(game->bellLayer->bells.contains(pulled));
        EXPECT_TRUE(game->bellLayer->bells.contains(high));
        ASSERT_EQ(game->flyers.size(), 1u);
        EXPECT_EQ(game->flyers.at(0)->tag(), c.tag);
        EXPECT_EQ(game->lives, c.lives);
        EXPECT_EQ(game->reviveReady, c.lives > 0);
        // Scrolling could bring the high bell into reach and spoil the counts, so it leaves both
        // the list and the scene.
        game->bellLayer->bells.eraseObject(high);
        high->removeFromParent();

        // Stops in the frame the copy arrives: one more would redraw the score and turn the black
        // case's -500 into 0.
        for (int i = 0; i < 120 && !game->flyers.empty(); ++i) stepFrames(1);
        EXPECT_TRUE(game->flyers.empty());
        EXPECT_EQ(game->combo, 1);
        EXPECT_EQ(game->score, c.score);
        EXPECT_EQ(game->moveState, 3);
    }
}

TEST_F(CatchTest, ACaughtBirdGivesARandomPropButNeverRed) {
    struct Case {
        long draw;
        int slot;    // -1: nothing
    };
    // No draw leads to slot 3.
    const Case cases[] = {{0, -1}, {1, 0}, {2, 1}, {3, 2}, {4, 4}};
    for (int prop : {0, 6}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "prop " << prop << " draw " << c.draw);
            startRun();
            startClimb();
            hub().propKind = prop;
            int before[5];
            for (int s = 0; s < 5; ++s) before[s] = propCount(s);
            // Seeded last, since another random draw before the catch would use up the chosen
            // value.
            seedNextDraw(5, c.draw);
            catchOne(6);
            // Prop 6 doubles the gift: draw 3 adds 2 to slot 2 and must leave the other four
            // unchanged.
            for (int s = 0; s < 5; ++s)
                EXPECT_EQ(propCount(s) - before[s], s == c.slot ? (prop == 6 ? 2 : 1) : 0) << "slot " << s;
            EXPECT_EQ(game->combo, 1);
            EXPECT_EQ(game->score, 0);
        }
    }
}

TEST_F(CatchTest, TwoBellsInOneFrameAreBothCaught) {
    startClimb();
    placeBell(1, kittyAt());
    // Still touching the kitty. A loop that skipped the neighbour of a removed bell would leave
    // one of the two behind.
    placeBell(4, kittyAt() + engine::Vec2(5, 0));
    game->kittyCatchBell();
    EXPECT_TRUE(game->bellLayer->bells.empty());
    EXPECT_EQ(game->combo, 2);
    EXPECT_EQ(game->score, 100 + 1000);
    EXPECT_EQ(game->moveState, 2);
}

TEST_F(CatchTest, ABirdLeavingOnTheLeftIsDroppedWithoutAVerdict) {
    const float leftOfScreen = -0.2f * engine::Director::instance().visibleSize().width;
    putKitty(leftOfScreen, 700);
    // The bird lies right on the kitty, so leaving the screen has to win over touching, or this
    // would count as a catch.
    engine::Node* bird = placeBell(6, kittyAt());
    game->kittyCatchBell();
    EXPECT_EQ(bird->parent(), nullptr);
    EXPECT_TRUE(game->bellLayer->bells.empty());
    EXPECT_EQ(game->bellLayer->bellCount, kNoSpawn);
    EXPECT_FALSE(game->started);
    EXPECT_EQ(game->combo, 0);
}

TEST_F(CatchTest, ScoreAndHeightDigitsRunRightOfTheirLabels) {
    game->score = 1234;
    game->started = true;
    // Fifty units make a metre, and the fraction is cut off. Starting from the layer's present y
    // keeps the difference at 2575 wherever the layer stands.
    game->baseY = game->bellLayer->positionY() + 2575;    // 51.5 m
    game->showScore();
    game->showHight();
    EXPECT_EQ(hub().shownHeight, 51);
    const struct {
        engine::Node* label;
        engine::RefVector<engine::Sprite>* digits;
        std::string text;
    } displays[] = {{game->scoreLabel, &game->scoreDigits, "1234"}, {game->heightLabel, &game->heightDigits, "51"}};
    for (const auto& d : displays) {
        SCOPED_TRACE(d.text);
        ASSERT_EQ(d.digits->size(), d.text.size());
        const engine::Size label = d.label->contentSize();
        for (std::size_t i = 0; i < d.text.size(); ++i) {
            engine::Sprite* digit = d.digits->at(i);
            EXPECT_EQ(digit->frameName(), std::string("scoreNum") + d.text[i] + ".png");
            EXPECT_EQ(digit->parent(), d.label);
            // Digits run in reading order from the label's right edge: if they are 20 wide, the
            // first centre is 10 past it, the second 30.
            EXPECT_FLOAT_EQ(digit->positionX(), label.width + digit->contentSize().width * (i + 0.5f));
            EXPECT_FLOAT_EQ(digit->positionY(), label.height * 0.5f);
        }
    }
    engine::Sprite* last = game->heightDigits.at(1);
    EXPECT_FLOAT_EQ(game->metreSprite->positionX(), last->positionX() + game->metreSprite->contentSize().width);
    // Rebuilt, not added to, on the next frame.
    game->showScore();
    EXPECT_EQ(game->scoreDigits.size(), 4u);
    // A digit dropped from the list but left under the label would still be drawn, so both are
    // counted.
    EXPECT_EQ(game->scoreLabel->childrenCount(), 4u);
}

}  // namespace
