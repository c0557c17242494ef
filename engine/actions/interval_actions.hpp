// The actions that change a node over a duration. Each ends exactly at its target value
// (a move-by exactly its delta from where it started, plus any other moves meanwhile).
// create() answers null only for a bad argument (a null inner action); durations below 0
// count as 0.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/actions/action.hpp"
#include "engine/base/geometry.hpp"

namespace engine {

/// Moves by delta. Several move-bys (and direct position changes) on one node add up:
/// each step moves the node by this action's share of delta from wherever it is now.
class MoveBy : public FiniteTimeAction {
public:
    static Ref<MoveBy> create(float duration, Vec2 delta);
    bool init(float duration, Vec2 delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Ref<Action> clone() const override;

protected:
    /// Puts the target at m_start + offset, then remembers where it was put.
    void placeAt(Vec2 offset);
    /// Takes up moves made by others since the last step.
    void followTarget();
    Vec2 m_delta;
    Vec2 m_start;
    Vec2 m_previous;
};

/// Moves to an absolute position (the delta is taken when the action starts).
class MoveTo : public MoveBy {
public:
    static Ref<MoveTo> create(float duration, Vec2 position);
    bool init(float duration, Vec2 position);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Ref<Action> clone() const override;

private:
    Vec2 m_end;
    Vec2 m_origin;
};

class ScaleTo : public FiniteTimeAction {
public:
    static Ref<ScaleTo> create(float duration, float scale);
    static Ref<ScaleTo> create(float duration, float scaleX, float scaleY);
    bool init(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Ref<Action> clone() const override;

private:
    float m_endX = 1, m_endY = 1, m_startX = 1, m_startY = 1;
};

class RotateBy : public FiniteTimeAction {
public:
    static Ref<RotateBy> create(float duration, float degrees);
    bool init(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Ref<Action> clone() const override;

private:
    float m_delta = 0, m_start = 0;
};

/// Rotates to an angle along the shorter way round (as a player expects of a swing).
/// It ends at the angle asked for when that lies within half a turn of the start, else
/// at the same direction a whole turn away.
class RotateTo : public FiniteTimeAction {
public:
    static Ref<RotateTo> create(float duration, float degrees);
    bool init(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Ref<Action> clone() const override;

private:
    float m_end = 0, m_start = 0, m_delta = 0;
};

/// Opacity from where it is to the given one (partial steps truncate to whole values).
class FadeTo : public FiniteTimeAction {
public:
    static Ref<FadeTo> create(float duration, std::uint8_t opacity);
    bool init(float duration, std::uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Ref<Action> clone() const override;

private:
    std::uint8_t m_end = 255, m_start = 255;
};

class DelayTime : public FiniteTimeAction {
public:
    static Ref<DelayTime> create(float duration);
    bool init(float duration);
    void update(float) override {}
    Ref<Action> clone() const override;
};

/// Runs its actions one after another; time left over when one ends goes to the next.
/// An action is started when the sequence reaches it; with no time left over, only an
/// instant (0 s) action is started in the same step, a longer one waits for the next.
/// Null entries are skipped (logged); an empty sequence is done at its first step.
class Sequence : public FiniteTimeAction {
public:
    static Ref<Sequence> create(std::vector<Ref<FiniteTimeAction>> actions);
    template <class... A>
    static Ref<Sequence> create(Ref<A>... actions) {
        return create(std::vector<Ref<FiniteTimeAction>>{Ref<FiniteTimeAction>(actions)...});
    }
    bool init(std::vector<Ref<FiniteTimeAction>> actions);
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    void update(float) override {}
    void stop() override;
    Ref<Action> clone() const override;

private:
    void runFrom(double dt);
    std::vector<Ref<FiniteTimeAction>> m_actions;
    std::size_t m_current = 0;
    bool m_currentStarted = false;
};

/// Repeats its action for ever, handing leftover time to the next round. A 0 s inner
/// action runs one round a step.
class RepeatForever : public Action {
public:
    static Ref<RepeatForever> create(Ref<FiniteTimeAction> action);
    bool init(Ref<FiniteTimeAction> action);
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    void stop() override;
    Ref<Action> clone() const override;

private:
    Ref<FiniteTimeAction> m_inner;
};

}  // namespace engine
