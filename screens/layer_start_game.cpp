/*
 * Builds the start menu from two scene files and routes its button clicks. init() scales
 * everything against a design height of 1920, starts the animations, sets the banners, applies the
 * language pictures and seeds the random numbers. Afterwards control passes through buttonFun(),
 * which plays the click sound and branches on the tag of the clicked button. Raw pointers to the
 * two loaded trees are kept for the language step; the trees belong to this layer once added.
 */
#include "screens/layer_start_game.hpp"

#include <cstdlib>

#include "core/dispatch.hpp"
#include "core/find_node_by_tag.hpp"
#include "core/load_scene_file.hpp"
#include "core/music_game.hpp"
#include "engine/actions/interval_actions.hpp"
#include "engine/base/clock.hpp"
#include "engine/scene/director.hpp"
#include "engine/scenefile/scene_reader.hpp"
#include "engine/ui/button.hpp"
#include "host/java_c.hpp"
#include "screens/language_text.hpp"
#include "screens/layer_help.hpp"
#include "shop/scene_shop.hpp"

namespace {
// The four values must stay consecutive and match the scene file, because init() finds the buttons
// as kStart + i.
enum ButtonTag { kStart = 100, kRank = 101, kHelp = 102, kMoreGame = 103 };
}

engine::Ref<Layer_StartGame> Layer_StartGame::create() { return engine::makeObject<Layer_StartGame>(); }

bool Layer_StartGame::init() {
    if (!Layer::init()) return false;
    engine::Director& director = engine::Director::instance();
    // One factor for all screens: a window 1280 high gives 0.667, so a button placed at y 960
    // moves to 640.
    const float heightScale = director.winSize().height / 1920;
    const engine::Size visible = director.visibleSize();

    engine::Ref<engine::Node> logo = loadSceneFile("startScene/logoNode.csb");
    logoNode = logo.get();
    logoNode->setScale(heightScale);
    logoNode->setPosition(visible.width * 0.5f, visible.height * 0.8f);
    addChild(logoNode);
    // Without a timeline the logo just stands still; with one, frames 0 to 50 loop.
    if (engine::Ref<engine::Timeline> animation = engine::SceneReader::createTimeline("startScene/logoNode.csb")) {
        animation->gotoFrameAndPlay(0, 50, true);
        logoNode->runAction(animation);
    }

    engine::Ref<engine::Node> buttons = loadSceneFile("startScene/buttonNode.csb");
    buttonNode = buttons.get();
    addChild(buttonNode);
    for (int i = 0; i < 4; ++i) {
        auto* button = dynamic_cast<engine::Button*>(findNodeByTag(buttonNode, kStart + i));
        // A missing tag, or a node of another type, skips that button only.
        if (!button) continue;
        button->setScale(heightScale);
        button->setPositionY(button->positionY() * heightScale);
        button->setPressedActionEnabled(true);
        button->addClickEventListener([this](engine::Node* sender) { buttonFun(sender); });
        // Has to follow setScale(), since the pulse takes the button's current scale as its base.
        buttonActionFun(button);
    }

    Java_C::closeBannerTopAds();
    Java_C::showBannerBottomAds();
    setLanguageText();
    // Whole seconds are the seed, so two menus built within the same second start the same random
    // sequence.
    srand48(getCycleCount());
    return true;
}

void Layer_StartGame::buttonFun(engine::Node* sender) {
    Dispatch::createDispatch()->musicGame->playButtonSound();
    // A null sender becomes -1, which matches no case: the sound has played but nothing else
    // happens.
    switch (sender ? sender->tag() : -1) {
        case kStart: engine::Director::instance().replaceScene(Scene_Shop::createScene()); break;
        case kRank: rank(); break;
        // Help is pushed and leaves this menu on the stack to return to, whereas the start button
        // replaces the scene.
        case kHelp: Layer_Help::setLastLayer(1); engine::Director::instance().pushScene(Layer_Help::createScene().get()); break;
        case kMoreGame: moreGame(); break;
        default: break;
    }
}

void Layer_StartGame::buttonActionFun(engine::Node* button) {
    const float sx = button->scaleX();
    const float sy = button->scaleY();
    // From scale 1 the button starts at (1, 1.05), then swings between (1.05, 1) and (0.95, 1.1),
    // one second each way. The targets are absolute, so repeating never makes the size drift.
    button->setScale(sx, sy + 0.05f);
    // Both targets come from the scale the button had before the pulse began.
    engine::Ref<engine::ScaleTo> wide = engine::ScaleTo::create(1.0f, sx + 0.05f, sy);
    engine::Ref<engine::ScaleTo> tall = engine::ScaleTo::create(1.0f, sx - 0.05f, sy + 0.1f);
    button->runAction(engine::RepeatForever::create(engine::Sequence::create(wide, tall)));
}

void Layer_StartGame::rank() {
    if (Java_C::getGooglePlay()) Java_C::showRank();
}

void Layer_StartGame::moreGame() { Java_C::openMoreGame(); }

int Layer_StartGame::getCycleCount() { return static_cast<int>(engine::Clock::nowTime()); }

void Layer_StartGame::setLanguageText() {
    const char* prefix = "text/English/startScene/";
    applyEnglishPictures(logoNode, prefix, {{"logoText.png", 1077}});
    applyEnglishPictures(buttonNode, prefix,
                         {{"startText.png", 200}, {"rankText.png", 201}, {"helpText.png", 202}, {"moreGameText.png", 203}});
}
