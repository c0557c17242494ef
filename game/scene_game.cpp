/*
 * Drives a run from set-up to the game-over hand-off: init builds the layers and schedules
 * gameUpdate, which does each frame's work in a fixed order. Catches are judged before the
 * movement, so a catch that changes moveState already steers the same frame's step. In a jump or
 * fast climb the kitty rises only to 0.45 of the window height; beyond that the bell layer sinks
 * instead, so its y also measures the height climbed. Once the kitty is below y 0, reviveReady
 * picks either a revive or gameOver, which takes lives to -1 and so turns later frames over to
 * starMoveUp.
 */
#include "game/scene_game.hpp"

#include <cmath>

#include "core/dispatch.hpp"
#include "core/find_node_by_tag.hpp"
#include "core/load_scene_file.hpp"
#include "core/music_game.hpp"
#include "engine/actions/instant_actions.hpp"
#include "engine/actions/interval_actions.hpp"
#include "engine/rendertex/render_texture.hpp"
#include "engine/scene/director.hpp"
#include "engine/scenefile/scene_reader.hpp"
#include "engine/ui/button.hpp"
#include "game/data_kitty.hpp"
#include "game/jump_curve.hpp"
#include "game/layer_bell.hpp"
#include "game/layer_kitty.hpp"
#include "game/score_game.hpp"
#include "scenery/background_house.hpp"
#include "screens/language_text.hpp"
#include "screens/layer_game_over.hpp"
#include "screens/layer_paush.hpp"

namespace {
constexpr const char* kLayoutFile = "gameScene/gameLayer.csb";
constexpr const char* kUpdateKey = "gameUpdate";
constexpr float kFrame = 1.0f / 60;
// These must match the tags set in kLayoutFile. init tests each pointer it looks up, so a piece
// that is not found is left out of the run.
enum NodeTag { kHeightLabel = 100, kScoreLabel = 101, kLifeIcon1 = 55, kLifeIcon2 = 56, kPauseButton = 210 };

engine::Size window() { return engine::Director::instance().winSize(); }
}  // namespace

engine::Ref<engine::Scene> Scene_Game::createScene() {
    engine::Ref<engine::Scene> scene = engine::Scene::create();
    if (engine::Ref<Scene_Game> layer = create()) scene->addChild(layer);
    return scene;
}

engine::Ref<Scene_Game> Scene_Game::create() { return engine::makeObject<Scene_Game>(); }

