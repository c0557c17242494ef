/*
 * Builds the result screen in init, then lets a per-frame step run the tally until it unschedules
 * itself. setGameScore works out the values for the current frame, removes the previous digits and
 * has drawRun place new ones through drawDigits; the best values use the same drawDigits, but are
 * drawn once and not kept. The hub supplies the run, the records and the minute of the last ad.
 * The two buttons close the ad and replace the scene.
 */
#include "screens/layer_game_over.hpp"

#include <cstdio>

#include "app/scene_start.hpp"
#include "core/data_game.hpp"
#include "core/dispatch.hpp"
#include "core/find_node_by_tag.hpp"
#include "core/load_scene_file.hpp"
#include "core/music_game.hpp"
#include "core/set_text_picture.hpp"
#include "engine/actions/instant_actions.hpp"
#include "engine/actions/interval_actions.hpp"
#include "engine/base/clock.hpp"
#include "engine/base/log.hpp"
#include "engine/scene/director.hpp"
#include "engine/scenefile/scene_reader.hpp"
#include "engine/sprites/sprite_frame_cache.hpp"
#include "game/scene_game.hpp"
#include "host/java_c.hpp"
#include "scenery/background_node.hpp"
#include "screens/language_text.hpp"
#include "screens/screen_button.hpp"

namespace {
const char* const kSceneFile = "overLayer/overLayer.csb";
const char* const kTallyFrame = "gameScore%c.png";
const char* const kBestFrame = "bestNum%c.png";

enum Tag {
    kPanel = 282,
    kAgainButton = 501,
    kExitButton = 500,
    kRays = 180,
    kRunHeight = 1863,
    kRunScore = 1007,
    kBestHeight = 612,
    kBestScore = 1008,
};

constexpr int kAdPauseMinutes = 5;

std::string decimal(long long value) {
    char text[32];
    std::snprintf(text, sizeof text, "%lld", value);
    return text;
}

// The call-back receives the turned node, so addRotationEvent can chain the next turn without
// looking the rays up again.
engine::Ref<engine::FiniteTimeAction> oneTurnThen(std::function<void(engine::Node*)> next) {
    return engine::Sequence::create(engine::RotateBy::create(4.0f, 360.0f), engine::CallFuncN::create(std::move(next)));
}
}  // namespace

engine::Ref<engine::Scene> Layer_GameOver::createScene() {
    engine::Ref<engine::Scene> scene = engine::Scene::create();
    if (engine::Ref<Layer_GameOver> layer = create()) scene->addChild(layer);
    return scene;
}

engine::Ref<Layer_GameOver> Layer_GameOver::create() { return engine::makeObject<Layer_GameOver>(); }

bool Layer_GameOver::init() {
    if (!Layer::init()) return false;
    Dispatch* hub = Dispatch::createDispatch();
    hub->musicGame->playBackgroundSound();
    engine::SpriteFrameCache& frames = engine::SpriteFrameCache::instance();
    // drawDigits finds frames by name, such as gameScore7.png, so both sheets are loaded before
    // the first digit is drawn.
    frames.addSpriteFramesWithFile("number/gameScore.plist");
    frames.addSpriteFramesWithFile("number/bestNum.plist");
    tallyFrames = 0;
    tallyDone = false;

    if (engine::Ref<BackgroundNode> background = BackgroundNode::create()) {
        background->addHouseNode();
        addChild(background.get(), 0);
    }
    engine::Ref<engine::Node> root = loadSceneFile(kSceneFile);
    rootNode = root.get();
    addChild(rootNode, 0);
    if (engine::Ref<engine::Timeline> loop = engine::SceneReader::createTimeline(kSceneFile)) {
        loop->setTimeSpeed(0.5f);
        loop->gotoFrameAndPlay(0, 60, true);
        rootNode->runAction(loop);
    }

    const float heightScale = engine::Director::instance().winSize().height / 1920;
    if (engine::Node* panel = findNodeByTag(rootNode, kPanel)) {
        // The layout assumes a height of 1920. In a window 1280 high the factor is 2/3, so a panel
        // at y 900 moves to 600 and shrinks to match.
        panel->setScale(heightScale);
        panel->setPositionY(panel->positionY() * heightScale);
    }
    wireScreenButton(rootNode, kAgainButton, kSceneFile, [this](engine::Node* s) { playOnce(s); });
    wireScreenButton(rootNode, kExitButton, kSceneFile, [this](engine::Node* s) { exitGame(s); });
    if (engine::Node* rays = findNodeByTag(rootNode, kRays))
        rays->runAction(oneTurnThen([this](engine::Node* n) { addRotationEvent(n); }));

    schedule([this](float dt) { setGameScore(dt); }, 0, "setGameScore");
    // Comes before setBestScore: tags 1007 and 1008 are among the swapped pictures and also carry
    // digits, and drawDigits reads the target's size when it places them.
    setLanguageText();
    // The caller owns this array, height at 0 and score at 1, and has to release it with delete[].
    long long* best = hub->getHightestScore();
    setBestScore(best[0], best[1]);
    delete[] best;
    showAds();
    return true;
}

