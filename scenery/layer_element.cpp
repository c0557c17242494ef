/*
 * Creates sprites at a random place outside the view and gives each a relative move that ends by
 * taking it out again. The four add methods differ in start height, direction and time, and share
 * addCloud and addPlanet, which list, place, move and attach the sprite. stopEffectsUp swaps the
 * running moves for a quick rise through the same runDrift, so the sprites still leave by
 * removeEffectsFun.
 */
#include "scenery/layer_element.hpp"

#include <cstdlib>

#include "engine/actions/instant_actions.hpp"
#include "engine/actions/interval_actions.hpp"
#include "engine/base/log.hpp"
#include "engine/scene/director.hpp"

namespace {
constexpr int kEffectZ = 50;
constexpr float kDriftSeconds = 10;
constexpr float kShootSeconds = 1;

engine::Size visibleSize() { return engine::Director::instance().visibleSize(); }

/// lrand48() mod n; an empty window (n < 1) counts as 1 so that a draw is still taken
/// and nothing divides by zero.
long drawBelow(long n) { return lrand48() % (n < 1 ? 1 : n); }
}  // namespace

engine::Ref<Layer_Element> Layer_Element::create() { return engine::makeObject<Layer_Element>(); }

bool Layer_Element::init() {
    if (!Node::init()) return false;
    upStopped = false;
    return true;
}

void Layer_Element::addCloudEffectsUp() {
    const float h = visibleSize().height;
    // With H = 1000 the cloud goes from y 1250 to y -250, a quarter of the height beyond each
    // edge.
    addCloud(h * 1.25, -1.5 * h, kDriftSeconds);
}

void Layer_Element::addCloudEffectsDown() {
    const float h = visibleSize().height;
    addCloud(h * -0.25, 1.5 * h, kShootSeconds);
}

void Layer_Element::addPlanetEffectsUp() {
    const float h = visibleSize().height;
    addPlanet(h * 1.25, -1.5 * h, kDriftSeconds);
}

void Layer_Element::addPlanetEffectsDown() {
    const float h = visibleSize().height;
    addPlanet(h * -0.25, 1.5 * h, kShootSeconds);
}

void Layer_Element::addCloud(float startY, float riseY, float seconds) {
    const long k = lrand48() % 5 + 1;
    engine::Ref<engine::Sprite> cloud = engine::Sprite::create(engine::formatText("background/clould/%ld.png", k));
    effects.pushBack(cloud);
    const int w = int(visibleSize().width);
    // With w = 1080 cloud 1 lands on 270 to 809, the others on exactly 0 or 1080. Either branch
    // takes one draw, so the random sequence advances equally.
    const int x = k == 1 ? int(double(drawBelow(w)) * 0.5 + w * 0.25) : int(w * (lrand48() % 2));
    cloud->setPosition(float(x), startY);
    runDrift(cloud, riseY, seconds);
    addChild(cloud, kEffectZ);
}

void Layer_Element::addPlanet(float startY, float riseY, float seconds) {
    const long k = lrand48() % 3 + 3;
    engine::Ref<engine::Sprite> planet =
        engine::Sprite::create(engine::formatText("background/gameBackground/planet%ld.png", k));
    effects.pushBack(planet);
    // Drawn before x; swapping the two would change both values for the same seed.
    const double scale = double(lrand48() % 4 + 2) * 0.1;
    const long x = drawBelow(long(int(visibleSize().width)));
    planet->setPosition(float(x), startY);
    planet->setScale(float(scale));
    runDrift(planet, riseY, seconds);
    addChild(planet, kEffectZ);
}

void Layer_Element::runDrift(engine::Sprite* sprite, float dy, float seconds) {
    // The call-back may come after this layer is gone; the sprite then just leaves its parent,
    // with no list to update.
    engine::WeakRef<Layer_Element> self(this);
    sprite->runAction(engine::Sequence::create(engine::MoveBy::create(seconds, engine::Vec2(0, dy)),
                                               engine::CallFuncN::create([self](engine::Node* node) {
                                                   if (Layer_Element* layer = self.get()) layer->removeEffectsFun(node);
                                                   else node->removeFromParent();
                                               })));
}

void Layer_Element::stopEffectsUp() {
    if (upStopped) return;
    upStopped = true;
    const float h = visibleSize().height;
    // The list only changes when the call-backs come, a second from now.
    effects.forEachSafe([&](engine::Sprite* sprite) {
        // Stopping first also drops the old closing call-back; otherwise the downward move would
        // keep working against the rise.
        sprite->stopAllActions();
        runDrift(sprite, 1.5f * h, kShootSeconds);
    });
}

void Layer_Element::removeEffectsFun(engine::Object* sprite) {
    auto* node = dynamic_cast<engine::Sprite*>(sprite);
    if (!node) return;
    engine::Ref<engine::Sprite> keep(node);   // alive until it has left its parent too
    effects.eraseObject(node);
    node->removeFromParent();
}
