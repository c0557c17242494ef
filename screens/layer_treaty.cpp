/*
 * Shows the terms panel in the file for the current language and waits for one of two buttons.
 * init() loads the tree, centres and scales the panel, starts its loop, wires the buttons and
 * lastly adds a listener that holds back other touches. Opening the terms leaves the panel up;
 * agreeing stores the fact through the hub's game data and removes this layer, its listener
 * included.
 */
#include "screens/layer_treaty.hpp"

#include "core/data_game.hpp"
#include "core/dispatch.hpp"
#include "core/find_node_by_tag.hpp"
#include "core/load_scene_file.hpp"
#include "engine/input/touch.hpp"
#include "engine/scene/director.hpp"
#include "engine/scenefile/scene_reader.hpp"
#include "engine/ui/button.hpp"
#include "host/host_settings.hpp"
#include "host/java_c.hpp"
#include "screens/language_text.hpp"

engine::Ref<Layer_Treaty> Layer_Treaty::create() { return engine::makeObject<Layer_Treaty>(); }

bool Layer_Treaty::init() {
    if (!Layer::init()) return false;
    // The tree and its timeline must come from the same file, so the name is picked once and used
    // for both.
    const char* file = Dispatch::createDispatch()->language == kLanguageJapanese ? "startScene/treatyLayer1.csb"
                                                                                 : "startScene/treatyLayer2.csb";
    engine::Ref<engine::Node> node = loadSceneFile(file);
    treatyNode = node.get();
    engine::Ref<engine::Timeline> animation = engine::SceneReader::createTimeline(file);

    engine::Director& director = engine::Director::instance();
    if (engine::Node* panel = findNodeByTag(treatyNode, 32)) {
        // Only the node tagged 32 is fitted to the window, not the whole tree: a height of 1440
        // gives a scale of 0.75.
        panel->setScale(director.winSize().height / 1920);
        engine::Size visible = director.visibleSize();
        panel->setPosition(visible.width / 2, visible.height / 2);
    }
    addChild(treatyNode);
    if (animation) {
        // At half speed the loop over frames 0 to 60 takes twice its authored time.
        animation->setTimeSpeed(0.5f);
        animation->gotoFrameAndPlay(0, 60, true);
        treatyNode->runAction(animation);
    }
    if (auto* open = dynamic_cast<engine::Button*>(findNodeByTag(treatyNode, 37))) {
        open->setPressedActionEnabled(true);
        open->addClickEventListener([this](engine::Node* sender) { openWeb(sender); });
    }
    if (auto* agree = dynamic_cast<engine::Button*>(findNodeByTag(treatyNode, 40))) {
        agree->setPressedActionEnabled(true);
        agree->addClickEventListener([this](engine::Node* sender) { agreeFun(sender); });
    }

    // The panel's own buttons sit above this layer and are asked first; every other
    // touch stops here, so the menu beneath cannot be used before agreeing.
    engine::Ref<engine::TouchListener> blocker = engine::TouchListener::create();
    blocker->swallowTouches = true;
    // Answering true claims the touch, and swallowTouches then keeps it from going further; the
    // block needs both.
    blocker->onTouchBegan = [](const engine::Touch&) { return true; };
    addTouchListener(blocker);
    return true;
}

void Layer_Treaty::openWeb(engine::Node* /*sender*/) { Java_C::openUrl(hostSettings().termsUrl); }

void Layer_Treaty::agreeFun(engine::Node* /*sender*/) {
    Dispatch::createDispatch()->dataGame->setPlayGameCount();
    // Stays the last step, because the layer leaves the tree here and nothing should use it
    // afterwards.
    removeFromParent();
}