bool Scene_Game::init() {
    if (!Layer::init()) return false;
    Dispatch* hub = Dispatch::createDispatch();
    climbFrame = 0;
    moveState = 0;
    score = 0;
    started = false;
    reviveReady = false;
    height = 0;
    baseY = 0;
    shortFast = false;
    apexReached = false;
    combo = 0;
    // These two live in the shared hub, not in this layer, so a new run has to clear them itself.
    hub->backgroundOffset = 0.0;
    hub->firstCatchDone = false;
    fallFrame = 40;
    // The index is moveState. States 2 and 3 share fastMove and differ elsewhere: 3 runs with
    // shortFast set and makes the catch pass pull bells in.
    moveFunctions[0] = &Scene_Game::normalMove;
    moveFunctions[1] = &Scene_Game::crashMove;
    moveFunctions[2] = &Scene_Game::fastMove;
    moveFunctions[3] = &Scene_Game::fastMove;
    // The order must match the verdict numbers 0 to 4 worked out in kittyCatchBell.
    removeFunctions[0] = &Scene_Game::noRemove;
    removeFunctions[1] = &Scene_Game::noStartGameRemove;
    removeFunctions[2] = &Scene_Game::startGameRemove;
    removeFunctions[3] = &Scene_Game::fastMoveRemove;
    removeFunctions[4] = &Scene_Game::crashRemove;
    endFunctions[0] = &Scene_Game::gameOver;
    endFunctions[1] = &Scene_Game::gameEaster;

    engine::Ref<engine::Node> root = loadSceneFile(kLayoutFile);
    rootNode = root.get();
    // The z-orders stack the run: scenery 10, magnet copies 20, bells and catch effects 30, kitty
    // 40, this root with its labels 50, combo display 60.
    addChild(rootNode, 50);
    if (engine::Ref<engine::Timeline> animation = engine::SceneReader::createTimeline(kLayoutFile)) {
        animation->setTimeSpeed(0.5f);
        animation->gotoFrameAndPlay(0, 60, true);
        rootNode->runAction(animation);
    }

    // The y positions below are scaled from a height of 1920: in a window 1280 high, a label at y
    // 1800 moves to 1200.
    const float heightScale = window().height / 1920;
    lives = 0;
    lifeIcons[0] = findNodeByTag(rootNode, kLifeIcon1);
    lifeIcons[1] = findNodeByTag(rootNode, kLifeIcon2);
    for (engine::Node* icon : lifeIcons)
        if (icon) icon->setVisible(false);
    if (auto* pause = dynamic_cast<engine::Button*>(findNodeByTag(rootNode, kPauseButton))) {
        pause->setPressedActionEnabled(true);
        pause->addClickEventListener([this](engine::Node* sender) { pauseGame(sender); });
        pause->setPositionY(pause->positionY() * heightScale);
    }
    scoreLabel = findNodeByTag(rootNode, kScoreLabel);
    if (scoreLabel) scoreLabel->setPositionY(scoreLabel->positionY() * heightScale);
    heightLabel = findNodeByTag(rootNode, kHeightLabel);
    if (heightLabel) heightLabel->setPositionY(heightLabel->positionY() * heightScale);

    engine::Ref<engine::Sprite> metre = engine::Sprite::createWithSpriteFrameName("scoreNumm.png");
    metreSprite = metre.get();
    // Only a parent keeps the sprite alive after init returns. Without the label the pointer is
    // cleared, or showHight would use a freed sprite.
    if (metreSprite && heightLabel) heightLabel->addChild(metreSprite);
    else metreSprite = nullptr;

    if (engine::Ref<Layer_Kitty> kitty = Layer_Kitty::create()) {
        kittyLayer = kitty.get();
        addChild(kittyLayer, 40);
    }
    if (engine::Ref<Layer_Bell> bells = Layer_Bell::create()) {
        bellLayer = bells.get();
        addChild(bellLayer, 30);
    }
    if (engine::Ref<Background_House> background = Background_House::create()) {
        backgroundLayer = background.get();
        backgroundLayer->addMoveBackgroundHouse();
        addChild(backgroundLayer, 10);
    }
    schedule([this](float dt) { gameUpdate(dt); }, 0, kUpdateKey);
    if (engine::Ref<scoreGame> comboDisplay = scoreGame::create()) {
        comboLayer = comboDisplay.get();
        addChild(comboLayer, 60);
    }
    setLanguageText();
    return true;
}

void Scene_Game::gameUpdate(float /*dt*/) {
    Dispatch* hub = Dispatch::createDispatch();
    if (hub->gamePaused) return;
    // Only gameOver brings lives below 0. From then on each frame just runs the closing scroll,
    // with no catches, movement or end test.
    if (lives < 0) {
        starMoveUp(0);
        return;
    }
    // Without its two moving layers there is no run to play (their set-up has logged why).
    if (!kittyLayer || !bellLayer || !kittyLayer->kittySprite) return;
    if (started) changebackground();
    // The stage passed on is the whole number of 768-unit steps scrolled: an offset of 767 gives
    // 0, 768 gives 1, 1536 gives 2.
    bellLayer->addBell(static_cast<std::int8_t>(static_cast<int>(std::fabs(hub->backgroundOffset) / 768)));
    kittyCatchBell();
    showScore();
    showHight();
    if (moveState >= 0 && moveState < 4) (this->*moveFunctions[moveState])();
    // Exactly one side runs per frame, so magnet copies are not pulled or scored in the frame that
    // ends a fall.
    if (kittyPosition().y < 0) (this->*endFunctions[reviveReady ? 1 : 0])();
    else dealFastMove();
}

void Scene_Game::normalMove() { stepBy(bellLayer, engine::Vec2(0, -0.5f)); }

