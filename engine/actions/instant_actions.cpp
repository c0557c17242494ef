/*
 * Wraps a stored function as an action whose first update with a target makes the call.
 * startWithTarget() resets the m_called latch, so an action started again, as in a repeat, calls
 * once more. The latch is set before the call, so an update() reached from inside the callback
 * does not call twice.
 */
#include "engine/actions/instant_actions.hpp"

namespace engine {

Ref<CallFunc> CallFunc::create(std::function<void()> fn) { return makeObject<CallFunc>(std::move(fn)); }

bool CallFunc::init(std::function<void()> fn) {
    m_fn = std::move(fn);
    return true;
}

void CallFunc::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    m_called = false;
}

void CallFunc::update(float) {
    if (m_called || !m_target) return;
    m_called = true;
    // A copy: the call may drop the last reference to this action.
    std::function<void()> fn = m_fn;
    if (fn) fn();
}

Ref<Action> CallFunc::clone() const { return create(m_fn); }

Ref<CallFuncN> CallFuncN::create(std::function<void(Node*)> fn) { return makeObject<CallFuncN>(std::move(fn)); }

bool CallFuncN::init(std::function<void(Node*)> fn) {
    m_fn = std::move(fn);
    return true;
}

void CallFuncN::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    m_called = false;
}

void CallFuncN::update(float) {
    if (m_called || !m_target) return;
    m_called = true;
    // The local copy stays valid if the callback releases this action, and no member is touched
    // after the call.
    std::function<void(Node*)> fn = m_fn;
    if (fn) fn(m_target);
}

Ref<Action> CallFuncN::clone() const { return create(m_fn); }

}  // namespace engine
