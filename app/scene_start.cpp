/*
 * Stacks the start screen by z-order: background 1, menu 10, house ad 50 and terms 100. A part
 * that cannot be created is left out and the others still appear. currentScreen is set before the
 * ad is loaded because the ad's reply handlers compare it with 1.
 */
#include "app/scene_start.hpp"

#include "ads/j_ads.hpp"
#include "core/data_game.hpp"
#include "core/dispatch.hpp"
#include "core/music_game.hpp"
#include "scenery/background_node.hpp"
#include "screens/layer_start_game.hpp"
#include "screens/layer_treaty.hpp"

engine::Ref<engine::Scene> Scene_Start::createScene() {
    engine::Ref<engine::Scene> scene = engine::Scene::create();
    if (engine::Ref<Scene_Start> layer = create()) scene->addChild(layer);
    return scene;
}

engine::Ref<Scene_Start> Scene_Start::create() { return engine::makeObject<Scene_Start>(); }

bool Scene_Start::init() {
    if (!Layer::init()) return false;
    Dispatch* hub = Dispatch::createDispatch();
    hub->currentScreen = 1;

    if (engine::Ref<BackgroundNode> background = BackgroundNode::create()) {
        background->addHouseNode();
        addChild(background, 1);
    }
    if (engine::Ref<Layer_StartGame> menu = Layer_StartGame::create()) addChild(menu, 10);
    // Read once for each start scene, so the terms return with every new one while the count is
    // still 0.
    if (hub->dataGame->getPlayGameCount() == 0)
        if (engine::Ref<Layer_Treaty> terms = Layer_Treaty::create()) addChild(terms, 100);

    // One house-ad request per process: later start scenes make the layer but never load it.
    engine::Ref<JAds> ads = JAds::create();
    if (ads) {
        // A static local is initialised once in the process, so the lambda runs for the first
        // layer only. It sits inside the null check, so a failed create does not use up the one
        // request.
        static const bool requested = [&] {
            ads->loadAd(this);
            return true;
        }();
        (void)requested;
    }
    return true;
}

void Scene_Start::onEnterTransitionDidFinish() {
    // Deliberately not passed on: nothing below needs it.
    Dispatch::createDispatch()->musicGame->playBackgroundSound();
}
