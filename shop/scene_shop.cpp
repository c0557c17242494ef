/*
 * Lets the player pick at most one prop for the next run and starts it. init() clears the choice,
 * builds and wires the screen, then showPropNum() copies the stock into propStock and onto the
 * digits. A prop click goes from choosePropFun() to propDispatch(), which switches the choice on
 * or off, or opens Layer_shop when that prop has run out. The shop calls showPropNum() through
 * m_pSceneShop when it closes. startGameFun() spends the chosen prop and replaces the scene.
 */
#include "shop/scene_shop.hpp"

#include <string>

#include "core/dispatch.hpp"
#include "core/find_node_by_tag.hpp"
#include "core/kinds_of_bell.hpp"
#include "core/load_scene_file.hpp"
#include "core/music_game.hpp"
#include "engine/base/log.hpp"
#include "engine/scene/director.hpp"
#include "engine/scenefile/scene_reader.hpp"
#include "engine/sprites/sprite_frame_cache.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/page_view.hpp"
#include "engine/ui/text_atlas.hpp"
#include "game/scene_game.hpp"
#include "host/java_c.hpp"
#include "scenery/background_node.hpp"
#include "screens/language_text.hpp"
#include "shop/layer_shop.hpp"

namespace {
const char* const kSceneFile = "shopScene/propUse/propUseLayer.csb";
const char* const kDigitSheet = "shopScene/propUse/propNum.plist";

enum Tag {
    kBackdrop = 77,
    kShopButton = 78,
    kStartButton = 79,
    kPages = 80,
    kFirstPropButton = 210,
    kFirstMark = 220,
    kPageLeft = 1000,
    kPageRight = 1001,
    kFirstStockDigits = 5000,
};

/// The slot of a tag in a run of five tags from first, or -1.
int slotOf(const engine::Node* sender, int first) {
    // With first = 210, tag 212 gives slot 2, while tag 215 gives 5 and so -1. A null sender ends
    // as -1 as well.
    const int slot = sender ? sender->tag() - first : -1;
    return slot >= 0 && slot < 5 ? slot : -1;
}
}  // namespace

Scene_Shop* Scene_Shop::m_pSceneShop = nullptr;

engine::Ref<engine::Scene> Scene_Shop::createScene() {
    engine::Ref<engine::Scene> scene = engine::Scene::create();
    // If the layer cannot be made, the caller still gets a scene, only an empty one.
    if (engine::Ref<Scene_Shop> layer = create()) scene->addChild(layer);
    return scene;
}

engine::Ref<Scene_Shop> Scene_Shop::create() { return engine::makeObject<Scene_Shop>(); }

Scene_Shop::~Scene_Shop() {
    // Clears the pointer only if it still names this layer; a newer selection screen may have
    // replaced it.
    if (m_pSceneShop == this) m_pSceneShop = nullptr;
}

bool Scene_Shop::init() {
    if (!Layer::init()) return false;
    // Layer_shop::close() reaches this screen through the pointer to have the stock digits
    // refreshed.
    m_pSceneShop = this;
    propChosen = false;
    chosenSlot = kNoSlot;
    selectedSlot = kNoSlot;
    Dispatch::createDispatch()->currentScreen = 3;
    engine::SpriteFrameCache::instance().addSpriteFramesWithFile(kDigitSheet);

    buildScreen();
    wireButtons();

    // This and showPropNum() search the tree under rootNode, so both must come after
    // buildScreen().
    setLanguageText();
    showPropNum();
    Java_C::showBannerTopAds();
    Java_C::showBannerBottomAds();
    return true;
}

void Scene_Shop::buildScreen() {
    // Goes in first so that it lies behind the selection panel.
    if (engine::Ref<BackgroundNode> background = BackgroundNode::create()) {
        background->addHouseNode();
        addChild(background);
    }

    engine::Ref<engine::Node> root = loadSceneFile(kSceneFile);
    rootNode = root.get();
    addChild(rootNode);

    engine::Director& director = engine::Director::instance();
    if (engine::Node* backdrop = findNodeByTag(rootNode, kBackdrop)) {
        const engine::Size visible = director.visibleSize();
        backdrop->setPosition(visible.width / 2, visible.height / 2);
        backdrop->setScale(director.winSize().height / 1920);
    }

    if (engine::Ref<engine::Timeline> animation = engine::SceneReader::createTimeline(kSceneFile)) {
        animation->setTimeSpeed(0.5f);
        animation->gotoFrameAndPlay(0, 60, true);
        rootNode->runAction(animation);
    }
}

