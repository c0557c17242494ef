// Scene_Game's catch pass and scoring: the verdict for every bell each frame, what a catch
// of each kind does, the magnet copies and the score and height digits.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/dispatch.hpp"
#include "core/music_game.hpp"
#include "engine/actions/instant_actions.hpp"
#include "engine/actions/interval_actions.hpp"
#include "engine/scene/director.hpp"
#include "game/data_bell.hpp"
#include "game/data_kitty.hpp"
#include "game/layer_bell.hpp"
#include "game/layer_kitty.hpp"
#include "game/scene_game.hpp"
#include "game/score_game.hpp"

namespace {
constexpr int kBirdTag = 6;
// A saucer's tag is 100 plus its kind, so kindOfTag turns 103 into 3, the same kind as a bell
// tagged 3.
constexpr int kSaucerTagBase = 100;

KindsOfBell kindOfTag(int tag) { return static_cast<KindsOfBell>(tag >= kSaucerTagBase ? tag - kSaucerTagBase : tag); }
}  // namespace

// Gives each bell one verdict from four tests (too low before the climb, fallen off, pulled by the
// magnet, touched by the kitty) and calls the matching entry of removeFunctions. Runs before the
// frame's movement, so the positions are those left by earlier frames.
void Scene_Game::kittyCatchBell() {
    if (!bellLayer || !kittyLayer) return;
    Dispatch* hub = Dispatch::createDispatch();
    engine::Director& director = engine::Director::instance();
    const engine::Size visible = director.visibleSize();
    const float H = director.winSize().height;
    // Each bell is looked at once even when an earlier one goes during the pass; the
    // snapshot also keeps a removed bell alive until its handler is done with it.
    std::vector<engine::Ref<engine::Node>> pass(bellLayer->bells.begin(), bellLayer->bells.end());
    for (const engine::Ref<engine::Node>& bell : pass) {
        engine::Node* b = bell.get();
        engine::Vec2 p = bellLayer->convertToWorldSpace(b->position());
        // All tests use a point half a bell height below the bell's position, not the position
        // itself.
        p.y -= 0.5f * hub->bellSize.height;
        if (b->tag() == kBirdTag) {
            // A bird flies left at 5 units a frame only once this point is below the top of the
            // visible area; above it, it just scrolls with its layer.
            if (p.y < visible.height) b->runAction(engine::MoveBy::create(1.0f / 60, engine::Vec2(-5, 0)));
            if (p.x < -0.1f * visible.width) {
                dropBell(b);
                // The bird is already dropped; going on to a verdict could drop it a second time
                // and take bellCount down twice.
                continue;
            }
        }
        // This is compared directly with world coordinates, which holds only while the kitty's
        // parents stay unmoved and unscaled.
        const engine::Vec2 k = kittyPosition();
        // With a bell 100 wide and a kitty 150 wide the reach is 40 + 60 = 100, less than the 125
        // at which their half widths would meet.
        const float reach = static_cast<float>(0.4 * hub->bellSize.width + 0.4 * hub->kittySize.width);
        const float dx = p.x - k.x;
        const float dy = p.y - k.y;
        const bool hit = dx * dx + dy * dy < reach * reach;
        // Switched off by climbing, which the first catch sets, so from then on bells may sink
        // below 0.3 of the height and stay catchable.
        const bool low = !kittyLayer->climbing && p.y < 0.3 * H;
        const bool fallen = p.y < -200;
        const bool pulled = moveState == 3 && p.y < 0.9 * H;
        std::size_t verdict = 0;
        // A verdict needs exactly one true test. In state 3 a bell that is both in pulling range
        // and touched adds up to 2, gets verdict 0 and is left alone for this frame.
        if (low + fallen + pulled + hit == 1) verdict = low ? 1 : fallen ? 2 : pulled ? 3 : 4;
        const RemoveFunction remove = removeFunctions[verdict];
        (this->*remove)(b);
    }
}

void Scene_Game::noRemove(engine::Node* /*bell*/) {}

// Verdict 1: the bell sank below 0.3 of the window height while the kitty was not climbing. It
// goes without score or effect.
void Scene_Game::noStartGameRemove(engine::Node* bell) {
    if (Dispatch::createDispatch()->gamePaused) return;
    dropBell(bell);
}

// Verdict 2: the bell is more than 200 units below the screen.
void Scene_Game::startGameRemove(engine::Node* bell) {
    if (Dispatch::createDispatch()->gamePaused) return;
    dropBell(bell);
}

