#include "game/scene_game.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/data_game.hpp"
#include "core/find_node_by_tag.hpp"
#include "game/data_kitty.hpp"
#include "game/game_scene_fixture.hpp"
#include "screens/layer_game_over.hpp"

namespace {

class SceneGameTest : public GameSceneFixture {
protected:
    struct Sample {
        float kittyY;
        float layerY;
        std::int8_t pose;
    };
    /// Kitty y, bell layer y and pose after each of n frames.
    std::vector<Sample> run(int n) {
        std::vector<Sample> trail;
        for (int i = 0; i < n; ++i) {
            stepFrames(1);
            trail.push_back({kittyAt().y, game->bellLayer->positionY(), game->kittyLayer->kittyData->action});
        }
        return trail;
    }
};

TEST_F(SceneGameTest, BeforeTheFirstCatchTheBellsSinkHalfAUnitAFrame) {
    const float before = game->bellLayer->positionY();
    stepFrames(11);
    // Ten one-frame steps have landed; the eleventh lands next frame.
    EXPECT_FLOAT_EQ(game->bellLayer->positionY(), before - 5.0f);
    EXPECT_EQ(game->moveState, 0);
}

TEST_F(SceneGameTest, KittyRisesBelowTheLineAndTheWorldScrollsAboveIt) {
    catchOne(1);
    ASSERT_TRUE(game->started);
    ASSERT_EQ(game->moveState, 1);
    std::vector<Sample> trail = run(60);
    int apex = -1;
    for (std::size_t i = 1; i < trail.size(); ++i) {
        const Sample& was = trail[i - 1];
        const Sample& now = trail[i];
        if (apex < 0 && now.pose == 5) apex = static_cast<int>(i);
        if (now.pose == 5) continue;
        if (was.kittyY < 0.45f * kH) {
            // Below the line the kitty rises and the world holds still.
            EXPECT_GT(now.kittyY, was.kittyY) << i;
            EXPECT_FLOAT_EQ(now.layerY, was.layerY) << i;
        }
        EXPECT_LT(now.kittyY, 0.45f * kH + 30) << i;
    }
    ASSERT_GT(apex, 0) << "no falling pose in 60 frames";
    // The frame that asks for the falling pose moves nothing: what it would have moved
    // shows one frame later.
    ASSERT_LT(apex + 1, static_cast<int>(trail.size()));
    EXPECT_FLOAT_EQ(trail[apex + 1].kittyY, trail[apex].kittyY);
    EXPECT_FLOAT_EQ(trail[apex + 1].layerY, trail[apex].layerY);
    EXPECT_GE(trail[apex].kittyY, 0.45f * kH);
    // Some scrolling happened between reaching the line and the apex.
    EXPECT_LT(trail[apex].layerY, trail.front().layerY);
    // Then the kitty falls ever faster and the world drifts up at 0.3 of its speed.
    const float fall1 = trail[apex + 2].kittyY - trail[apex + 1].kittyY;
    EXPECT_FLOAT_EQ(fall1, -0.375f);
    EXPECT_NEAR(trail[apex + 2].layerY - trail[apex + 1].layerY, 0.1125f, 1e-4);
}

TEST_F(SceneGameTest, FastClimbsScrollAFixedDistance) {
    struct Case {
        const char* name;
        std::int8_t state;
        bool shortClimb;
        int frames;
        float distance;
    };
    const Case cases[] = {{"red", 2, false, 361, 16245}, {"white", 3, true, 181, 8145}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startRun();
        // Ten frames below the line first: rising does not count toward the climb.
        putKitty(540, 0.45f * kH - 450);
        game->moveState = c.state;
        game->shortFast = c.shortClimb;
        game->climbFrame = 0;
        game->started = true;
        int risen = 0;
        while (kittyAt().y < 0.45f * kH) {
            stepFrames(1);
            ++risen;
        }
        const float start = game->bellLayer->positionY();
        // The frame that saw the kitty reach the line has already scrolled once (its
        // step lands in the next frame, so start still holds).
        int frames = game->climbFrame;
        while (game->moveState == c.state && frames < 1000) {
            stepFrames(1);
            ++frames;
        }
        // The last step issued lands in the next frame; nothing else may move it.
        hub().gamePaused = true;
        stepFrames(1);
        hub().gamePaused = false;
        EXPECT_EQ(frames, c.frames);
        EXPECT_FLOAT_EQ(start - game->bellLayer->positionY(), c.distance);
        EXPECT_EQ(game->moveState, 1);
        EXPECT_EQ(game->climbFrame, -30);
        EXPECT_GE(risen, 10);
    }
}

TEST_F(SceneGameTest, FallingOffWithABankedLifeRevives) {
    catchOne(3);    // a pink bell banks a life
    ASSERT_EQ(game->lives, 1);
    ASSERT_TRUE(game->reviveReady);
    ASSERT_TRUE(game->lifeIcons[0] && game->lifeIcons[0]->isVisible());
    game->combo = 4;
    putKitty(300, -5);
    stepFrames(1);
    EXPECT_EQ(game->lives, 0);
    EXPECT_FALSE(game->reviveReady);
    EXPECT_EQ(game->combo, 0);
    EXPECT_FALSE(game->lifeIcons[0]->isVisible());
    ASSERT_NE(game->haloSprite, nullptr);
    EXPECT_EQ(game->haloSprite->parent(), kitty());
    EXPECT_FALSE(game->isScheduled("gameUpdate"));
    EXPECT_EQ(game->kittyLayer->kittyData->action, 3);

    stepFrames(60);    // the 1 s glide
    EXPECT_FLOAT_EQ(kittyAt().y, 0.4f * kH);
    EXPECT_EQ(game->haloSprite, nullptr);
    EXPECT_TRUE(game->isScheduled("gameUpdate"));
    EXPECT_EQ(game->moveState, 1);
    EXPECT_EQ(game->fallFrame, 40);
    // A fresh jump from there.
    stepFrames(3);
    EXPECT_GT(kittyAt().y, 0.4f * kH);
}

TEST_F(SceneGameTest, FallingOffWithNoLifeEndsTheRun) {
    catchOne(1);
    game->score = 1234;
    game->baseY = game->bellLayer->positionY() + 2610;    // 52 metres
    hub().propKind = 1;
    putKitty(300, -5);
    stepFrames(1);
    EXPECT_EQ(game->lives, -1);
    EXPECT_EQ(hub().dataGame->lastScore, 1234);
    EXPECT_EQ(hub().dataGame->lastHeight, 52);

    // From now on no bell is added or caught.
    game->bellLayer->bellCount = 0;
    engine::Node* onKitty = placeBell(1, kittyAt());
    stepFrames(1);
    EXPECT_EQ(game->bellLayer->bellCount, 1);
    EXPECT_TRUE(game->bellLayer->bells.contains(onKitty));
    EXPECT_EQ(game->score, 1234);

    stepFrames(60);
    EXPECT_NE(findNodeOfType<Layer_GameOver>(engine::Director::instance().runningScene()), nullptr);
    EXPECT_EQ(hub().propKind, 0);
}

TEST_F(SceneGameTest, LabelsFollowTheLanguage) {
    struct Case {
        const char* code;
        bool english;
    };
    const Case cases[] = {{"en", true}, {"ja", false}, {"fr", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        startEngine(540, 960, c.code);
        startRun();
        const struct {
            int tag;
            const char* picture;
        } labels[] = {{100, "text/English/gameScene/heightText.png"}, {101, "text/English/gameScene/scoreText.png"}};
        for (const auto& label : labels) {
            auto* sprite = dynamic_cast<engine::Sprite*>(findNodeByTag(game->rootNode, label.tag));
            ASSERT_NE(sprite, nullptr);
            EXPECT_EQ(sprite->picturePath() == label.picture, c.english) << sprite->picturePath();
        }
    }
}

}  // namespace
