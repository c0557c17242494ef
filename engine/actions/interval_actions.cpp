/*
 * Turns a progress value t into node positions, scales, angles and opacities, and chains or
 * repeats such actions. The actions that change the node record its state in startWithTarget() and
 * work out each update() from that record, and from t = 1 on they use the full end value or delta
 * instead of an interpolated one. Sequence and RepeatForever override step() and hand the
 * leftover() of a finished child to the next child or round. A child must be started before it is
 * stepped. clone() copies the parameters and the tag, not the progress.
 */
#include "engine/actions/interval_actions.hpp"

#include <cmath>

#include "engine/base/log.hpp"
#include "engine/scene/node.hpp"

namespace engine {
namespace {

constexpr const char* kTag = "actions";
// More rounds than this in one step means a near-zero inner duration: stop for this frame.
constexpr int kMaxRoundsPerStep = 1000;

float lerp(float from, float to, float t) { return from + (to - from) * t; }

// clone() answers a plain Action, so the copy is cast back to the type that Sequence and
// RepeatForever hold. The local Ref keeps the object alive while the returned one is made from the
// raw pointer; a failed cast gives a null Ref.
Ref<FiniteTimeAction> cloneFinite(const FiniteTimeAction& action) {
    Ref<Action> copy = action.clone();
    return Ref<FiniteTimeAction>(dynamic_cast<FiniteTimeAction*>(copy.get()));
}

}  // namespace

// --- MoveBy / MoveTo --------------------------------------------------------

Ref<MoveBy> MoveBy::create(float duration, Vec2 delta) { return makeObject<MoveBy>(duration, delta); }

bool MoveBy::init(float duration, Vec2 delta) {
    setDuration(duration);
    m_delta = delta;
    return true;
}

void MoveBy::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    if (!target) return;
    m_start = target->position();
    // With both equal, the first followTarget() takes up only moves made after the start.
    m_previous = m_start;
}

// Shifts the start by whatever others moved the node since it was last placed. Placed at x = 10
// and found at x = 13, m_start.x grows by 3, so the outside move is kept instead of being undone.
// It must run before placeAt(), which overwrites m_previous.
void MoveBy::followTarget() {
    m_start += m_target->position() - m_previous;
}

void MoveBy::placeAt(Vec2 offset) {
    m_target->setPosition(m_start + offset);
    // Read back: a node may adjust the position it is given.
    m_previous = m_target->position();
}

void MoveBy::update(float t) {
    if (!m_target) return;
    followTarget();
    placeAt(t >= 1.0f ? m_delta : m_delta * t);
}

Ref<Action> MoveBy::clone() const {
    Ref<MoveBy> copy = create(m_duration, m_delta);
    if (copy) copy->setTag(m_tag);
    return copy;
}

Ref<MoveTo> MoveTo::create(float duration, Vec2 position) { return makeObject<MoveTo>(duration, position); }

bool MoveTo::init(float duration, Vec2 position) {
    setDuration(duration);
    m_end = position;
    return true;
}

// The base call comes first because it fills m_start, from which the delta is measured. Each start
// measures anew, so a repeated round that begins at m_end has a zero delta.
void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    if (!target) return;
    // Stays fixed while followTarget() shifts m_start; if the two are still equal at the end,
    // others have made no net move.
    m_origin = m_start;
    m_delta = m_end - m_start;
}

void MoveTo::update(float t) {
    if (!m_target) return;
    followTarget();
    // Nobody else moved the node: land on the very position asked for, not start + delta.
    if (t >= 1.0f && m_start == m_origin) {
        m_target->setPosition(m_end);
        m_previous = m_target->position();
        return;
    }
    placeAt(t >= 1.0f ? m_delta : m_delta * t);
}

Ref<Action> MoveTo::clone() const {
    Ref<MoveTo> copy = create(m_duration, m_end);
    if (copy) copy->setTag(m_tag);
    return copy;
}

// --- ScaleTo ----------------------------------------------------------------

Ref<ScaleTo> ScaleTo::create(float duration, float scale) { return makeObject<ScaleTo>(duration, scale, scale); }

Ref<ScaleTo> ScaleTo::create(float duration, float scaleX, float scaleY) {
    return makeObject<ScaleTo>(duration, scaleX, scaleY);
}

bool ScaleTo::init(float duration, float scaleX, float scaleY) {
    setDuration(duration);
    m_endX = scaleX;
    m_endY = scaleY;
    return true;
}

void ScaleTo::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    if (!target) return;
    m_startX = target->scaleX();
    m_startY = target->scaleY();
}

