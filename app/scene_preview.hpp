// A scene file shown alone, its timeline held at one frame, placed as the game's
// screens place it: for looking at content (--preview-file PATH@FRAME).
#pragma once

#include <string>

#include "engine/scene/scene.hpp"

class Scene_Preview : public engine::Layer {
public:
    /// Null when the file does not load (the loader has logged why).
    static engine::Ref<engine::Scene> createScene(const std::string& path, int frame);
    static engine::Ref<Scene_Preview> create(const std::string& path, int frame);
    bool init(const std::string& path, int frame);
};
