// The first scene: builds the hub (records, sounds, sheets, the host's ads), shows the
// loading picture and on the next tick fades in 1.0 s to the start scene.
#pragma once

#include "engine/scene/scene.hpp"

class Scene_Loading : public engine::Layer {
public:
    static engine::Ref<engine::Scene> createScene();
    static engine::Ref<Scene_Loading> create();
    bool init() override;
    /// The one-shot that replaces this scene by the start scene.
    void addResource(float dt);
};
