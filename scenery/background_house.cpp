/*
 * Runs the scenery of one game scene, a frame per call. On the way up setAddBackground scrolls the
 * houses and the background, then lets the current stage add its snow, stars, meteors, clouds or
 * planets; on the way down backgroundElementDown clears the listed particles and reverses the
 * scrolling until the houses are home. The hub's backgroundOffset and houseTopY are shared with
 * Layer_Background, while houseOffset tracks the houses separately. addMoveBackgroundHouse has to
 * run before the first frame, because both scroll speeds depend on the height it measures.
 */
#include "scenery/background_house.hpp"

#include <cmath>
#include <cstdlib>

#include "core/dispatch.hpp"
#include "core/find_node_by_tag.hpp"
#include "core/load_scene_file.hpp"
#include "engine/actions/instant_actions.hpp"
#include "engine/actions/interval_actions.hpp"
#include "engine/base/log.hpp"
#include "engine/scene/director.hpp"
#include "screens/language_text.hpp"

namespace {
constexpr float kFrameStep = 1.0f / 60;
constexpr float kDesignHouseTopY = 960;   // the tower of our own content
constexpr int kTagSnow = 1;
constexpr int kTagWhiteStars = 5;
constexpr int kTagBlueStars = 6;
constexpr int kTagGoldStars = 7;
constexpr int kTagMeteor = 8;
constexpr int kTagTallBuilding = 212;
constexpr int kSettleActionTag = 9101;

engine::Size visibleSize() { return engine::Director::instance().visibleSize(); }

engine::Vec2 skyCentre() {
    const engine::Size size = visibleSize();
    return engine::Vec2(size.width / 2, size.height / 2);
}

}  // namespace

engine::Ref<Background_House> Background_House::create() { return engine::makeObject<Background_House>(); }

bool Background_House::init() {
    if (!Layer::init()) return false;
    stage = 0;
    stageEntered = false;
    elementTimer = 0;
    descentFrames = 0;
    houseOffset = 0.0;
    houseStep = 0.0;
    engine::Ref<Layer_Element> elements = Layer_Element::create();
    if (!elements) return false;
    addChild(elements, 200);
    layerElement = elements.get();
    // create() here does not go through Layer_Background::create, so the background has to be
    // built in init. This also sets houseLayer, which the house methods use unchecked.
    createBackground();
    return true;
}

// --- houses -------------------------------------------------------------------

void Background_House::addMoveBackgroundHouse() {
    if (buildingNode) {
        engine::log::error("background", "addMoveBackgroundHouse called twice: the houses are already up");
        return;
    }
    engine::Ref<engine::Node> buildings = loadSceneFile("background/buildingNode.csb");
    houseLayer->addChild(buildings, 100);
    buildingNode = buildings.get();

    engine::Ref<engine::Node> house = loadSceneFile("background/houseNode.csb");
    houseLayer->addChild(house, 110);
    applyEnglishPictures(house, "text/English/gameScene/", {{"houseText.png", 100}});

    float houseTopY = kDesignHouseTopY;
    if (engine::Node* tower = findNodeByTag(buildingNode, kTagTallBuilding)) {
        // Half the height above the position is the top edge for a node anchored at its centre.
        const float measured = tower->positionY() + tower->contentSize().height / 2;
        // The height is later used as a divisor, so zero, negative, infinite and NaN values fall
        // back to the design height.
        if (measured > 0 && std::isfinite(measured)) {
            houseTopY = measured;
        } else {
            engine::log::warn("background", engine::formatText("background/buildingNode.csb: tag 212 tops at y %g; "
                                                               "scrolling as for a top at 960",
                                                               double(measured)));
        }
    } else {
        engine::log::warn("background", "background/buildingNode.csb: no node tagged 212; scrolling as for a top at 960");
    }
    Dispatch::createDispatch()->houseTopY = houseTopY;
    // Keeps the climb's ratio between houses and background. For a top at 960 the climb moves them
    // 2 and 4 points a frame, and the descent 10 and 20.
    houseStep = houseTopY / 1920.0f * 20.0f;
    stageEntered = false;
}

