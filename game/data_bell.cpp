/*
 * Builds the nodes the bell layer shows and starts their motions. The background offset kept in
 * the hub decides between bell and saucer, and the choice travels on in the sprite's tag:
 * setBellKind writes it and setBellAction reads it back, so a sprite passes through them in that
 * order. A saucer moves in two stages, a single flight to the right and then the endless patrol of
 * moveRecycl. Birds and catch effects instead play a timeline from their own scene file.
 */
#include "game/data_bell.hpp"

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "core/dispatch.hpp"
#include "core/find_node_by_tag.hpp"
#include "core/load_scene_file.hpp"
#include "engine/actions/instant_actions.hpp"
#include "engine/actions/interval_actions.hpp"
#include "engine/base/log.hpp"
#include "engine/scene/director.hpp"
#include "engine/scenefile/scene_reader.hpp"
#include "engine/sprites/sprite_frame_cache.hpp"

namespace {

constexpr float kBellScale = 0.6f;
constexpr int kSaucerTagOffset = 100;
constexpr int kFirstHighLevel = 5;      // from here on bells are drawn as saucers
constexpr double kLevelHeight = 768;    // background offset per climb level
constexpr float kSwingDegrees = 30;
constexpr float kSwingSeconds = 2;
constexpr int kBirdTag = 6;
constexpr int kBirdFlapEnd = 35;
constexpr int kBirdTimelineTag = 100;
constexpr float kBirdFlapSpeed = 2.0f;
constexpr int kBirdPartTag = 40;
constexpr float kCaughtBirdPartScale = 1.5f;
constexpr float kBirdFallSeconds = 2;
constexpr float kEffectScale = 2.0f;
constexpr int kEffectEnd = 25;

// The cast drops the fraction and fabs the sign: an offset of -3900 gives 3900 / 768 = 5.08, so
// level 5, the first with saucers.
int climbLevelOfBackground() {
    return static_cast<int>(std::fabs(Dispatch::createDispatch()->backgroundOffset) / kLevelHeight);
}

/// A saucer's time for one leg of its patrol: 1.00 to 1.99 s, one draw.
float drawCrossingSeconds() { return (lrand48() % 100 + 100) / 100.0f; }

const char* crashEffectFile(KindsOfBell kind) {
    switch (kind) {
        case KindsOfBell::write: return "crashEffect/writeCrashEffect.csb";
        case KindsOfBell::pink: return "crashEffect/pinkCrashEffect.csb";
        case KindsOfBell::red: return "crashEffect/redCrashEffect.csb";
        default: return "crashEffect/goldCrashEffect.csb";
    }
}


}  // namespace

engine::Ref<Data_Bell> Data_Bell::create() { return engine::makeObject<Data_Bell>(); }

bool Data_Bell::init() {
    if (!Node::init()) return false;
    engine::SpriteFrameCache::instance().addSpriteFramesWithFile("birdFly/FlyBrid0.plist");
    engine::Ref<engine::Sprite> measure = engine::Sprite::createWithSpriteFrameName("bell1.png");
    // Measured at the scale setBellKind gives its sprites; Layer_Bell::randXOfBell keeps this
    // width free at both sides of the window.
    Dispatch::createDispatch()->bellSize = measure->contentSize() * kBellScale;
    return true;
}

engine::Ref<engine::Sprite> Data_Bell::setBellKind(KindsOfBell kind) {
    engine::Ref<engine::Sprite> bell = engine::Sprite::create();
    // Numbers both the frame and the tag. It can part from kind below, and the caller is not told
    // except through the tag.
    int value = static_cast<int>(kind);
    std::string frame;
    if (climbLevelOfBackground() < kFirstHighLevel) {
        frame = engine::formatText("bell%d.png", value);
        bell->setTag(value);
    } else {
        // There is no black saucer: high up a black draw is a harmless gold one.
        if (kind == KindsOfBell::black) value = static_cast<int>(KindsOfBell::gold);
        frame = engine::formatText("ufo%d.png", value);
        // One tag holds both facts: 101 is a saucer because it is not below 100, and gold because
        // 101 - 100 = 1.
        bell->setTag(value + kSaucerTagOffset);
    }
    bell->setSpriteFrame(frame);
    bell->setScale(kBellScale);
    // Rotation turns about the anchor, so the swing pivots at the bell's top edge.
    bell->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
    return bell;
}