void Layer_GameOver::setGameScore(float /*dt*/) {
    tallyFrames += 1;
    clearTallyDigits();
    const Data_Game* run = Dispatch::createDispatch()->getGameScore();
    const long long targetHeight = run->lastHeight;
    const long long targetScore = run->lastScore;
    // Dividing by 60.0 keeps the fraction until the cast drops it. A height of 600 shows 10 at
    // step 1 and 600 at step 60, which is not yet past the target; step 61 gives 610 and ends the
    // count.
    const auto shownHeight = static_cast<long long>(targetHeight / 60.0 * tallyFrames);
    const auto shownScore = static_cast<long long>(targetScore / 60.0 * tallyFrames);
    drawRun(shownHeight, shownScore);

    // Either value passing its target ends the count for both. The overshoot has just been drawn,
    // so it is cleared and replaced by the exact values within the same step.
    if (shownHeight > targetHeight || shownScore > targetScore) {
        if (Java_C::getGooglePlay()) {
            Java_C::saveGameData(0, decimal(targetHeight));
            Java_C::saveGameData(1, decimal(targetScore));
        }
        clearTallyDigits();
        drawRun(targetHeight, targetScore);
        tallyDone = true;
    }
    if (tallyDone) unschedule("setGameScore");
}

void Layer_GameOver::drawRun(long long height, long long score) {
    drawDigits(kRunHeight, decimal(height), kTallyFrame, true, &tallyDigits);
    drawDigits(kRunScore, decimal(score), kTallyFrame, false, &tallyDigits);
}

void Layer_GameOver::clearTallyDigits() {
    // The digits are also children of their targets, so emptying the list alone would leave the
    // old number under the new one.
    tallyDigits.forEachSafe([](engine::Sprite* digit) { digit->removeFromParent(); });
    tallyDigits.clear();
}

void Layer_GameOver::setBestScore(long long bestHeight, long long bestScore) {
    drawDigits(kBestHeight, decimal(bestHeight), kBestFrame, false, nullptr);
    drawDigits(kBestScore, decimal(bestScore), kBestFrame, false, nullptr);
}

void Layer_GameOver::drawDigits(int targetTag, const std::string& text, const char* framePattern, bool halfWidthGap,
                                engine::RefVector<engine::Sprite>* keep) {
    engine::Node* target = findNodeByTag(rootNode, targetTag);
    if (!target) return;
    const engine::Size size = target->contentSize();
    const std::size_t count = text.size();
    for (std::size_t i = 0; i < count; ++i) {
        char frameName[32];
        // Counts from the end: in "123" the 3 comes first, nearest to the target.
        std::snprintf(frameName, sizeof frameName, framePattern, text[count - 1 - i]);
        engine::Ref<engine::Sprite> digit = engine::Sprite::createWithSpriteFrameName(frameName);
        const float width = digit->contentSize().width;
        // With a target 100 wide and digits 40 wide, x runs -50, -90, -130 with the gap and -40,
        // -80, -120 without. The digit's own width is multiplied, so even spacing relies on frames
        // of equal width.
        const float x = halfWidthGap ? -size.width / 2 - static_cast<float>(i) * width
                                     : -static_cast<float>(i + 1) * width;
        digit->setPosition(x, size.height / 2);
        target->addChild(digit.get());
        if (keep) keep->pushBack(digit.get());
    }
}

void Layer_GameOver::addRotationEvent(engine::Node* node) {
    if (node) node->runAction(oneTurnThen([this](engine::Node* n) { addRotationEvent(n); }));
}

void Layer_GameOver::showAds() {
    Dispatch* hub = Dispatch::createDispatch();
    const std::tm local = engine::Clock::localTime();
    const int now = local.tm_hour * 60 + local.tm_min;
    // Both are minutes of the day. With the last ad at 14:03 (843), 14:07 gives 4 and asks for
    // none; 14:08 gives 5, asks for one and stores 848.
    hub->minutesSinceAd = now - hub->lastAdMinute;
    if (hub->minutesSinceAd >= kAdPauseMinutes) {
        Java_C::showInterstitialAds();
        hub->lastAdMinute = now;
    }
}

void Layer_GameOver::playOnce(engine::Node* /*sender*/) {
    Java_C::closeInterstitialAds();
    Dispatch::createDispatch()->musicGame->playButtonSound();
    engine::Director::instance().replaceScene(Scene_Game::createScene().get());
}

void Layer_GameOver::exitGame(engine::Node* /*sender*/) {
    Java_C::closeInterstitialAds();
    Dispatch::createDispatch()->musicGame->playButtonSound();
    engine::Director::instance().replaceScene(Scene_Start::createScene().get());
}

void Layer_GameOver::setLanguageText() {
    if (!isEnglishText()) return;
    for (int d = 1; d <= 9; ++d) {
        char file[64];
        std::snprintf(file, sizeof file, "text/English/overLayer/%d.png", d);
        setTextPicture(rootNode, 999 + d, file);
    }
}