void ScaleTo::update(float t) {
    if (!m_target) return;
    if (t >= 1.0f) m_target->setScale(m_endX, m_endY);
    else m_target->setScale(lerp(m_startX, m_endX, t), lerp(m_startY, m_endY, t));
}

Ref<Action> ScaleTo::clone() const {
    Ref<ScaleTo> copy = create(m_duration, m_endX, m_endY);
    if (copy) copy->setTag(m_tag);
    return copy;
}

// --- RotateBy / RotateTo ----------------------------------------------------

Ref<RotateBy> RotateBy::create(float duration, float degrees) { return makeObject<RotateBy>(duration, degrees); }

bool RotateBy::init(float duration, float degrees) {
    setDuration(duration);
    m_delta = degrees;
    return true;
}

void RotateBy::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    if (target) m_start = target->rotation();
}

void RotateBy::update(float t) {
    if (!m_target) return;
    m_target->setRotation(t >= 1.0f ? m_start + m_delta : m_start + m_delta * t);
}

Ref<Action> RotateBy::clone() const {
    Ref<RotateBy> copy = create(m_duration, m_delta);
    if (copy) copy->setTag(m_tag);
    return copy;
}

Ref<RotateTo> RotateTo::create(float duration, float degrees) { return makeObject<RotateTo>(duration, degrees); }

bool RotateTo::init(float duration, float degrees) {
    setDuration(duration);
    m_end = degrees;
    return true;
}

void RotateTo::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    if (!target) return;
    m_start = target->rotation();
    // fmod keeps the sign of its first argument, so diff lies between -360 and 360 and one
    // correction by a whole turn is enough. From 350 to 10 the raw -340 becomes 20; from 10 to 350
    // the raw 340 becomes -20. Exactly 180 or -180 is left as it is.
    float diff = std::fmod(m_end - m_start, 360.0f);
    if (diff > 180.0f) diff -= 360.0f;
    if (diff < -180.0f) diff += 360.0f;
    m_delta = diff;
}

void RotateTo::update(float t) {
    if (!m_target) return;
    if (t < 1.0f) {
        m_target->setRotation(m_start + m_delta * t);
        return;
    }
    // The angle asked for, give or take the whole turns the shorter way took on.
    const float turns = std::round((m_start + m_delta - m_end) / 360.0f);
    // From 350 to 10 the sum m_start + m_delta is 370, so turns is 1 and the node ends at 370;
    // setting 10 would jump back a whole turn in the last step. From 0 to 90 turns is 0 and m_end
    // is set without any arithmetic.
    m_target->setRotation(turns == 0 ? m_end : m_end + 360.0f * turns);
}

Ref<Action> RotateTo::clone() const {
    Ref<RotateTo> copy = create(m_duration, m_end);
    if (copy) copy->setTag(m_tag);
    return copy;
}

// --- FadeTo / DelayTime -----------------------------------------------------

Ref<FadeTo> FadeTo::create(float duration, std::uint8_t opacity) { return makeObject<FadeTo>(duration, opacity); }

bool FadeTo::init(float duration, std::uint8_t opacity) {
    setDuration(duration);
    m_end = opacity;
    return true;
}

void FadeTo::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    if (target) m_start = target->opacity();
}

void FadeTo::update(float t) {
    if (!m_target) return;
    // The end value is set directly because truncating an interpolated one could fall one short.
    // On the way from 0 to 255, t = 0.5 gives 127.5 and sets 127.
    if (t >= 1.0f) m_target->setOpacity(m_end);
    else m_target->setOpacity(static_cast<std::uint8_t>(lerp(m_start, m_end, t)));
}

Ref<Action> FadeTo::clone() const {
    Ref<FadeTo> copy = create(m_duration, m_end);
    if (copy) copy->setTag(m_tag);
    return copy;
}

Ref<DelayTime> DelayTime::create(float duration) { return makeObject<DelayTime>(duration); }

bool DelayTime::init(float duration) {
    setDuration(duration);
    return true;
}

Ref<Action> DelayTime::clone() const {
    Ref<DelayTime> copy = create(m_duration);
    if (copy) copy->setTag(m_tag);
    return copy;
}

// --- Sequence ---------------------------------------------------------------

Ref<Sequence> Sequence::create(std::vector<Ref<FiniteTimeAction>> actions) {
    return makeObject<Sequence>(std::move(actions));
}