void Data_Bell::setBellAction(engine::Node* bell, engine::Vec2 position) {
    if (!bell) return;
    bell->setPosition(position);
    // Goes by the tag, not by the current climb level, so the motion fits the picture even if the
    // level has changed since the sprite was made.
    if (bell->tag() < kSaucerTagOffset) {
        // RotateTo aims at an absolute angle: from rest the first leg turns only 30 degrees, each
        // later one 60, in the same 2 s.
        engine::Ref<engine::RotateTo> right = engine::RotateTo::create(kSwingSeconds, kSwingDegrees);
        engine::Ref<engine::RotateTo> left = engine::RotateTo::create(kSwingSeconds, -kSwingDegrees);
        bell->runAction(engine::RepeatForever::create(engine::Sequence::create(right, left)));
        return;
    }
    const float seconds = drawCrossingSeconds();
    const float rightEnd = engine::Director::instance().visibleSize().width - bell->contentSize().width;
    // The time is drawn without regard to the distance, so a saucer placed near the right end
    // drifts there slowly.
    engine::Ref<engine::MoveTo> enter = engine::MoveTo::create(seconds, engine::Vec2(rightEnd, position.y));
    // The callback is held by the saucer's action; a strong reference in it would keep the factory
    // alive as long as that action.
    engine::WeakRef<Data_Bell> factory(this);
    engine::Ref<engine::CallFuncN> patrol = engine::CallFuncN::create([factory](engine::Node* saucer) {
        if (Data_Bell* self = factory.get()) self->moveRecycl(saucer);
    });
    // The sequence holds the patrol back until the flight has ended, so two moves never pull at
    // the saucer together.
    bell->runAction(engine::Sequence::create(enter, patrol));
}

void Data_Bell::moveRecycl(engine::Node* node) {
    if (!node) return;
    // Drawn once and shared by both legs, then repeated with them: a remainder of 50 gives 1.50 s
    // each way for the whole patrol.
    const float seconds = drawCrossingSeconds();
    const float width = node->contentSize().width;
    // Read once, in the parent's coordinates, so the patrol keeps its height on the layer while
    // the layer itself scrolls.
    const float y = node->positionY();
    const float rightEnd = engine::Director::instance().visibleSize().width - width;
    // Left comes first because setBellAction hands the saucer over at the right end.
    engine::Ref<engine::MoveTo> toLeft = engine::MoveTo::create(seconds, engine::Vec2(width, y));
    engine::Ref<engine::MoveTo> toRight = engine::MoveTo::create(seconds, engine::Vec2(rightEnd, y));
    node->runAction(engine::RepeatForever::create(engine::Sequence::create(toLeft, toRight)));
}

engine::Ref<engine::Node> Data_Bell::setBrid() {
    const char* file = "birdFly/birdFly.csb";
    engine::Ref<engine::Node> bird = loadSceneFile(file);
    bird->setScale(kBellScale);
    bird->setTag(kBirdTag);
    // Replaces only the reference to the previous bird's timeline; that bird's own action is not
    // stopped here.
    birdTimeline = engine::SceneReader::createTimeline(file);
    if (birdTimeline) {
        birdTimeline->gotoFrameAndPlay(0, kBirdFlapEnd, true);
        birdTimeline->setTag(kBirdTimelineTag);
        birdTimeline->setTimeSpeed(kBirdFlapSpeed);
        bird->runAction(birdTimeline);
    }
    return bird;
}

void Data_Bell::setCrashBird(engine::Node* bird) {
    if (!bird) return;
    if (engine::Node* part = findNodeByTag(bird, kBirdPartTag)) part->setScale(kCaughtBirdPartScale);
    // A full visible height carries the bird off the bottom from wherever on the screen it was
    // caught. The flapping is not stopped, and removing the node is left to the caller.
    const float drop = engine::Director::instance().visibleSize().height;
    bird->runAction(engine::MoveBy::create(kBirdFallSeconds, engine::Vec2(0, -drop)));
}

engine::Ref<engine::Node> Data_Bell::setCrashEffect(KindsOfBell kind) {
    const char* file = crashEffectFile(kind);
    engine::Ref<engine::Node> effect = loadSceneFile(file);
    effect->setScale(kEffectScale);
    // Comes from the same file as the nodes it animates; without a timeline the effect is returned
    // as a still picture.
    if (engine::Ref<engine::Timeline> play = engine::SceneReader::createTimeline(file)) {
        play->gotoFrameAndPlay(0, kEffectEnd, false);
        effect->runAction(play);
    }
    return effect;
}
