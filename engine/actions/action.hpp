// Actions change a node over time. Timing under the fixed frame step: an action run in
// frame N takes its first step in frame N+1; each step adds dt to the elapsed time (kept
// in double precision) and applies the fraction elapsed / duration, clamped to 1, so an
// action lasting one frame step completes in one step with exactly its amount, one
// lasting 0 s completes at its first step, and longer ones end exactly at their targets.
// Sequences and repeats hand leftover time on to the next action in the same step.
//
// An action runs on one node at a time; to run the same motion twice, run a clone().
// Actions hold their target as a plain pointer: the action manager stops them (stop()
// clears the target) before their node goes, and every step checks for a target.
#pragma once

#include "engine/base/ref.hpp"

namespace engine {

class Node;

class Action : public Object {
public:
    /// Called once, when the action first steps (or when a sequence reaches it).
    virtual void startWithTarget(Node* target) { m_target = target; }
    /// Advances by dt seconds.
    virtual void step(float dt) = 0;
    virtual bool isDone() const = 0;
    /// Called when the action is removed from its target.
    virtual void stop() { m_target = nullptr; }
    /// A fresh copy of this action, not started.
    virtual Ref<Action> clone() const = 0;

    Node* target() const { return m_target; }
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

protected:
    Node* m_target = nullptr;
    int m_tag = -1;
};

/// An action with a duration, stepped to fractions 0..1 through update().
class FiniteTimeAction : public Action {
public:
    float duration() const { return m_duration; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    /// Applies fraction t (0..1) of the action.
    virtual void update(float t) = 0;
    /// Time stepped past the end (0 while running).
    double leftover() const;
    double elapsed() const { return m_elapsed; }
    /// Whether startWithTarget() has been called since it was made (or last finished a round).
    bool isStarted() const { return m_started; }

protected:
    /// A negative or non-finite duration counts as 0.
    void setDuration(float seconds);
    /// The fraction of the duration stepped so far, 0..1 (1 for a 0 s action).
    float progress() const;
    float m_duration = 0;
    double m_elapsed = 0;
    double m_leftover = 0;
    bool m_started = false;
    bool m_stepped = false;
};

}  // namespace engine