bool Sequence::init(std::vector<Ref<FiniteTimeAction>> actions) {
    // Summed in double so that rounding to float happens once, not at each addition.
    double total = 0;
    for (Ref<FiniteTimeAction>& action : actions) {
        if (!action) {
            log::error(kTag, "Sequence: a null action is skipped");
            continue;
        }
        total += action->duration();
        m_actions.push_back(std::move(action));
    }
    setDuration(static_cast<float>(total));
    return true;
}

// Rewinds without starting a child. runFrom() does that on arrival, so a MoveTo in second place
// measures from where the first action left the node.
void Sequence::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    m_current = 0;
    m_currentStarted = false;
}

void Sequence::step(float dt) {
    m_stepped = true;
    m_elapsed += dt;
    runFrom(dt);
}

// Spends dt on the current child and carries what is left to the next. With children of 0.25 s and
// 0.5 s, a step of 0.4 s finishes the first and gives the second 0.15 s.
void Sequence::runFrom(double dt) {
    double remaining = dt;
    while (m_current < m_actions.size()) {
        if (!m_target) return;   // stopped by a callback of an earlier action
        FiniteTimeAction& action = *m_actions[m_current];
        if (!m_currentStarted) {
            // Set before the start, so that a stop() arriving during it finds this child marked as
            // started and stops it too.
            m_currentStarted = true;
            action.startWithTarget(m_target);
        }
        action.step(static_cast<float>(remaining));
        // A callback inside the step may have stopped the sequence; the index and the child are
        // then left alone. An unfinished child has no time to pass on.
        if (!m_target || !action.isDone()) return;
        remaining = action.leftover();
        action.stop();
        ++m_current;
        m_currentStarted = false;
        // No time left: only an instant action may still run in this step.
        if (m_current < m_actions.size() && remaining <= 0 && m_actions[m_current]->duration() > 0) return;
    }
    // Reached only when no child remains. The unused time is kept for an enclosing action to pass
    // on; an empty sequence leaves the whole step.
    m_leftover = remaining;
}

// An empty sequence has its index at the end from the start, so m_stepped is what holds it back
// until its first step.
bool Sequence::isDone() const { return m_stepped && m_current >= m_actions.size(); }

// Finished children were already stopped in runFrom(), so only one that is under way needs it
// here. Clearing the flag keeps a second stop() from reaching the child again.
void Sequence::stop() {
    if (m_current < m_actions.size() && m_currentStarted) m_actions[m_current]->stop();
    m_currentStarted = false;
    FiniteTimeAction::stop();
}

Ref<Action> Sequence::clone() const {
    std::vector<Ref<FiniteTimeAction>> copies;
    copies.reserve(m_actions.size());
    for (const Ref<FiniteTimeAction>& action : m_actions) copies.push_back(cloneFinite(*action));
    Ref<Sequence> copy = create(std::move(copies));
    if (copy) copy->setTag(m_tag);
    return copy;
}

// --- RepeatForever ----------------------------------------------------------

Ref<RepeatForever> RepeatForever::create(Ref<FiniteTimeAction> action) {
    return makeObject<RepeatForever>(std::move(action));
}

bool RepeatForever::init(Ref<FiniteTimeAction> action) {
    if (!action) {
        log::error(kTag, "RepeatForever: no action to repeat");
        return false;
    }
    m_inner = std::move(action);
    return true;
}

// The inner action is started at once, since step() expects to find it started.
void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_inner->startWithTarget(target);
}

// Runs as many rounds as dt covers. With an inner action of 0.1 s, a step of 0.25 s finishes two
// rounds and gives the third 0.05 s.
void RepeatForever::step(float dt) {
    double remaining = dt;
    for (int round = 0; round < kMaxRoundsPerStep; ++round) {
        if (!m_target) return;
        m_inner->step(static_cast<float>(remaining));
        // Asked again after the inner step because a callback in it may have stopped this action;
        // going on would restart the inner action without a target.
        if (!m_target || !m_inner->isDone()) return;
        remaining = m_inner->leftover();
        m_inner->stop();
        m_inner->startWithTarget(m_target);
        // The restart above comes before this return, so the next step finds the inner action
        // ready. A zero duration uses up no time, so without the second test the loop would spin
        // to its limit.
        if (remaining <= 0 || m_inner->duration() <= 0) return;
    }
}

void RepeatForever::stop() {
    m_inner->stop();
    Action::stop();
}

Ref<Action> RepeatForever::clone() const {
    Ref<RepeatForever> copy = create(cloneFinite(*m_inner));
    if (copy) copy->setTag(m_tag);
    return copy;
}

}  // namespace engine
