/*
 * Loads the still background scene and, on request, hangs the house under it.
 */
#include "scenery/background_node.hpp"

#include "core/load_scene_file.hpp"
#include "engine/scenefile/scene_reader.hpp"
#include "screens/language_text.hpp"

engine::Ref<BackgroundNode> BackgroundNode::create() { return engine::makeObject<BackgroundNode>(); }

bool BackgroundNode::init() {
    if (!Node::init()) return false;
    engine::Ref<engine::Node> scene = loadSceneFile("background/background.csb");
    scene->setAnchorPoint(engine::Vec2(0, 0));
    addChild(scene);
    sceneNode = scene.get();
    return true;
}

void BackgroundNode::addHouseNode() {
    engine::Ref<engine::Node> house = engine::SceneReader::createNode("background/houseNode.csb");
    // A house that fails to load is left out and the background stays usable.
    if (house) {
        house->setTag(1234);
        sceneNode->addChild(house);
    }
    // Comes after the house is added, because the name plate is looked up from sceneNode down.
    setLanguageText();
}

void BackgroundNode::setLanguageText() {
    applyEnglishPictures(sceneNode, "text/English/gameScene/", {{"houseText.png", 100}});
}
