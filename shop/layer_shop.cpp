/*
 * Runs the pack shop laid over the prop selection. init() builds the background and the scene-file
 * tree, then wires whichever widgets it finds. A pack click goes through buyPropFun(), which asks
 * showNumFull() first, changes the stock through the hub and ends in close(); close() has
 * Scene_Shop read the stock again before this layer goes. The list and the slider drive each
 * other, and m_followingSlider breaks that circle.
 */
#include "shop/layer_shop.hpp"

#include <algorithm>

#include "core/dispatch.hpp"
#include "core/find_node_by_tag.hpp"
#include "core/kinds_of_bell.hpp"
#include "core/load_scene_file.hpp"
#include "core/music_game.hpp"
#include "engine/base/log.hpp"
#include "engine/scene/director.hpp"
#include "engine/scenefile/scene_reader.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/list_view.hpp"
#include "engine/ui/slider.hpp"
#include "host/java_c.hpp"
#include "scenery/background_node.hpp"
#include "screens/language_text.hpp"
#include "shop/layer_buy_station.hpp"
#include "shop/scene_shop.hpp"

namespace {
enum Tag {
    kBackdrop = 139,
    kList = 141,
    kReturnButton = 169,
    kSlider = 523,
    kFirstPackButton = 600,
};

// Every language except Japanese gets the second file.
const char* sceneFile() {
    return Dispatch::createDispatch()->language == kLanguageJapanese ? "shopScene/shop/shopLayer1.csb"
                                                                      : "shopScene/shop/shopLayer3.csb";
}
}  // namespace

Layer_shop* Layer_shop::m_pLayerShop = nullptr;

engine::Ref<Layer_shop> Layer_shop::create() { return engine::makeObject<Layer_shop>(); }

Layer_shop::~Layer_shop() {
    // A newer shop may have taken the pointer over already, and the end of an older one must not
    // clear it.
    if (m_pLayerShop == this) m_pLayerShop = nullptr;
}

bool Layer_shop::init() {
    if (!Layer::init()) return false;
    m_pLayerShop = this;
    sliderArmed = false;
    buildShop();
    wireWidgets();
    Java_C::showBannerBottomAds();
    return true;
}

void Layer_shop::buildShop() {
    // Added before the scene-file tree, so the house background is drawn behind the shop.
    if (engine::Ref<BackgroundNode> background = BackgroundNode::create()) {
        background->addHouseNode();
        addChild(background);
    }

    const char* file = sceneFile();
    engine::Ref<engine::Node> root = loadSceneFile(file);
    rootNode = root.get();
    engine::Ref<engine::Timeline> animation = engine::SceneReader::createTimeline(file);

    engine::Director& director = engine::Director::instance();
    if (engine::Node* backdrop = findNodeByTag(rootNode, kBackdrop)) {
        const engine::Size visible = director.visibleSize();
        backdrop->setPosition(visible.width / 2, visible.height / 2);
        backdrop->setScale(director.winSize().height / 1920);
    }

    addChild(rootNode);
    if (animation) {
        animation->setTimeSpeed(0.5f);
        animation->gotoFrameAndPlay(0, 60, true);
        rootNode->runAction(animation);
    }
}

void Layer_shop::wireWidgets() {
    // Answers null for a missing button after logging it; the callers test for that, and the other
    // widgets still get wired.
    auto button = [this](int tag) {
        auto* found = dynamic_cast<engine::Button*>(findNodeByTag(rootNode, tag));
        if (!found) engine::log::warn("shop", engine::formatText("%s: no button with tag %d", sceneFile(), tag));
        else found->setPressedActionEnabled(true);
        return found;
    };
    for (int slot = 0; slot < 5; ++slot) {
        // Tags 600 to 604 map to slots 0 to 4, and buyPropFun() reverses the sum: tag 602 is slot
        // 2.
        packButtons[slot] = button(kFirstPackButton + slot);
        if (packButtons[slot])
            packButtons[slot]->addClickEventListener([this](engine::Node* sender) { buyPropFun(sender); });
    }
    returnButton = button(kReturnButton);
    if (returnButton) returnButton->addClickEventListener([this](engine::Node*) { returnFun(); });

    packList = dynamic_cast<engine::ListView*>(findNodeByTag(rootNode, kList));
    if (packList)
        packList->addEventListener([this](engine::Node* sender, int eventType) { listViewFun(sender, eventType); });
    scrollSlider = dynamic_cast<engine::Slider*>(findNodeByTag(rootNode, kSlider));
    if (scrollSlider)
        scrollSlider->addEventListener([this](engine::Node* sender, int eventType) { sliderFun(sender, eventType); });
}