// Verdict 3: swaps the bell for a smaller copy on this layer, which dealFastMove then draws to the
// kitty. The copy is not a child of the bell layer, so the fast scroll does not drag it down.
// Birds are never pulled.
void Scene_Game::fastMoveRemove(engine::Node* bell) {
    if (bell->tag() == kBirdTag) return;
    const int tag = bell->tag();
    char frame[32];
    // Tag 3 gives "bell3.png" and tag 103 gives "ufo3.png".
    if (tag < kSaucerTagBase) std::snprintf(frame, sizeof frame, "bell%d.png", tag);
    else std::snprintf(frame, sizeof frame, "ufo%d.png", tag - kSaucerTagBase);
    engine::Ref<engine::Sprite> copy = engine::Sprite::createWithSpriteFrameName(frame);
    if (!copy) copy = engine::Sprite::create();    // a missing frame still flies, unseen
    // dealFastMove works out the kind, and with it the score and sound, from this tag.
    copy->setTag(tag);
    copy->setPosition(bellLayer->convertToWorldSpace(bell->position()) - engine::Vec2(0, 30));
    copy->setScale(0.6f);
    addChild(copy, 20);
    // A pink bell banks its life on being taken; a pink saucer (103) does not.
    if (tag == static_cast<int>(KindsOfBell::pink)) {
        reviveReady = true;
        if (lives < 2) {
            if (lifeIcons[lives]) lifeIcons[lives]->setVisible(true);
            lives += 1;
        }
    }
    flyers.pushBack(copy.get());
    // Comes last because the bell's position and tag are needed above.
    dropBell(bell);
}

// Verdict 4: does what every catch shares, then leaves score, pose and movement state to the
// handler of the kind.
void Scene_Game::crashRemove(engine::Node* bell) {
    const KindsOfBell kind = kindOfTag(bell->tag());
    apexReached = false;
    // Must come before the bell is taken off its layer, while its position can still be converted
    // to world space.
    addCrashEffect(kind, bellLayer->convertToWorldSpace(bell->position()));
    // The first catch opens the climb: climbing turns off the low-bell test, and started makes
    // showHight stop moving its base line and makes gameUpdate scroll the scenery.
    if (!started) {
        Dispatch::createDispatch()->firstCatchDone = true;
        bellLayer->openRandBellFun();
        kittyLayer->climbing = true;
        started = true;
    }
    bellLayer->bells.eraseObject(bell);
    bellLayer->bellCount -= 1;
    // A caught bird stays on the layer for its fall.
    if (bell->tag() != kBirdTag) bell->removeFromParent();
    kittyLayer->fallStarted = false;
    // Ends the ground jump's own schedule, which would otherwise keep setting the kitty's height
    // against crashMove.
    kittyLayer->stopKittyMove_Y();
    fallFrame = 40;
    switch (kind) {
        case KindsOfBell::gold: crashGold(); break;
        case KindsOfBell::write: crashWrite(); break;
        case KindsOfBell::pink: crashPink(); break;
        case KindsOfBell::red: crashRed(); break;
        case KindsOfBell::black: crashBlack(); break;
        case KindsOfBell::brid: crashBrid(bell); break;
        default: break;
    }
}

// In state 3 a gold catch changes nothing here. In state 2 it scores but leaves the fast climb and
// its pose running.
void Scene_Game::crashGold() {
    if (moveState == 3) return;
    combo += 1;
    if (moveState != 2) {
        restartJump();
        setPose(3);
    }
    Dispatch::createDispatch()->musicGame->playGoldSound();
    // combo has already gone up, so the first catch of a chain is scored at combo 1.
    addScore(KindsOfBell::gold);
    showCombo();
}

void Scene_Game::crashWrite() {
    combo += 1;
    addScore(KindsOfBell::write);
    showCombo();
    // Points count in any state, but a fast climb in progress is neither restarted nor lengthened.
    if (moveState == 2 || moveState == 3) return;
    // Chooses the short scroll limit in fastMove; state 3 also turns on the magnet in
    // kittyCatchBell.
    shortFast = true;
    climbFrame = 0;
    Dispatch::createDispatch()->musicGame->playColorSound();
    moveState = 3;
    setPose(4);
}

