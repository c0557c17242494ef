/*
 * Shows the pause menu over a picture of the game and controls how it is left. init sets
 * gamePaused, nests the button file inside the panel and wires the buttons; createScene then hangs
 * the snapshot behind them. Continue plays a closing animation whose last frame calls
 * goToGamelayerFun, which pops back to the run. Play again and exit build a new scene and go
 * through leaveFor, which drops the run. These ways out clear gamePaused, while help is pushed on
 * top and leaves it set.
 */
#include "screens/layer_paush.hpp"

#include "app/scene_start.hpp"
#include "core/dispatch.hpp"
#include "core/find_node_by_tag.hpp"
#include "core/load_scene_file.hpp"
#include "core/music_game.hpp"
#include "engine/actions/interval_actions.hpp"
#include "engine/audio/audio_engine.hpp"
#include "engine/base/log.hpp"
#include "engine/scene/director.hpp"
#include "engine/scenefile/scene_reader.hpp"
#include "game/scene_game.hpp"
#include "host/java_c.hpp"
#include "screens/language_text.hpp"
#include "screens/layer_help.hpp"
#include "screens/screen_button.hpp"

namespace {
const char* const kPanelFile = "pauseLayer/pauseLayer.csb";
const char* const kButtonFile = "pauseLayer/dyButton.csb";

enum Tag {
    kPanel = 257,
    kExitButton = 282,
    kSoundButton = 264,
    kSoundOffMark = 273,
    kHelpButton = 274,
    kContinueButton = 269,
    kAgainButton = 280,
};

constexpr int kScreenPause = 5;
constexpr int kPanelZ = 10;
constexpr int kClosingActionTag = 5080;

}  // namespace

// A layer that fails to build gives an empty scene, and a missing snapshot gives the menu alone,
// so the caller can push the result either way.
engine::Ref<engine::Scene> Layer_Paush::createScene(engine::RenderTexture* snapshot) {
    engine::Ref<engine::Scene> scene = engine::Scene::create();
    engine::Ref<Layer_Paush> layer = create();
    if (!layer) return scene;
    scene->addChild(layer);
    engine::Sprite* shown = snapshot ? snapshot->sprite() : nullptr;
    if (!shown || !shown->texture()) {
        engine::log::warn("pause", "no snapshot of the game: the menu shows without a backdrop");
        return scene;
    }
    const engine::Size window = engine::Director::instance().winSize();
    // A new sprite on the same texture leaves the snapshot's own sprite untouched. It is added
    // after the panel, so it relies on z-order 0 against kPanelZ to stay behind.
    engine::Ref<engine::Sprite> backdrop = engine::Sprite::createWithTexture(shown->texture());
    backdrop->setAnchorPoint(engine::Vec2(1, 1));
    backdrop->setPosition(window.width, window.height);
    backdrop->setFlippedY(true);   // render textures hold their picture upside down
    layer->addChild(backdrop, 0);
    return scene;
}

engine::Ref<Layer_Paush> Layer_Paush::create() { return engine::makeObject<Layer_Paush>(); }

bool Layer_Paush::init() {
    if (!Layer::init()) return false;
    Java_C::closeBannerTopAds();
    Java_C::showBannerBottomAds();
    Dispatch* hub = Dispatch::createDispatch();
    hub->currentScreen = kScreenPause;
    hub->gamePaused = true;

    engine::Director& director = engine::Director::instance();
    const engine::Size visible = director.visibleSize();
    engine::Ref<engine::Node> panelFile = loadSceneFile(kPanelFile);
    pauseNode = panelFile.get();
    engine::Ref<engine::Node> buttons = loadSceneFile(kButtonFile);
    pauseButtonNode = buttons.get();

    engine::Node* panel = findNodeByTag(pauseNode, kPanel);
    if (!panel) {
        engine::log::warn("pause", engine::formatText("%s: no panel with tag %d", kPanelFile, int(kPanel)));
        // With the root standing in, the scale, the buttons and the drop-in below apply to the
        // whole panel file and the menu still works.
        panel = pauseNode;
    }
    panel->setScale(director.winSize().height / 1920);
    const engine::Size panelSize = panel->contentSize();
    // A child's position is in its parent's own coordinates, so the centre comes from the unscaled
    // size; the buttons then shrink with the panel.
    pauseButtonNode->setPosition(panelSize.width / 2, panelSize.height / 2);
    panel->addChild(pauseButtonNode);
    // Drops in, overshoots a little and settles at the centre.
    const float x = visible.width * 0.5f;
    // The targets are absolute. With a visible height of 1920 the stops are y 864, 960, 921.6 and
    // 960, about 0.83 s in all.
    panel->runAction(engine::Sequence::create(
        engine::MoveTo::create(0.5833333f, engine::Vec2(x, visible.height * 0.45f)),
        engine::MoveTo::create(0.0833333f, engine::Vec2(x, visible.height * 0.5f)),
        engine::MoveTo::create(1.0f / 12, engine::Vec2(x, visible.height * 0.48f)),
        engine::MoveTo::create(1.0f / 12, engine::Vec2(x, visible.height * 0.5f))));

    if (engine::Ref<engine::Timeline> loop = engine::SceneReader::createTimeline(kButtonFile)) {
        loop->setTimeSpeed(0.5f);
        loop->gotoFrameAndPlay(0, 60, true);
        pauseButtonNode->runAction(loop);
    }
    addChild(pauseNode, kPanelZ);

    wireScreenButton(pauseButtonNode, kSoundButton, kButtonFile, [this](engine::Node* s) { setVoice(s); });
    wireScreenButton(pauseButtonNode, kHelpButton, kButtonFile, [this](engine::Node* s) { goToHelpLayer(s); });
    wireScreenButton(pauseButtonNode, kContinueButton, kButtonFile, [this](engine::Node* s) { goToGamelayer(s); });
    wireScreenButton(pauseButtonNode, kAgainButton, kButtonFile, [this](engine::Node* s) { playGameOnceAngin(s); });
    wireScreenButton(pauseNode, kExitButton, kPanelFile, [this](engine::Node* s) { exitGame(s); });

    soundOffMark = dynamic_cast<engine::Sprite*>(findNodeByTag(pauseButtonNode, kSoundOffMark));
    if (soundOffMark) soundOffMark->setVisible(!hub->soundOn);
    else engine::log::warn("pause", engine::formatText("%s: no sprite with tag %d", kButtonFile, int(kSoundOffMark)));

    setLanguageText();
    return true;
}

