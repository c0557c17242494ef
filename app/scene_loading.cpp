/*
 * Puts one centred picture on screen, then hands over to the start scene from a scheduled
 * one-shot. The hand-over cannot happen in init, which runs while this scene is still being built
 * and is not yet the running one.
 */
#include "app/scene_loading.hpp"

#include "app/scene_start.hpp"
#include "core/dispatch.hpp"
#include "engine/scene/director.hpp"
#include "engine/scene/transition_fade.hpp"
#include "engine/sprites/sprite.hpp"

engine::Ref<engine::Scene> Scene_Loading::createScene() {
    engine::Ref<engine::Scene> scene = engine::Scene::create();
    if (engine::Ref<Scene_Loading> layer = create()) scene->addChild(layer);
    return scene;
}

engine::Ref<Scene_Loading> Scene_Loading::create() { return engine::makeObject<Scene_Loading>(); }

bool Scene_Loading::init() {
    if (!Layer::init()) return false;
    Dispatch::createDispatch()->currentScreen = 0;
    engine::Size visible = engine::Director::instance().visibleSize();
    engine::Ref<engine::Sprite> picture = engine::Sprite::create("ui/loading.png");
    picture->setPosition(visible.width / 2, visible.height / 2);
    addChild(picture);
    // A delay of 0 still means a later tick, not a call from here.
    scheduleOnce([this](float dt) { addResource(dt); }, 0.0f, "addResource");
    return true;
}

void Scene_Loading::addResource(float /*dt*/) {
    Dispatch::createDispatch();
    // The start scene's init runs right here, so currentScreen is already 1 and the ad request may
    // be sent before the fade begins.
    engine::Director::instance().replaceScene(engine::TransitionFade::create(1.0f, Scene_Start::createScene()));
}
