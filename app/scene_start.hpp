// The start scene: the still background with the house, the start menu, the terms
// panel until the player has agreed, and (the first time in the process) the house ad.
// Every "exit" of the game comes back to a new one.
#pragma once

#include "engine/scene/scene.hpp"

class Scene_Start : public engine::Layer {
public:
    static engine::Ref<engine::Scene> createScene();
    static engine::Ref<Scene_Start> create();
    bool init() override;
    /// Starts the music once the scene is in (at the end of the fade from loading).
    void onEnterTransitionDidFinish() override;
};
