/*
 * Lays out the help scene in init and then keeps two tabs and a page view in step. A tab press
 * sets both tabs and asks the page view to scroll; page-view events read the current page back and
 * set the tabs again through the same showTabOf. The opener leaves its code in the static
 * lastLayer before the scene is pushed, and returnStartLayer reads it after popping to settle the
 * banners.
 */
#include "screens/layer_help.hpp"

#include "core/dispatch.hpp"
#include "core/find_node_by_tag.hpp"
#include "core/load_scene_file.hpp"
#include "core/music_game.hpp"
#include "engine/base/log.hpp"
#include "engine/scene/director.hpp"
#include "engine/scenefile/scene_reader.hpp"
#include "host/java_c.hpp"
#include "scenery/background_node.hpp"
#include "screens/language_text.hpp"
#include "screens/screen_button.hpp"

namespace {
const char* const kSceneFile = "helpScene/helpLayer.csb";

enum Tag { kBackButton = 43, kFirstTab = 44, kSecondTab = 46, kPanel = 1423, kPages = 26 };

constexpr int kScreenHelp = 2;
constexpr int kFromStartMenu = 1;
}  // namespace

// Static because it is set before the layer exists. It keeps its value between visits, so an
// opener that sets nothing inherits the previous code.
int Layer_Help::lastLayer = 0;

engine::Ref<engine::Scene> Layer_Help::createScene() {
    engine::Ref<engine::Scene> scene = engine::Scene::create();
    if (engine::Ref<Layer_Help> layer = create()) scene->addChild(layer);
    return scene;
}

engine::Ref<Layer_Help> Layer_Help::create() { return engine::makeObject<Layer_Help>(); }

void Layer_Help::setLastLayer(int layer) { lastLayer = layer; }

bool Layer_Help::init() {
    if (!Layer::init()) return false;
    Dispatch::createDispatch()->currentScreen = kScreenHelp;

    engine::Ref<engine::Node> root = loadSceneFile(kSceneFile);
    rootNode = root.get();
    // z-order 10 keeps the page above the background, which is added later at 0.
    addChild(rootNode, 10);
    engine::Ref<BackgroundNode> background = BackgroundNode::create();
    if (background) {
        background->addHouseNode();
        addChild(background.get(), 0);
    }
    if (engine::Ref<engine::Timeline> loop = engine::SceneReader::createTimeline(kSceneFile)) {
        loop->setTimeSpeed(0.5f);
        loop->gotoFrameAndPlay(0, 60, true);
        rootNode->runAction(loop);
    }

    engine::Director& director = engine::Director::instance();
    const float heightScale = director.winSize().height / 1920;
    const engine::Size visible = director.visibleSize();
    if (engine::Button* back =
            wireScreenButton(rootNode, kBackButton, kSceneFile, [this](engine::Node* s) { returnStartLayer(s); }))
        back->setPositionY(back->positionY() * heightScale);
    // The cast gives null for a missing node and for one of another type alike; later uses test
    // for that, so the screen still opens without its tabs.
    firstPageButton = dynamic_cast<engine::Button*>(findNodeByTag(rootNode, kFirstTab));
    secondPageButton = dynamic_cast<engine::Button*>(findNodeByTag(rootNode, kSecondTab));
    if (firstPageButton) firstPageButton->addClickEventListener([this](engine::Node* s) { seeFristHelp(s); });
    if (secondPageButton) secondPageButton->addClickEventListener([this](engine::Node* s) { seeSecondHelp(s); });
    if (!firstPageButton || !secondPageButton)
        engine::log::warn("help", engine::formatText("%s: a page tab (%d, %d) is missing", kSceneFile,
                                                     int(kFirstTab), int(kSecondTab)));
    // Matches page 0 at the start, without waiting for a page-view event.
    if (firstPageButton) firstPageButton->setBright(false);

    if (engine::Node* panel = findNodeByTag(rootNode, kPanel)) panel->setPosition(visible.width / 2, visible.height / 2);
    pageView = dynamic_cast<engine::PageView*>(findNodeByTag(rootNode, kPages));
    if (pageView) {
        pageView->setScale(heightScale);
        // In a window 960 high the factor is 0.5: a view at y 800 moves to 400 at half size.
        pageView->setPositionY(pageView->positionY() * heightScale);
        pageView->addEventListener([this](engine::Node* s, int event) { scrollViewFuns(s, event); });
    } else {
        engine::log::warn("help", engine::formatText("%s: no page view with tag %d", kSceneFile, int(kPages)));
    }

    setLanguageText();
    Java_C::closeBannerBottomAds();
    Java_C::closeBannerTopAds();
    return true;
}

void Layer_Help::returnStartLayer(engine::Node* /*sender*/) {
    Dispatch::createDispatch()->musicGame->playButtonSound();
    engine::Director::instance().popScene();
    // init closed both banners. The bottom one is asked for again whoever opened the help, while
    // code 5 leaves the top one alone here.
    if (lastLayer == kFromStartMenu) Java_C::closeBannerTopAds();
    Java_C::showBannerBottomAds();
}

void Layer_Help::seeFristHelp(engine::Node* /*sender*/) {
    Dispatch::createDispatch()->musicGame->playButtonSound();
    // Set before the scroll is requested, so the press shows on the tabs without waiting for a
    // page event.
    showTabOf(0);
    if (pageView) pageView->scrollToPage(0);
}

void Layer_Help::seeSecondHelp(engine::Node* /*sender*/) {
    Dispatch::createDispatch()->musicGame->playButtonSound();
    showTabOf(1);
    if (pageView) pageView->scrollToPage(1);
}

void Layer_Help::scrollViewFuns(engine::Node* /*sender*/, int /*eventType*/) {
    // The event type does not matter: the page is read afresh, and a repeated event just sets the
    // same state again.
    if (pageView) showTabOf(pageView->currentPageIndex());
}

void Layer_Help::showTabOf(int page) {
    // An index such as -1 or 2 would otherwise brighten both tabs, as neither test below would
    // match.
    if (page != 0 && page != 1) return;
    if (firstPageButton) firstPageButton->setBright(page != 0);
    if (secondPageButton) secondPageButton->setBright(page != 1);
}

void Layer_Help::setLanguageText() {
    applyEnglishPictures(rootNode, "text/English/helpScnen/",
                         {{"uiHelpText.png", 1000},
                          {"helpGoldText.png", 233},
                          {"helpRedText.png", 234},
                          {"helpPinkText.png", 235},
                          {"helpWriteText.png", 1004},
                          {"helpBlackText.png", 237},
                          {"helpBirdText.png", 238},
                          {"pointText.png", 2000},
                          {"pointText.png", 2001},
                          {"pointText.png", 2002},
                          {"pointText.png", 2003},
                          {"pointText.png", 2004},
                          {"pointText.png", 2005}});
}
