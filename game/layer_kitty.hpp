// The game scene's kitty layer: holds the kitty and steers it with the touch screen.
// Sideways at all times, toward the finger; upward only before the run's first catch,
// when a touch makes the kitty jump from the ground line (0.1 x window height). From
// the first catch on the game scene moves the kitty vertically and only asks for poses.
//
// Schedules (keys as the method names): checkKittyState every 1/6 s for the layer's
// life; kittyYMove, kittyCheckMove and kittyMoveX every frame while they run. All stop
// with the layer (they belong to it) and wait while its scene is covered by the pause.
#pragma once

#include <cstdint>

#include "engine/base/geometry.hpp"
#include "engine/input/touch.hpp"
#include "engine/scene/scene.hpp"
#include "engine/sprites/sprite.hpp"

class Data_Kitty;

class Layer_Kitty : public engine::Layer {
public:
    /// A new layer with the kitty placed and the touch listener registered, or null.
    static engine::Ref<Layer_Kitty> create();
    bool init() override;

    /// Makes the kitty, stands it mid-screen on the ground line, mirrored, and starts
    /// checkKittyState. Called once, by init.
    void addKitty();

    /// Touch handlers of the swallowing listener, which has the holder's scene-graph
    /// priority. The begin handler claims every touch.
    bool onTouchBegan(const engine::Touch& touch);
    void onTouchMoved(const engine::Touch& touch);
    void onTouchEnded(const engine::Touch& touch);

    /// Every 1/6 s: a kitty on the ground with no finger down counts as landed and,
    /// before the first catch, stands.
    void checkKittyState(float dt);
    /// Every frame of a ground jump: height from the jump curve, falling pose past the
    /// apex, landing back on the ground line.
    void kittyYMove(float dt);
    /// Every frame of tap steering: 26 units toward where the touch began, until 26 or
    /// fewer are left.
    void kittyCheckMove(float dt);
    /// Every frame of a drag: toward the finger, 26 units a frame while it is farther
    /// than 0.4 x window width, else 10, until it is within 26.
    void kittyMoveX(float dt);
    /// The ground jump is over: clears groundJumpActive and climbing.
    void kittyJumpOnce();
    /// Stops the ground jump's schedule and nothing else (the game scene, at every catch).
    void stopKittyMove_Y();

    /// The holder sprite of kittyData (the kitty's position); owned by kittyData.
    engine::Sprite* kittySprite = nullptr;
    /// The kitty figure, a child of this layer.
    Data_Kitty* kittyData = nullptr;
    bool climbing = false;
    bool fallStarted = false;
    std::int8_t direction = -1;
    bool groundJumpActive = false;
    bool jumpPoseSet = false;
    bool touching = false;
    bool followActive = false;
    float tapOffset = 0;
    float dragOffset = 0;
    bool landed = false;
    engine::Vec2 touchPoint;
    engine::Vec2 touchStart;
    std::int32_t jumpFrame = 0;

private:
    /// y of the ground line: 0.1 x window height.
    static float groundY();
    /// Sets direction to the side of a finger offset from the kitty by offset and turns
    /// the kitty to face it; a finger exactly at the kitty's x changes neither.
    void faceFinger(float offset);
    /// One 1/60 s move-by of the holder over (dx, 0).
    void stepKittyX(float dx);
};