void Background_House::movebackgroundHouse() {
    if (!(Dispatch::createDispatch()->backgroundOffset > kClimbEnd)) return;
    houseLayer->runAction(engine::MoveBy::create(0, engine::Vec2(0, -2)));
    houseOffset -= 2;
}

// The offset of 10 keeps the home test in backgroundElementDown true, so later descent frames come
// here again. The tag lets each call replace the running settle action instead of adding another.
void Background_House::settleHousesHome() {
    houseOffset = 10.0;
    // The buildings never move inside the house layer; it is the layer that has to land
    // exactly home, where the still background of the next screen has its house.
    for (engine::Node* node : {buildingNode, static_cast<engine::Node*>(houseLayer)}) {
        if (!node) continue;
        node->stopActionByTag(kSettleActionTag);
        engine::Ref<engine::MoveTo> settle = engine::MoveTo::create(0.5f, engine::Vec2(0, 0));
        settle->setTag(kSettleActionTag);
        node->runAction(settle);
    }
}

// --- the climb ----------------------------------------------------------------

void Background_House::setAddBackground(char climbStage) {
    if (climbStage < 0 || climbStage > 4) return;
    stage = climbStage;
    // The houses go first: movebackground changes the offset that both test, and in the other
    // order the houses would miss the last step of the climb.
    movebackgroundHouse();
    movebackground();
    // stageEntered alternates rather than being reset: stage 1 leaves it true, 2 false, 3 true and
    // 4 false, and each stage recognises its first frame by the value the one before left. Stages
    // therefore have to come in order; going from 1 straight to 3 would skip the entry step of 3.
    switch (stage) {
        case 1: addMountainElement(); break;
        case 2: addCloudsElement(); break;
        case 3: addMoonElement(); break;
        case 4: addUniverseElement(); break;
        default: break;
    }
}

void Background_House::addMountainElement() {
    if (stageEntered) return;
    const engine::Size size = visibleSize();
    const engine::Vec2 top(size.width * 0.5f, size.height);
    addListedParticle("background/clould/snow1.plist", kTagSnow, top, 10000);
    addListedParticle("background/clould/snow2.plist", kTagSnow, top, 10000);
    stageEntered = true;
}

void Background_House::addCloudsElement() {
    if (stageEntered) {
        addStarElement();
        // removeElement erases from particles during this walk, hence the safe iteration.
        particles.forEachSafe([this](engine::ParticleSystem* particle) {
            if (particle->tag() == kTagSnow) removeElement(particle);
        });
        stageEntered = false;
    }
    // The timer is set to 0 and then raised to 1 in the same call, so the next cloud comes exactly
    // 100 calls later.
    if (elementTimer % 100 == 0) {
        layerElement->addCloudEffectsUp();
        elementTimer = 0;
    }
    elementTimer += 1;
}

void Background_House::addMoonElement() {
    // The stars of the cloud stage stay on: the moon and space are night skies.
    if (!stageEntered) {
        // Drops what the cloud stage had counted, so the first meteor comes on the entering frame.
        elementTimer = 0;
        stageEntered = true;
    }
    if (elementTimer % 60 == 0) {
        elementTimer = 0;
        addMeteor();
    }
    elementTimer += 1;
}

void Background_House::addUniverseElement() {
    if (stageEntered) {
        stageEntered = false;
        addStarBlue();
        elementTimer = 0;
    }
    // Testing for 100 instead of a multiple keeps the entering frame, where the timer is 0, free
    // of planets.
    if (elementTimer == 100) {
        elementTimer = 0;
        layerElement->addPlanetEffectsUp();
    }
    elementTimer += 1;
}

// --- particles ----------------------------------------------------------------

engine::ParticleSystem* Background_House::addListedParticle(const char* file, int tag, engine::Vec2 position, int z) {
    engine::Ref<engine::ParticleSystem> particle = engine::ParticleSystem::create(file);
    // A file that fails to load adds nothing to the scene or the list.
    if (!particle) return nullptr;
    particle->setTag(tag);
    particle->setPosition(position);
    addChild(particle, z);
    particles.pushBack(particle);
    return particle.get();
}

