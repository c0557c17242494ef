/*
 * Both init functions run the base init and then take their content size from the director's
 * window, so that size must be set before either of them runs.
 */
#include "engine/scene/scene.hpp"

#include "engine/scene/director.hpp"

namespace engine {

Ref<Scene> Scene::create() { return makeObject<Scene>(); }

bool Scene::init() {
    if (!Node::init()) return false;
    setContentSize(Director::instance().winSize());
    return true;
}

std::string Scene::mainLayerName() const {
    return children().empty() ? typeName() : children().front()->typeName();
}

Ref<Layer> Layer::create() { return makeObject<Layer>(); }

bool Layer::init() {
    if (!Node::init()) return false;
    setContentSize(Director::instance().winSize());
    return true;
}

}  // namespace engine