void Layer_Paush::setVoice(engine::Node* /*sender*/) {
    Dispatch* hub = Dispatch::createDispatch();
    hub->musicGame->playButtonSound();
    engine::AudioEngine& audio = engine::AudioEngine::instance();
    // Kept because soundOn is overwritten before the music call needs the old state. With sound
    // on, the mark appears, soundOn becomes false and the music pauses; the next press undoes the
    // three.
    const bool turningOff = hub->soundOn;
    if (soundOffMark) soundOffMark->setVisible(turningOff);
    hub->soundOn = !turningOff;
    if (turningOff) audio.pauseBackgroundMusic();
    else audio.resumeBackgroundMusic();
}

void Layer_Paush::goToHelpLayer(engine::Node* /*sender*/) {
    // The pause screen's number, 5, doubles as the opener code that the help's back button reads.
    Layer_Help::setLastLayer(kScreenPause);
    Dispatch::createDispatch()->musicGame->playButtonSound();
    engine::Director::instance().pushScene(Layer_Help::createScene());
}

void Layer_Paush::goToGamelayer(engine::Node* /*sender*/) {
    // A second press while the panel closes would return to the game twice.
    if (!pauseNode || pauseNode->getActionByTag(kClosingActionTag)) return;
    Java_C::closeBannerBottomAds();
    if (engine::Ref<engine::Timeline> closing = engine::SceneReader::createTimeline(kPanelFile)) {
        // The tag is what the test at the top looks for, so it must be set before the action runs.
        closing->setTag(kClosingActionTag);
        closing->gotoFrameAndPlay(50, 80, false);
        closing->setLastFrameCallFunc([this] { goToGamelayerFun(); });
        pauseNode->runAction(closing);
    } else {
        // Without its animation the menu would never close: go back at once.
        engine::log::warn("pause", engine::formatText("%s: no timeline; continuing at once", kPanelFile));
        goToGamelayerFun();
    }
    Dispatch::createDispatch()->musicGame->playButtonSound();
}

void Layer_Paush::goToGamelayerFun() {
    Java_C::closeBannerBottomAds();
    Dispatch::createDispatch()->gamePaused = false;
    engine::Director::instance().popScene();
    if (pauseNode) pauseNode->removeFromParent();
    // The buttons and the sound mark sit inside pauseNode, so the three pointers are cleared
    // together. A null pauseNode also makes goToGamelayer ignore a later press.
    pauseNode = nullptr;
    pauseButtonNode = nullptr;
    soundOffMark = nullptr;
}

void Layer_Paush::playGameOnceAngin(engine::Node* /*sender*/) {
    Java_C::closeBannerBottomAds();
    Dispatch* hub = Dispatch::createDispatch();
    // Reset before the new game scene is built, so the run starts from 0. That scene is built
    // while gamePaused is still true, because leaveFor clears it only after its argument is ready.
    hub->propKind = 0;
    hub->musicGame->playButtonSound();
    leaveFor(Scene_Game::createScene());
}

void Layer_Paush::exitGame(engine::Node* /*sender*/) {
    Java_C::closeBannerBottomAds();
    Dispatch* hub = Dispatch::createDispatch();
    hub->musicGame->playButtonSound();
    hub->propKind = 0;
    leaveFor(Scene_Start::createScene());
}

// Taking next by value keeps the new scene alive while the menu is being taken down.
void Layer_Paush::leaveFor(engine::Ref<engine::Scene> next) {
    Dispatch::createDispatch()->gamePaused = false;
    engine::Director& director = engine::Director::instance();
    // The paused run below is over too: take the menu off first so that the replace
    // drops the old game scene instead of leaving it on the stack for good.
    if (director.sceneStackSize() > 1) director.popScene();
    // Leaving the parent may release this layer, so from here on only the parameter and the local
    // director are used.
    removeFromParent();
    director.replaceScene(next.get());
}

void Layer_Paush::setLanguageText() {
    // The search starts at pauseNode, which also holds the button file's pictures once init has
    // attached them; an earlier call would miss those.
    applyEnglishPictures(pauseNode, "text/English/pauseLayer/",
                         {{"helpText.png", 300}, {"continueGameText.png", 301}, {"againText.png", 302}, {"exitText.png", 303}});
}
