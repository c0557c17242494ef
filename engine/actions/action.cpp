/*
 * Keeps the clock of actions that have a duration. startWithTarget() resets it, step() adds the
 * frame time and hands the clamped fraction to the subclass's update(), and isDone() compares the
 * elapsed time with the duration.
 */
#include "engine/actions/action.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

void FiniteTimeAction::setDuration(float seconds) {
    m_duration = std::isfinite(seconds) && seconds > 0 ? seconds : 0.0f;
}

void FiniteTimeAction::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_elapsed = 0;
    m_leftover = 0;
    m_started = true;
    m_stepped = false;
}

float FiniteTimeAction::progress() const {
    if (m_duration <= 0) return 1.0f;
    // Both in double: a step of exactly the duration gives exactly 1.
    return static_cast<float>(std::min(1.0, m_elapsed / static_cast<double>(m_duration)));
}

void FiniteTimeAction::step(float dt) {
    m_stepped = true;
    m_elapsed += dt;
    update(progress());
    // With a duration of 0.5 s, a step that takes the elapsed time from 0.4 to 0.7 applies
    // fraction 1 and leaves 0.2 s.
    if (isDone()) m_leftover = m_elapsed - static_cast<double>(m_duration);
}

// m_stepped keeps a 0 s action from counting as done before its first step has applied its amount.
bool FiniteTimeAction::isDone() const { return m_stepped && m_elapsed >= static_cast<double>(m_duration); }

double FiniteTimeAction::leftover() const { return m_leftover; }

}  // namespace engine
