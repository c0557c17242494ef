/*
 * Builds the notice panel, fills in its message and takes it down again. The caller creates the
 * layer, adds it and then calls setStation(), which also applies the language pictures; init()
 * alone does not. rootNode is the shared state: the OK handler sets it to null, and the other
 * methods check it before touching the panel.
 */
#include "shop/layer_buy_station.hpp"

#include "core/dispatch.hpp"
#include "core/find_node_by_tag.hpp"
#include "core/load_scene_file.hpp"
#include "core/music_game.hpp"
#include "core/set_text_picture.hpp"
#include "engine/base/log.hpp"
#include "engine/scene/director.hpp"
#include "engine/scenefile/scene_reader.hpp"
#include "engine/ui/button.hpp"
#include "screens/language_text.hpp"

namespace {
const char* const kSceneFile = "shopScene/shop/noticeLayer.csb";

enum Tag { kBackdrop = 748, kOkButton = 752, kTitle = 2000, kMessage = 2001, kOkText = 2002 };
}  // namespace

// The tags are not used here; the work is in init().
engine::Ref<Layer_BuyStation> Layer_BuyStation::create() { return engine::makeObject<Layer_BuyStation>(); }

bool Layer_BuyStation::init() {
    if (!Layer::init()) return false;
    station = 0;

    engine::Ref<engine::Node> root = loadSceneFile(kSceneFile);
    rootNode = root.get();
    addChild(rootNode);

    if (engine::Ref<engine::Timeline> animation = engine::SceneReader::createTimeline(kSceneFile)) {
        animation->setTimeSpeed(0.5f);
        // Loops over frames 0 to 60, at half speed.
        animation->gotoFrameAndPlay(0, 60, true);
        rootNode->runAction(animation);
    }

    engine::Director& director = engine::Director::instance();
    if (engine::Node* backdrop = findNodeByTag(rootNode, kBackdrop)) {
        const engine::Size visible = director.visibleSize();
        backdrop->setPosition(visible.width / 2, visible.height / 2);
        // Scales against the design height of 1920, so a window 960 high halves the backdrop.
        backdrop->setScale(director.winSize().height / 1920);
    }

    if (auto* ok = dynamic_cast<engine::Button*>(findNodeByTag(rootNode, kOkButton))) {
        ok->setPressedActionEnabled(true);
        ok->addClickEventListener([this](engine::Node* sender) { returnBuylayer(sender); });
    } else {
        engine::log::warn("shop", engine::formatText("%s: no button with tag %d", kSceneFile, int(kOkButton)));
    }
    return true;
}

void Layer_BuyStation::setStation(int newStation) {
    station = newStation;
    // Any other number is stored but leaves the message picture as the scene file has it.
    if (station == kStockFull && rootNode) {
        setTextPicture(rootNode, kMessage,
                       isEnglishText() ? "text/English/shopScene/shop/numThan999.png"
                                       : "text/Japanese/shopScene/shop/numThan999.png");
    }
    // Runs for every station, since the title and OK pictures do not depend on the message.
    setLanguageText();
}

void Layer_BuyStation::setLanguageText() {
    if (!rootNode) return;
    applyEnglishPictures(rootNode, "text/English/shopScene/shop/", {{"uiTatil.png", kTitle}, {"okText.png", kOkText}});
}

void Layer_BuyStation::returnBuylayer(engine::Node* /*sender*/) {
    // A further call finds no panel and only plays the sound, so the tree is removed once.
    if (rootNode) {
        rootNode->removeFromParent();
        // Cleared at once, because the parent held the tree and the pointer may dangle after the
        // removal.
        rootNode = nullptr;
    }
    Dispatch::createDispatch()->musicGame->playButtonSound();
}