void Layer_shop::buyPropFun(engine::Node* sender) {
    // A null sender gives -1, which the range check below rejects together with foreign tags.
    const int slot = sender ? sender->tag() - kFirstPackButton : -1;
    if (slot < 0 || slot >= 5) return;
    // Comes before the sound and the stock change, so a refused pack alters nothing and the shop
    // stays open under the notice.
    if (showNumFull(slot)) return;
    Dispatch* hub = Dispatch::createDispatch();
    hub->musicGame->playButtonSound();
    // The slot is turned into its kind by the same table that Scene_Shop uses when it spends a
    // prop.
    hub->modifyGameShopProp(kPackSize, kPropSlotKinds[slot]);
    close();
}

bool Layer_shop::showNumFull(int slot) {
    if (slot < 0 || slot >= 5) return false;
    int* stock = Dispatch::createDispatch()->getGameShopProp();
    // The limit itself still passes: a stock of 990 takes a pack and reaches 1000, while 991 is
    // refused.
    const bool full = stock[slot] > kStockLimit;
    // The array belongs to the caller. It is freed as soon as the one comparison is done, ahead of
    // both returns.
    delete[] stock;
    if (!full) return false;
    if (engine::Ref<Layer_BuyStation> notice = Layer_BuyStation::create()) {
        addChild(notice);
        notice->setStation(1);
    }
    // The pack is refused even if the notice could not be created.
    return true;
}

void Layer_shop::returnFun() {
    Dispatch::createDispatch()->musicGame->playButtonSound();
    close();
}

void Layer_shop::close() {
    // Runs after any purchase has been booked, so the digits show the new stock. The pointer is
    // null when no selection screen exists.
    if (Scene_Shop::m_pSceneShop) Scene_Shop::m_pSceneShop->showPropNum();
    // Removed with clean-up: the timeline and the widgets' motion stop with it. The pool
    // keeps this layer alive until the end of the frame, so the click handler may return.
    removeFromParent();
}

void Layer_shop::listViewFun(engine::Node* /*sender*/, int eventType) {
    if (eventType != engine::ScrollView::Scrolling || !packList) return;
    // Tested ahead of m_followingSlider, so a first scroll event caused by the slider counts as
    // the arming one too.
    if (!sliderArmed) {
        sliderArmed = true;
        return;
    }
    if (m_followingSlider || !scrollSlider) return;
    // d is the distance the list can travel. Its inner container sits at y = -d at the top and 0
    // at the bottom. With 1500 of content in a window of 900, d is 600, so y = -600 gives 0
    // percent and y = -150 gives 75. A bounce to y = 30 would give 105 and is cut to 100.
    const float d = packList->innerContainerSize().height - packList->contentSize().height;
    if (d <= 0) return;   // nothing to scroll: the slider stays where it is
    const float y = packList->innerContainer()->positionY();
    // Clamped before the cast: a bounce may carry the list past either end.
    scrollSlider->setPercent(static_cast<int>(std::clamp((y + d) / d * 100, 0.0f, 100.0f)));
}

void Layer_shop::sliderFun(engine::Node* /*sender*/, int eventType) {
    if (eventType != engine::Slider::PercentChanged || !packList || !scrollSlider) return;
    // Raised only around the jump, so just the scroll events sent during that call are ignored;
    // later drags of the list move the slider again.
    m_followingSlider = true;
    packList->jumpToPercentVertical(static_cast<float>(scrollSlider->percent()));
    m_followingSlider = false;
}