// Three phases share this state: the kitty rises to 0.45 of the window height, the bells then
// scroll down in its place, and past the apex the pose code 5 selects the fall.
void Scene_Game::crashMove() {
    const float H = window().height;
    const float d = jumpCurve(30, 45, climbFrame, JumpForm::Step);
    engine::Sprite* kitty = kittyLayer->kittySprite;
    if (kittyLayer->kittyData && kittyLayer->kittyData->action == 5) {
        // fallFrame is set back to 40 at every catch, so a fall reads the curve from the same
        // point even when climbFrame began at -30 after a fast climb.
        const float f = jumpCurve(30, 45, fallFrame, JumpForm::Step);
        stepBy(kitty, engine::Vec2(0, f));
        // The bells move against the kitty at 0.3 of its step: for f = -10 the kitty drops 10 and
        // the bells rise 3, which also lowers the height shown.
        stepBy(bellLayer, engine::Vec2(0, static_cast<float>(-0.3 * f)));
        ++fallFrame;
        ++climbFrame;
    } else if (kitty->positionY() < 0.45 * H) {
        stepBy(kitty, engine::Vec2(0, d));
        apexReached = false;
        ++climbFrame;
    } else if (!apexReached && climbFrame > 40) {
        // The apex: the falling pose begins and this frame stands still.
        ++climbFrame;
        apexReached = true;
        setPose(5);
    } else {
        stepBy(bellLayer, engine::Vec2(0, -d));
        ++climbFrame;
    }
}

void Scene_Game::fastMove() {
    // Frames spent lifting the kitty to 0.45 of the height do not advance climbFrame, so they take
    // nothing from the length of the scroll.
    if (kittyLayer->kittySprite->positionY() < 0.45 * window().height) {
        stepBy(kittyLayer->kittySprite, engine::Vec2(0, 45));
        return;
    }
    stepBy(bellLayer, engine::Vec2(0, -45));
    ++climbFrame;
    // Counting from 0, the test first passes at 181 or 361, after 181 x 45 = 8145 or 361 x 45 =
    // 16245 units of scrolling.
    if (climbFrame > (shortFast ? 180 : 360)) {
        // Back to an ordinary jump that starts fast and slows smoothly.
        climbFrame = -30;
        moveState = 1;
    }
}

void Scene_Game::changebackground() {
    if (!backgroundLayer) return;
    const double offset = std::fabs(Dispatch::createDispatch()->backgroundOffset);
    // Adding half of 1920 first makes the stage change midway: an offset of 959 gives 0, 960 gives
    // 1 and 2880 gives 2.
    backgroundLayer->setAddBackground(static_cast<char>(static_cast<int>((offset + 960) / 1920)));
}

void Scene_Game::gameOver() {
    Dispatch* hub = Dispatch::createDispatch();
    if (backgroundLayer) backgroundLayer->cleanParticleSystemQuad();
    hub->musicGame->playDownSound();
    lives -= 1;
    // Uses the same 50 units to a metre as showHight, so the height handed over matches the last
    // one displayed.
    hub->setScore(static_cast<long long>(std::fabs(height) / 50), score);
    const float H = window().height;
    engine::Sprite* kitty = kittyLayer->kittySprite;
    kitty->runAction(engine::MoveTo::create(1.0f, engine::Vec2(kitty->positionX(), H / 2)));
    setPose(5);
    bellLayer->runAction(engine::MoveBy::create(2.0f, engine::Vec2(0, 2 * H)));
    if (backgroundLayer) backgroundLayer->stopAllActions();
}

// Called by gameUpdate each frame once lives is negative. Until houseOffset is back to -25 or
// above it only scrolls the scenery; then it stops the schedule, so the glide below is started
// once.
void Scene_Game::starMoveUp(float /*dt*/) {
    if (backgroundLayer && backgroundLayer->houseOffset < -25) {
        backgroundLayer->backgroundElementDown();
        return;
    }
    unschedule(kUpdateKey);
    if (!kittyLayer || !kittyLayer->kittySprite) {
        addOverLayer();
        return;
    }
    engine::Sprite* kitty = kittyLayer->kittySprite;
    // The one-second move started by gameOver may still be running and would compete with the
    // glide for the kitty's position.
    kitty->stopAllActions();
    const float H = window().height;
    // Gives a steady speed of 0.8 x H a second: from H / 2 the distance is 0.4 x H and t is 0.5 s,
    // while a kitty already on the ground line gets 0.
    const float t = std::fabs((kitty->positionY() - 0.1f * H) * 0.5f) / (H / 2 - 0.1f * H);
    kitty->runAction(engine::Sequence::create(engine::MoveTo::create(t, engine::Vec2(kitty->positionX(), 0.1f * H)),
                                              engine::CallFunc::create([this] { addOverLayer(); })));
}