void Scene_Game::crashPink() {
    Dispatch::createDispatch()->musicGame->playColorSound();
    if (moveState == 3) return;
    combo += 1;
    if (moveState != 2) {
        restartJump();
        reviveReady = true;
        setPose(3);
    }
    bankLife();
    addScore(KindsOfBell::pink);
    showCombo();
}

void Scene_Game::crashRed() {
    Dispatch::createDispatch()->musicGame->playColorSound();
    combo += 1;
    addScore(KindsOfBell::red);
    showCombo();
    if (moveState == 2 || moveState == 3) return;
    // Chooses the long scroll limit. State 2 climbs as fast as state 3 but pulls no bells, so they
    // still have to be touched.
    shortFast = false;
    climbFrame = 0;
    moveState = 2;
    setPose(4);
}

void Scene_Game::crashBlack() {
    Dispatch::createDispatch()->musicGame->playBlackSound();
    if (comboLayer) comboLayer->showBlackCount();
    if (moveState == 3) return;
    if (moveState != 2) {
        restartJump();
        setPose(3);
    }
    // Cleared before scoring, so the black bell is scored at combo 0 and the next catch starts
    // again at 1.
    combo = 0;
    addScore(KindsOfBell::black);
}

// The jump and the flight need an ordinary state and the points any state but 3, while the prop at
// the end is given in every state.
void Scene_Game::crashBrid(engine::Node* bird) {
    Dispatch* hub = Dispatch::createDispatch();
    hub->musicGame->playBirdSound();
    if (moveState != 3) {
        combo += 1;
        if (moveState != 2) {
            restartJump();
            setPose(6);
            bellLayer->bellFactory->setCrashBird(bird);
            // Meanwhile it flies to the layer's left edge at W units a second, then goes.
            const float x = bird->positionX();
            // From x 540 in a window 1080 wide the flight takes 0.5 s; a bird already left of the
            // edge gets 0 instead of a negative time.
            const float seconds = std::fmax(0.0f, x / engine::Director::instance().winSize().width);
            bird->runAction(engine::Sequence::create(engine::MoveBy::create(seconds, engine::Vec2(-x, 0)),
                                                     engine::CallFuncN::create([this](engine::Node* n) { MoveDone(n); })));
        }
        addScore(KindsOfBell::brid);
        showCombo();
    }
    // Draws 0 to 4 and turns 4 into 6, so the prop is one of 0, 1, 2, 3 or 6. With propKind 6 the
    // amount is 2 instead of 1.
    long d = lrand48() % 5;
    if (d == 4) d = 6;
    hub->modifyGameShopProp(hub->propKind == 6 ? 2 : 1, static_cast<KindsOfBell>(d));
}

void Scene_Game::addCrashEffect(KindsOfBell kind, engine::Vec2 worldPosition) {
    if (!bellLayer || !bellLayer->bellFactory) return;
    engine::Ref<engine::Node> effect = bellLayer->bellFactory->setCrashEffect(kind);
    if (!effect) return;
    effect->setPosition(worldPosition);
    // The move over (0, 0) serves as a one-second wait before MoveDone removes the effect.
    effect->runAction(engine::Sequence::create(engine::MoveBy::create(1.0f, engine::Vec2(0, 0)),
                                               engine::CallFuncN::create([this](engine::Node* n) { MoveDone(n); })));
    addChild(effect, 30);
}

void Scene_Game::dealFastMove() {
    if (flyers.empty()) return;
    Dispatch* hub = Dispatch::createDispatch();
    const engine::Vec2 k = kittyPosition();
    // Half widths, so wider than the catch pass: sizes 100 and 150 give 125 here against 100
    // there.
    const double reach = hub->bellSize.width / 2 + hub->kittySize.width * 0.5;
    // Arrived copies leave flyers inside the loop, so it walks a snapshot, which also keeps each
    // copy alive until its turn ends.
    std::vector<engine::Ref<engine::Node>> pass(flyers.begin(), flyers.end());
    for (const engine::Ref<engine::Node>& copy : pass) {
        engine::Node* c = copy.get();
        // The step shrinks with the distance, 10 units at 100 away and 5 at 50, and is worked out
        // anew each frame, so the copy follows a moving kitty.
        c->runAction(engine::MoveBy::create(0.05f, (k - c->position()) * 0.1f));
        engine::Vec2 p = c->position();
        p.y -= 0.5f * hub->bellSize.height;
        const double dx = p.x - k.x;
        const double dy = p.y - k.y;
        if (!(dx * dx + dy * dy < reach * reach)) continue;
        combo += 1;
        score += hub->getCrashScore(combo, static_cast<KindsOfBell>(c->tag()));
        if (score < 0) score = 0;
        showCombo();
        const KindsOfBell kind = kindOfTag(c->tag());
        addCrashEffect(kind, c->convertToWorldSpace(engine::Vec2()));
        switch (kind) {
            case KindsOfBell::gold: hub->musicGame->playGoldSound(); break;
            case KindsOfBell::write:
            case KindsOfBell::pink:
            case KindsOfBell::red: hub->musicGame->playColorSound(); break;
            case KindsOfBell::black: hub->musicGame->playBlackSound(); break;
            case KindsOfBell::brid: hub->musicGame->playBirdSound(); break;
            default: break;
        }
        score += hub->getCrashScore(combo, kind);
        c->removeFromParent();
        flyers.eraseObject(c);
    }
}

