/*
 * Takes over the game's view setup but runs the preview scene, or an empty one if the file fails
 * to load.
 */
#include "app/preview_application.hpp"

#include "app/scene_preview.hpp"
#include "engine/scene/director.hpp"

bool PreviewApplication::applicationDidFinishLaunching() {
    setUpView();
    engine::Ref<engine::Scene> scene = Scene_Preview::createScene(m_path, m_frame);
    if (!scene) scene = engine::Scene::create();   // the loader has said what is wrong
    engine::Director::instance().runWithScene(scene);
    return true;
}