void Background_House::addStarElement() {
    addStarWrite();
    addStarGold();
}

void Background_House::addStarWrite() { addListedParticle("background/clould/star1.plist", kTagWhiteStars, skyCentre(), 0); }

void Background_House::addStarGold() { addListedParticle("background/clould/star2.plist", kTagGoldStars, skyCentre(), 0); }

void Background_House::addStarBlue() { addListedParticle("background/clould/star3.plist", kTagBlueStars, skyCentre(), 0); }

void Background_House::addMeteor() {
    engine::Ref<engine::ParticleSystem> meteor = engine::ParticleSystem::create("background/clould/meteor1.plist");
    const engine::Size size = visibleSize();
    const long r = lrand48();   // drawn even without the file, so the run's random sequence stays the same
    if (!meteor) return;
    const int h = int(size.height * 0.5);
    // The check avoids a modulo by zero. With 1920 points visible, h is 960 and the start height
    // 960 to 1919; the move of -960 then ends at 0 to 959.
    const long dy = h > 0 ? r % h : 0;
    meteor->setLife(0.3f);
    meteor->setTotalParticles(500);
    meteor->setEmissionRate(200);
    meteor->setLifeVar(0.2f);
    meteor->setPosition(float(size.width * 1.1), float(h + dy));
    meteor->setTag(kTagMeteor);
    addChild(meteor, 0);
    particles.pushBack(meteor);
    runThenRemove(meteor, engine::MoveBy::create(5, engine::Vec2(float(size.width * -1.2), float(-h))));
}

void Background_House::removeElement(engine::ParticleSystem* particle) {
    if (!particle) return;
    particle->setCascadeOpacityEnabled(true);
    runThenRemove(particle, engine::FadeTo::create(5, 0));
    // Once unlisted, the particle is out of reach of cleanParticleSystemQuad; its parent keeps it
    // alive until the fade ends and removePart takes it away.
    particles.eraseObject(particle);
}

void Background_House::runThenRemove(engine::Node* node, engine::Ref<engine::FiniteTimeAction> action) {
    // A weak reference, since the action may end after this object is gone; the node then just
    // leaves its parent.
    engine::WeakRef<Background_House> self(this);
    node->runAction(engine::Sequence::create(action, engine::CallFuncN::create([self](engine::Node* done) {
        if (Background_House* house = self.get()) house->removePart(done);
        else done->removeFromParent();
    })));
}

void Background_House::removePart(engine::Node* node) {
    if (!node) return;
    engine::Ref<engine::Node> keep(node);   // alive until it has left both list and parent
    if (auto* particle = dynamic_cast<engine::ParticleSystem*>(node)) particles.eraseObject(particle);
    node->removeFromParent();
}

void Background_House::cleanParticleSystemQuad() {
    while (!particles.empty()) {
        // Holds the particle while it leaves the list, so that it still exists for
        // removeFromParent.
        engine::Ref<engine::ParticleSystem> first(particles.front());
        particles.erase(0);
        first->removeFromParent();
    }
}

// --- the descent --------------------------------------------------------------

void Background_House::backgroundElementDown() {
    cleanParticleSystemQuad();
    // houseOffset is negative while the houses are below home. With a step of 10, -25 goes to -15
    // and then -5, and the next frame settles them.
    if (-houseStep <= houseOffset) {
        settleHousesHome();
    } else {
        layerElement->stopEffectsUp();
        if (descentFrames % 60 == 0) {
            if (stage == 2) layerElement->addCloudEffectsDown();
            else if (stage == 4) layerElement->addPlanetEffectsDown();
            descentFrames = 0;
        }
        // Passed by reference: the stage is recomputed from the new offset, so the next frame
        // picks clouds or planets by the height reached.
        moveBackgroundDown(stage);
        houseLayer->runAction(engine::MoveBy::create(kFrameStep, engine::Vec2(0, float(houseStep))));
        houseOffset += houseStep;
    }
    descentFrames += 1;
}
