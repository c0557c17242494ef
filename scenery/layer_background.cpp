/*
 * Scrolls the background by small per-frame moves and records the distance in the hub's
 * backgroundOffset, which falls from zero during the climb and rises again in the descent. The
 * scenery stage is derived from that offset on the way down. createBackground has to run first, as
 * it sets the two nodes that are moved.
 */
#include "scenery/layer_background.hpp"

#include <cmath>

#include "core/dispatch.hpp"
#include "core/load_scene_file.hpp"
#include "engine/actions/interval_actions.hpp"
#include "engine/base/log.hpp"
#include "scenery/background_node.hpp"

namespace {
constexpr float kFrameStep = 1.0f / 60;
constexpr float kDescentStep = 20;
}  // namespace

engine::Ref<Layer_Background> Layer_Background::create() {
    engine::Ref<Layer_Background> layer = engine::makeObject<Layer_Background>();
    if (layer) layer->createBackground();
    return layer;
}

void Layer_Background::createBackground() {
    engine::Ref<engine::Node> scene = loadSceneFile("background/backgroundNode.csb");
    if (engine::Ref<BackgroundNode> town = BackgroundNode::create()) scene->addChild(town);
    addChild(scene, -1);
    backgroundScene = scene.get();

    engine::Ref<engine::Sprite> houses = engine::Sprite::create();
    addChild(houses, 10);
    houseLayer = houses.get();
}

void Layer_Background::movebackground() {
    Dispatch* hub = Dispatch::createDispatch();
    if (!(hub->backgroundOffset > kClimbEnd)) return;
    const float houseTopY = hub->houseTopY;
    // Written so that NaN fails as well; the error is logged once per layer, not every frame.
    if (!(houseTopY > 0) || !std::isfinite(houseTopY)) {
        // No houses measured yet: a step of 1920 / 0 would throw the offset to infinity.
        if (!m_warnedNoHouseTop)
            engine::log::error("background", engine::formatText("houseTopY is %g: the background does not scroll",
                                                                 double(houseTopY)));
        m_warnedNoHouseTop = true;
        return;
    }
    // The step is negative, and smaller for taller houses: a top at 960 gives 1920 / -480 = -4
    // points a frame.
    const float step = 1920.0f / (houseTopY / -2.0f);
    backgroundScene->runAction(engine::MoveBy::create(kFrameStep, engine::Vec2(0, step)));
    hub->backgroundOffset += step;
}

void Layer_Background::moveBackgroundDown(std::int32_t& stage) {
    Dispatch* hub = Dispatch::createDispatch();
    // Within one step of home the scene is placed exactly at the origin, which removes any
    // accumulated drift. The offset of 10 keeps later calls in this branch.
    if (hub->backgroundOffset >= -kDescentStep) {
        hub->backgroundOffset = 10.0;
        backgroundScene->setPosition(0, 0);
    } else {
        backgroundScene->runAction(engine::MoveBy::create(kFrameStep, engine::Vec2(0, kDescentStep)));
        hub->backgroundOffset += kDescentStep;
    }
    stage = stageOfOffset(hub->backgroundOffset);
}

std::int32_t Layer_Background::stageOfOffset(double offset) {
    // Adding 960 puts the changes midway between multiples of 1920: -959 gives 0, -960 gives 1 and
    // -2880 gives 2. At -7680 the quotient is 4.5, so the stage is 4.
    const double stage = std::trunc((std::fabs(offset) + 960) / 1920);
    if (!(stage > 0)) return 0;   // NaN included
    return stage < 4 ? std::int32_t(stage) : 4;
}