void Scene_Shop::wireButtons() {
    // The member pointer is captured by value, because clicks arrive long after this function has
    // returned. A missing button is logged and the rest are still wired.
    auto wire = [this](int tag, void (Scene_Shop::*handler)(engine::Node*)) -> engine::Button* {
        auto* button = dynamic_cast<engine::Button*>(findNodeByTag(rootNode, tag));
        if (!button) {
            engine::log::warn("shop", engine::formatText("%s: no button with tag %d", kSceneFile, tag));
            return nullptr;
        }
        button->setPressedActionEnabled(true);
        button->addClickEventListener([this, handler](engine::Node* sender) { (this->*handler)(sender); });
        return button;
    };

    wire(kStartButton, &Scene_Shop::startGameFun);
    for (int slot = 0; slot < 5; ++slot) {
        // Button and mark share the slot number: slot 3 is button 213 with mark 223. The marks
        // start hidden, as nothing is chosen yet.
        propButtons[slot] = wire(kFirstPropButton + slot, &Scene_Shop::choosePropFun);
        chooseMarks[slot] = findNodeByTag(rootNode, kFirstMark + slot);
        if (chooseMarks[slot]) chooseMarks[slot]->setVisible(false);
    }
    wire(kPageLeft, &Scene_Shop::movePropFun);
    wire(kPageRight, &Scene_Shop::movePropFun);
    // Null if the node is missing or of another type; the arrows then only play their sound.
    pageView = dynamic_cast<engine::PageView*>(findNodeByTag(rootNode, kPages));
    wire(kShopButton, &Scene_Shop::gotoShopFun);
}

void Scene_Shop::startGameFun(engine::Node* /*sender*/) {
    // A second click before the scene changes would otherwise spend another prop and replace the
    // scene again.
    if (m_runStarted) return;
    m_runStarted = true;
    Java_C::closeBannerBottomAds();
    Java_C::closeBannerTopAds();
    Dispatch* hub = Dispatch::createDispatch();
    hub->musicGame->playButtonSound();

    // Without a choice selectedSlot is not a valid slot, so no stock is spent and propKind becomes
    // 0.
    if (selectedSlot >= 0 && selectedSlot < 5) {
        const KindsOfBell kind = kPropSlotKinds[selectedSlot];
        hub->propKind = static_cast<std::int32_t>(kind);
        // One prop is used up at the start of the run, whatever happens in it.
        hub->modifyGameShopProp(-1, kind);
    } else {
        hub->propKind = 0;
    }

    engine::Director::instance().replaceScene(Scene_Game::createScene());
}

void Scene_Shop::choosePropFun(engine::Node* sender) {
    const int slot = slotOf(sender, kFirstPropButton);
    if (slot < 0) return;
    // A prop the player has none of opens the shop; the choice held so far, and its
    // mark, stay as they were.
    if (propStock[slot] <= 0) {
        // The sound belongs to opening the shop; picking or dropping a prop the player owns plays
        // none here.
        Dispatch::createDispatch()->musicGame->playButtonSound();
        if (engine::Ref<Layer_shop> shop = Layer_shop::create()) addChild(shop);
        return;
    }
    // All marks go off first, so at most one is left showing. With slot 1 chosen, a click on slot
    // 3 moves the mark to 3, and another click on 3 leaves none.
    for (engine::Node* mark : chooseMarks)
        if (mark) mark->setVisible(false);
    propDispatch(slot);
}

bool Scene_Shop::propDispatch(int slot) {
    if (slot < 0 || slot >= 5) return false;
    // Both tests are needed: chosenSlot keeps its old value after a prop is dropped, and only
    // propChosen tells whether it still counts. Without the flag a third click on the same prop
    // would drop it again instead of choosing it.
    if (propChosen && chosenSlot == slot) {
        if (chooseMarks[slot]) chooseMarks[slot]->setVisible(false);
        selectedSlot = kNoSlot;
        propChosen = false;
        return false;
    }
    if (chooseMarks[slot]) chooseMarks[slot]->setVisible(true);
    // selectedSlot is what startGameFun() reads; propChosen and chosenSlot serve the test for a
    // repeated click.
    selectedSlot = slot;
    propChosen = true;
    // The range check above keeps the slot within 0 to 4, so the narrow type holds it.
    chosenSlot = static_cast<std::int8_t>(slot);
    return true;
}

void Scene_Shop::movePropFun(engine::Node* sender) {
    Dispatch::createDispatch()->musicGame->playButtonSound();
    if (!pageView || !sender) return;
    // The targets are fixed pages, not steps, so repeated clicks on one arrow stay on the same
    // page.
    if (sender->tag() == kPageRight) pageView->scrollToPage(1);
    else if (sender->tag() == kPageLeft) pageView->scrollToPage(0);
}

void Scene_Shop::gotoShopFun(engine::Node* /*sender*/) {
    Dispatch::createDispatch()->musicGame->playButtonSound();
    if (engine::Ref<Layer_shop> shop = Layer_shop::create()) addChild(shop);
}

void Scene_Shop::showPropNum() {
    int* stock = Dispatch::createDispatch()->getGameShopProp();
    for (int slot = 0; slot < 5; ++slot) {
        // The copy is kept even if the digits node is missing, because choosePropFun() decides by
        // it whether the player owns the prop.
        propStock[slot] = stock[slot];
        if (auto* digits = dynamic_cast<engine::TextAtlas*>(findNodeByTag(rootNode, kFirstStockDigits + slot)))
            digits->setString(std::to_string(propStock[slot]));
    }
    // The hub hands over an array that this method must free once all five values are copied.
    delete[] stock;
}

void Scene_Shop::setLanguageText() {
    // Each pair names a picture file and the tag of the node it belongs to.
    applyEnglishPictures(rootNode, "text/English/shopScene/propUse/",
                         {{"propText.png", 2000},
                          {"shopText.png", 2001},
                          {"explainText01.png", 2002},
                          {"explainText02.png", 2003},
                          {"startText.png", 2004}});
}
