// One run of play: the game layer that assembles the run (its scene file with the pause
// button, the labels and the life icons; the kitty, bell, background and combo layers),
// moves the world every frame in one of four movement states, runs the catch pass and
// the score and height displays, offers a revive while lives are banked and, when the
// kitty falls off the bottom with none, scrolls the scenery back and hands over to the
// game-over screen.
//
// Ownership: every layer and sprite named below is a child (or deeper descendant) of
// this layer and owned by the tree; the pointers here only borrow them. flyers and the
// two digit lists hold references of their own.
// Schedules: gameUpdate every frame (key "gameUpdate"), stopped during the revive glide
// and for good once the final glide to the ground begins. It does nothing while the
// hub's gamePaused is set.
// The catch pass, the verdicts, the per-kind catch handlers, the magnet pull and the two
// displays live in scene_game_catch.cpp.
#pragma once

#include <array>

#include <cstdint>

#include "core/kinds_of_bell.hpp"
#include "engine/base/geometry.hpp"
#include "engine/base/ref_vector.hpp"
#include "engine/scene/scene.hpp"
#include "engine/sprites/sprite.hpp"

class Background_House;
class Layer_Bell;
class Layer_Kitty;
class scoreGame;

class Scene_Game : public engine::Layer {
public:
    using MoveFunction = void (Scene_Game::*)();
    using RemoveFunction = void (Scene_Game::*)(engine::Node*);
    using EndFunction = void (Scene_Game::*)();

    /// A new scene holding one new Scene_Game (an empty scene if the layer fails).
    static engine::Ref<engine::Scene> createScene();
    /// A new, built game layer, or null when the engine's layer set-up fails. Missing
    /// content (scene file, labels, button) is skipped: the run still plays.
    static engine::Ref<Scene_Game> create();
    bool init() override;

    /// The frame's work: scenery, bell supply, catch pass, displays, movement, end test.
    void gameUpdate(float dt);

    // Movement states, indexed by moveState through moveFunctions.
    /// State 0: the bells sink 0.5 units a frame while the kitty jumps from the ground.
    void normalMove();
    /// State 1: the jump after a catch; the kitty rises to 0.45 x H, then the world scrolls.
    void crashMove();
    /// States 2 and 3: the fast climb at 45 units a frame, 360 or 180 frames of scrolling.
    void fastMove();

    // End of the run and the revive.
    void gameOver();
    void starMoveUp(float dt);
    void addOverLayer();
    void gameEaster();
    void moveOver();

    /// The pause button: snapshot of the scene under the pause menu, pushed over it.
    void pauseGame(engine::Node* sender);
    /// One step of the scenery at the stage of the climb.
    void changebackground();
    /// English label pictures when the hub's language is English.
    void setLanguageText();

    // The catch pass and scoring (scene_game_catch.cpp).
    void kittyCatchBell();
    void noRemove(engine::Node* bell);
    void noStartGameRemove(engine::Node* bell);
    void startGameRemove(engine::Node* bell);
    void fastMoveRemove(engine::Node* bell);
    void crashRemove(engine::Node* bell);
    void crashGold();
    void crashWrite();
    void crashPink();
    void crashRed();
    void crashBlack();
    void crashBrid(engine::Node* bird);
    /// The kind's catch effect for 1 s at worldPosition, on this layer at z-order 30.
    void addCrashEffect(KindsOfBell kind, engine::Vec2 worldPosition);
    /// Pulls the magnet copies a tenth of the way to the kitty; scores those that arrive.
    void dealFastMove();
    void showScore();
    void showHight();
    /// Removes node from its parent (end of effects and bird flights). Null is ignored.
    void MoveDone(engine::Node* node);

    std::array<MoveFunction, 4> moveFunctions{};
    std::array<RemoveFunction, 5> removeFunctions{};
    std::array<EndFunction, 2> endFunctions{};
    engine::Sprite* haloSprite = nullptr;
    Layer_Kitty* kittyLayer = nullptr;
    Layer_Bell* bellLayer = nullptr;
    Background_House* backgroundLayer = nullptr;
    scoreGame* comboLayer = nullptr;
    engine::RefVector<engine::Node> flyers;
    engine::Node* rootNode = nullptr;
    engine::RefVector<engine::Sprite> heightDigits;
    engine::RefVector<engine::Sprite> scoreDigits;
    engine::Sprite* metreSprite = nullptr;
    engine::Node* heightLabel = nullptr;
    engine::Node* scoreLabel = nullptr;
    float baseY = 0;
    std::int32_t climbFrame = 0;
    std::int64_t score = 0;
    std::int32_t fallFrame = 0;
    std::int32_t combo = 0;
    std::int8_t moveState = 0;
    bool reviveReady = false;
    bool started = false;
    bool apexReached = false;
    std::int32_t lives = 0;
    engine::Node* lifeIcons[2] = {};
    double height = 0;
    bool shortFast = false;

private:
    /// The kitty's position in the kitty layer ((0, 0) without a kitty).
    engine::Vec2 kittyPosition() const;
    /// One 1/60 s move-by of node over delta.
    static void stepBy(engine::Node* node, engine::Vec2 delta);
    /// Restarts the jump after a catch: climbFrame 0, moveState 1.
    void restartJump();
    /// Banks a life while fewer than two are banked (shows its icon).
    void bankLife();
    /// Adds the points of a kind at the current combo.
    void addScore(KindsOfBell kind);
    void showCombo();
    void setPose(std::int8_t code);
    /// Drops bell from the run: out of bells, off its parent, bellCount down by one.
    void dropBell(engine::Node* bell);
    /// Writes value's digits to the right of label, kept in digits; answers the last
    /// digit's position (label's middle line at x 0 when there is no label).
    engine::Vec2 writeDigits(engine::Node* label, long long value, engine::RefVector<engine::Sprite>& digits);
};
