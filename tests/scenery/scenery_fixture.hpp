// A running scene to hold the scenery under test (actions and schedules only run in
// the running scene), in the default 540 x 960 window: 1080 x 1920 design points.
#pragma once

#include "engine/scene/director.hpp"
#include "engine/scene/scene.hpp"
#include "support/game_fixture.hpp"

class SceneryFixture : public GameFixture {
protected:
    /// Puts node into a fresh running scene and lets it enter.
    template <class T>
    T* show(engine::Ref<T> node) {
        engine::Ref<engine::Scene> scene = engine::Scene::create();
        scene->addChild(node);
        engine::Director& director = engine::Director::instance();
        if (director.runningScene()) director.replaceScene(scene);
        else director.runWithScene(scene);
        stepFrames(1);
        return node.get();
    }
};