void Scene_Game::showScore() {
    // Resets the stored score, not just the display, so later points count up from 0.
    if (score < 0) score = 0;
    writeDigits(scoreLabel, score, scoreDigits);
}

void Scene_Game::showHight() {
    Dispatch* hub = Dispatch::createDispatch();
    const float layerY = bellLayer ? bellLayer->positionY() : 0;
    if (started) {
        height = layerY - baseY;
    } else {
        // Until the first catch the base follows the layer, so the slow sinking of normalMove adds
        // no height.
        baseY = layerY;
        height = 0;
    }
    // The layer sinks as the kitty climbs, so height is negative: a base of -120 and a layer at
    // -8265 give -8145, shown as 162.
    const auto metres = static_cast<std::int32_t>(std::fabs(height) / 50.0);
    hub->shownHeight = metres;
    const engine::Vec2 last = writeDigits(heightLabel, metres, heightDigits);
    if (metreSprite) metreSprite->setPosition(last.x + metreSprite->contentSize().width, last.y);
}

void Scene_Game::MoveDone(engine::Node* node) {
    if (node) node->removeFromParent();
}

void Scene_Game::restartJump() {
    climbFrame = 0;
    moveState = 1;
}

void Scene_Game::bankLife() {
    if (lives >= 2) return;
    reviveReady = true;
    // lives is the index of the next free icon, hence the early return at 2, the size of
    // lifeIcons.
    if (lifeIcons[lives]) lifeIcons[lives]->setVisible(true);
    lives += 1;
}

void Scene_Game::addScore(KindsOfBell kind) { score += Dispatch::createDispatch()->getCrashScore(combo, kind); }

void Scene_Game::showCombo() {
    if (comboLayer) comboLayer->showComboCount(combo);
}

// The caller must hold its own reference, as the catch pass does with its snapshot, because the
// two removals here may release the last others. bellCount has to change together with bells.
void Scene_Game::dropBell(engine::Node* bell) {
    bellLayer->bells.eraseObject(bell);
    bell->removeFromParent();
    bellLayer->bellCount -= 1;
}

// Rebuilds the whole number on each call. Both callers pass values of 0 or more, so there is no
// minus sign to find a picture for.
engine::Vec2 Scene_Game::writeDigits(engine::Node* label, long long value, engine::RefVector<engine::Sprite>& digits) {
    for (engine::Sprite* digit : digits) digit->removeFromParent();
    digits.clear();
    if (!label) return engine::Vec2();
    char text[32];
    std::snprintf(text, sizeof text, "%lld", value);
    const engine::Size labelSize = label->contentSize();
    engine::Vec2 last(0, labelSize.height * 0.5f);
    for (int i = 0; text[i] != '\0'; ++i) {
        char frame[32];
        std::snprintf(frame, sizeof frame, "scoreNum%c.png", text[i]);
        engine::Ref<engine::Sprite> digit = engine::Sprite::createWithSpriteFrameName(frame);
        // A digit without a picture leaves a gap, since i still counts its place.
        if (!digit) continue;
        // Centres each digit in its own slot after the label: with a label 200 wide and digits 40
        // wide, "472" lands at x 220, 260 and 300.
        last = engine::Vec2(labelSize.width + digit->contentSize().width * (i + 0.5f), labelSize.height * 0.5f);
        digit->setPosition(last);
        label->addChild(digit);
        digits.pushBack(digit.get());
    }
    return last;
}
