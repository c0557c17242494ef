// The game scene's tests: a running Scene_Game in a 1080 x 1920 design window whose own
// bell supply is held back, so that a test places exactly the bells a case needs.
#pragma once

#include <cstdlib>

#include "core/dispatch.hpp"
#include "engine/scene/director.hpp"
#include "engine/sprites/sprite.hpp"
#include "game/layer_bell.hpp"
#include "game/layer_kitty.hpp"
#include "game/scene_game.hpp"
#include "support/game_fixture.hpp"
#include "support/scene_probe.hpp"

class GameSceneFixture : public GameFixture {
protected:
    static constexpr float kH = 1920;
    static constexpr float kW = 1080;
    /// So many bells "alive" that addBell never adds one.
    static constexpr int kNoSpawn = 1000;

    void SetUp() override {
        GameFixture::SetUp();
        startRun();
    }

    void startRun() {
        Dispatch::createDispatch();
        engine::Director& director = engine::Director::instance();
        if (director.runningScene()) director.replaceScene(Scene_Game::createScene());
        else director.runWithScene(Scene_Game::createScene());
        stepFrames(1);
        game = findNodeOfType<Scene_Game>(engine::Director::instance().runningScene());
        ASSERT_NE(game, nullptr);
        clearBells();
    }

    static Dispatch& hub() { return *Dispatch::createDispatch(); }

    /// Removes every bell and blocks the supply.
    void clearBells() {
        for (engine::Node* bell : game->bellLayer->bells) bell->removeFromParent();
        game->bellLayer->bells.clear();
        game->bellLayer->bellCount = kNoSpawn;
    }

    /// A bell node of tag (1-5 bell, 101-104 saucer, 6 bird) whose middle is at the world
    /// point middle, the way the catch pass measures it.
    engine::Node* placeBell(int tag, engine::Vec2 middle) {
        char frame[32];
        if (tag >= 100) std::snprintf(frame, sizeof frame, "ufo%d.png", tag - 100);
        else std::snprintf(frame, sizeof frame, "bell%d.png", tag == 6 ? 1 : tag);
        engine::Ref<engine::Sprite> bell = engine::Sprite::createWithSpriteFrameName(frame);
        bell->setTag(tag);
        bell->setScale(0.6f);
        bell->setAnchorPoint(engine::Vec2(0.5f, 1));
        engine::Vec2 top = middle + engine::Vec2(0, 0.5f * hub().bellSize.height);
        bell->setPosition(game->bellLayer->convertToNodeSpace(top));
        game->bellLayer->addChild(bell);
        game->bellLayer->bells.pushBack(bell.get());
        game->bellLayer->bellCount += 1;
        return bell.get();
    }

    engine::Sprite* kitty() const { return game->kittyLayer->kittySprite; }
    void putKitty(float x, float y) { kitty()->setPosition(x, y); }
    engine::Vec2 kittyAt() const { return kitty()->position(); }

    /// A bell caught in the air: the kitty above 0.3 x H, the bell on it, one pass.
    void catchOne(int tag) {
        if (!game->started) putKitty(540, 700);
        placeBell(tag, kittyAt());
        game->kittyCatchBell();
    }

    /// Seeds lrand48 so that its next draw modulo m is r.
    static void seedNextDraw(long m, long r) {
        for (long seed = 0;; ++seed) {
            srand48(seed);
            if (lrand48() % m == r) {
                srand48(seed);
                return;
            }
        }
    }

    Scene_Game* game = nullptr;
};