void Scene_Game::addOverLayer() {
    Dispatch* hub = Dispatch::createDispatch();
    hub->musicGame->playEndGameSound();
    // crashBrid reads propKind during play; clearing it here keeps the prop from carrying over
    // into the next run.
    hub->propKind = 0;
    engine::Director::instance().replaceScene(Layer_GameOver::createScene());
}

void Scene_Game::gameEaster() {
    lives -= 1;
    // lives has already gone down, so it indexes the icon of the life just spent: from 2 to 1
    // hides icon 1, from 1 to 0 hides icon 0.
    if (lives >= 0 && lives < 2 && lifeIcons[lives]) lifeIcons[lives]->setVisible(false);
    combo = 0;
    if (comboLayer) comboLayer->showBlackCount();
    engine::Sprite* kitty = kittyLayer->kittySprite;
    if (engine::Ref<engine::Sprite> halo = engine::Sprite::create("kittyAction/light.png")) {
        haloSprite = halo.get();
        haloSprite->setScale(0.5f);
        kitty->addChild(haloSprite);
    }
    // With gameUpdate stopped, the kitty, still below y 0, cannot trigger the end test again
    // during the glide. moveOver must run to start it again.
    unschedule(kUpdateKey);
    setPose(3);
    kitty->runAction(engine::Sequence::create(
        engine::MoveTo::create(1.0f, engine::Vec2(kitty->positionX(), 0.4f * window().height)),
        engine::CallFunc::create([this] { moveOver(); })));
    // Set the state for the first frame after the glide: a fresh jump from 0.4 of the height, just
    // under the 0.45 mark where scrolling takes over.
    fallFrame = 40;
    climbFrame = 0;
    moveState = 1;
    // No life left to bank (also when a pink catch set the flag with both slots full).
    if (lives <= 0) reviveReady = false;
}

void Scene_Game::moveOver() {
    if (haloSprite) haloSprite->removeFromParent();
    // The kitty's child list was what kept the halo alive, so the pointer must not outlive the
    // removal.
    haloSprite = nullptr;
    schedule([this](float dt) { gameUpdate(dt); }, 0, kUpdateKey);
}

void Scene_Game::pauseGame(engine::Node* /*sender*/) {
    Dispatch::createDispatch()->musicGame->playButtonSound();
    const engine::Size size = window();
    engine::Ref<engine::RenderTexture> snapshot =
        engine::RenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height));
    if (!snapshot) return;
    snapshot->begin();
    // Draws the parent, so the picture holds the whole scene, and does so before the push because
    // the pause scene is built from it.
    if (parent()) snapshot->renderNode(*parent());
    snapshot->end();
    engine::Director::instance().pushScene(Layer_Paush::createScene(snapshot));
}

void Scene_Game::setLanguageText() {
    applyEnglishPictures(rootNode, "text/English/gameScene/",
                         {{"heightText.png", kHeightLabel}, {"scoreText.png", kScoreLabel}});
}

engine::Vec2 Scene_Game::kittyPosition() const {
    // The fallback's y of 0 is not below 0, so a missing kitty never counts as fallen.
    return kittyLayer && kittyLayer->kittySprite ? kittyLayer->kittySprite->position() : engine::Vec2();
}

void Scene_Game::stepBy(engine::Node* node, engine::Vec2 delta) {
    if (node) node->runAction(engine::MoveBy::create(kFrame, delta));
}

// Codes used by this class: 3 for an ordinary catch or a revive, 4 for a fast climb, 5 for
// falling, 6 for a caught bird.
void Scene_Game::setPose(std::int8_t code) {
    if (kittyLayer && kittyLayer->kittyData) kittyLayer->kittyData->setKittyAction(code);
}
