// Actions that complete at their first step: a call-back, with or without the node.
// The call may change anything, remove its own node included (the action is then
// stopped and never called again).
#pragma once

#include <functional>

#include "engine/actions/action.hpp"

namespace engine {

class CallFunc : public FiniteTimeAction {
public:
    static Ref<CallFunc> create(std::function<void()> fn);
    bool init(std::function<void()> fn);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Ref<Action> clone() const override;

private:
    std::function<void()> m_fn;
    bool m_called = false;
};

/// Calls fn with the node the action runs on.
class CallFuncN : public FiniteTimeAction {
public:
    static Ref<CallFuncN> create(std::function<void(Node*)> fn);
    bool init(std::function<void(Node*)> fn);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Ref<Action> clone() const override;

private:
    std::function<void(Node*)> m_fn;
    bool m_called = false;
};

}  // namespace engine
