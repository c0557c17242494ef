/*
 * Lets the automatic player run the game for 600 frames from a given scene and checks where it has
 * got to.
 */
#include "game/autoplay.hpp"

#include <gtest/gtest.h>

#include "engine/runtime/options.hpp"
#include "engine/scene/director.hpp"
#include "game/scene_game.hpp"
#include "screens/layer_game_over.hpp"
#include "support/game_fixture.hpp"
#include "support/scene_probe.hpp"

namespace {

class AutoplayTest : public GameFixture {
protected:
    /// Runs n frames with the player's touches delivered at the start of each.
    void play(int n) {
        for (int i = 0; i < n; ++i) {
            // The count carries on across calls, so the player sees rising frame numbers from 1.
            player->frameBegan(++frame);
            stepFrames(1);
        }
    }
    // Asked for anew each time, because play may replace the running scene.
    engine::Scene* running() { return engine::Director::instance().runningScene(); }

    engine::InputDelivery input{nullptr};
    engine::Options options;
    // Declared after input and options, which it is built from: members are initialised in this
    // order and destroyed in reverse.
    std::unique_ptr<engine::FrameObserver> player = makeAutoplay(options, input);
    long long frame = 0;
};

TEST_F(AutoplayTest, PlaysAgainAfterTheGameOver) {
    engine::Director::instance().runWithScene(Layer_GameOver::createScene());
    stepFrames(1);
    play(600);
    EXPECT_NE(findNodeOfType<Scene_Game>(running()), nullptr);
}

TEST_F(AutoplayTest, JumpsFromTheGroundAndStartsTheClimb) {
    engine::Director::instance().runWithScene(Scene_Game::createScene());
    stepFrames(1);
    Scene_Game* game = findNodeOfType<Scene_Game>(running());
    ASSERT_NE(game, nullptr);
    play(600);
    EXPECT_TRUE(game->started);
    EXPECT_GT(game->score, 0);
}

}  // namespace
