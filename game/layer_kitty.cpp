#include "game/layer_kitty.hpp"

#include <cmath>
#include <string>

#include "core/dispatch.hpp"
#include "engine/actions/interval_actions.hpp"
#include "engine/scene/director.hpp"
#include "game/data_kitty.hpp"
#include "game/jump_curve.hpp"

namespace {

constexpr float kFrameStep = 1.0f / 60;
constexpr float kStateCheckInterval = 1.0f / 6;
constexpr float kFastStep = 26;      // tap steering, and following a far finger
constexpr float kSlowStep = 10;      // following a finger within 0.4 x W
constexpr float kDragThreshold = 52; // horizontal travel before a move counts as a drag
constexpr float kSnapDistance = 10;  // a finger this close is reached at once

const std::string kCheckState = "checkKittyState";
const std::string kYMove = "kittyYMove";
const std::string kCheckMove = "kittyCheckMove";
const std::string kMoveX = "kittyMoveX";

/// The way a step covers offset. The steppers go by the offset they reduce, not by the
/// side the finger was last seen on: a finger that slips past the kitty before tap
/// steering's first step (too short a slip to be a drag) turns `direction` round, and
/// stepping that way would make the offset grow and the kitty run off for ever.
float towards(float offset) { return offset < 0 ? -1.0f : 1.0f; }

}  // namespace

engine::Ref<Layer_Kitty> Layer_Kitty::create() { return engine::makeObject<Layer_Kitty>(); }

bool Layer_Kitty::init() {
    if (!Layer::init()) return false;
    addKitty();
    if (!kittySprite) return false;

    engine::Ref<engine::TouchListener> listener = engine::TouchListener::create();
    listener->swallowTouches = true;
    engine::WeakRef<Layer_Kitty> self(this);
    listener->onTouchBegan = [self](const engine::Touch& touch) {
        Layer_Kitty* layer = self.get();
        return layer ? layer->onTouchBegan(touch) : false;
    };
    listener->onTouchMoved = [self](const engine::Touch& touch) {
        if (Layer_Kitty* layer = self.get()) layer->onTouchMoved(touch);
    };
    listener->onTouchEnded = [self](const engine::Touch& touch) {
        if (Layer_Kitty* layer = self.get()) layer->onTouchEnded(touch);
    };
    kittySprite->addTouchListener(listener);
    return true;
}

void Layer_Kitty::addKitty() {
    engine::Ref<Data_Kitty> kitty = Data_Kitty::create();
    if (!kitty) return;
    kittyData = kitty.get();
    kittySprite = kittyData->createKitty();
    kittySprite->setPosition(engine::Director::instance().visibleSize().width / 2, groundY());
    kittyData->setKittyDirection(direction);
    schedule([this](float dt) { checkKittyState(dt); }, kStateCheckInterval, kCheckState);
    addChild(kittyData);
    kittyData->setKittyAction(1);
}

bool Layer_Kitty::onTouchBegan(const engine::Touch& touch) {
    touchPoint = touch.location;
    touchStart = touch.location;
    tapOffset = touch.location.x - kittySprite->positionX();
    faceFinger(tapOffset);
    touching = true;
    fallStarted = landed = followActive = false;
    if (!climbing && !groundJumpActive) {
        // jumpFrame carries on from where it is: 0 after a landing.
        groundJumpActive = true;
        schedule([this](float dt) { kittyYMove(dt); }, 0, kYMove);
    }
    schedule([this](float dt) { kittyCheckMove(dt); }, 0, kCheckMove);
    if (!jumpPoseSet) {
        jumpPoseSet = true;
        kittyData->setKittyAction(3);
    }
    return true;
}

void Layer_Kitty::onTouchMoved(const engine::Touch& touch) {
    touchPoint = touch.location;
    dragOffset = touch.location.x - kittySprite->positionX();
    faceFinger(dragOffset);
    if (std::fabs(touchStart.x - touch.location.x) < kDragThreshold) return;
    unschedule(kCheckMove);
    if (std::fabs(dragOffset) < kSnapDistance) {
        kittySprite->setPositionX(touchPoint.x - 2.0f * direction);
    } else if (!followActive) {
        followActive = true;
        schedule([this](float dt) { kittyMoveX(dt); }, 0, kMoveX);
    }
}

void Layer_Kitty::onTouchEnded(const engine::Touch& /*touch*/) {
    touching = false;
    followActive = false;
    unschedule(kMoveX);   // tap steering, if any, goes on
}

void Layer_Kitty::checkKittyState(float /*dt*/) {
    if (kittySprite->positionY() > groundY() || touching || landed) return;
    landed = true;
    if (!Dispatch::createDispatch()->firstCatchDone) kittyData->setKittyAction(1);
}

void Layer_Kitty::kittyYMove(float /*dt*/) {
    jumpFrame += 1;
    kittySprite->setPositionY(groundY() + jumpCurve(30, 45, jumpFrame, JumpForm::Position));
    const float speed = 30.0f + float(jumpFrame) * -45.0f / 60.0f;
    if (speed < 0 && !fallStarted) {
        fallStarted = true;
        kittyData->setKittyAction(5);
        return;
    }
    if (kittySprite->positionY() <= groundY()) {
        kittyJumpOnce();
        kittyData->setKittyAction(0);
        jumpPoseSet = false;
        jumpFrame = 0;
        unschedule(kYMove);
    }
}

void Layer_Kitty::kittyCheckMove(float /*dt*/) {
    if (std::fabs(tapOffset) <= kFastStep) {
        unschedule(kCheckMove);
        return;
    }
    const float step = kFastStep * towards(tapOffset);
    stepKittyX(step);
    tapOffset -= step;
}

void Layer_Kitty::kittyMoveX(float /*dt*/) {
    const float distance = std::fabs(dragOffset);
    if (distance < kFastStep) return;
    const float farLimit = 0.4f * engine::Director::instance().winSize().width;
    // Exactly at the limit neither speed applies.
    float step = 0;
    if (distance > farLimit) step = kFastStep;
    else if (distance < farLimit) step = kSlowStep;
    else return;
    step *= towards(dragOffset);
    stepKittyX(step);
    dragOffset -= step;
}

void Layer_Kitty::kittyJumpOnce() {
    groundJumpActive = false;
    climbing = false;
}

void Layer_Kitty::stopKittyMove_Y() { unschedule(kYMove); }

float Layer_Kitty::groundY() { return 0.1f * engine::Director::instance().winSize().height; }

void Layer_Kitty::faceFinger(float offset) {
    // |offset| / offset is 0 / 0 for a finger right at the kitty: it gives no side, so
    // the kitty keeps both its direction and the way it faces.
    if (offset == 0 || !std::isfinite(offset)) return;
    direction = static_cast<std::int8_t>(std::fabs(offset) / offset);
    kittyData->setKittyDirection(static_cast<std::int8_t>(-direction));
}

void Layer_Kitty::stepKittyX(float dx) {
    kittySprite->runAction(engine::MoveBy::create(kFrameStep, engine::Vec2(dx, 0)));
}
