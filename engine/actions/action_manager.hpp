// Owns the running actions of every node and steps them once per tick, before any
// scheduled callback. Actions added during a tick take their first step in the next
// one; an action removed during a tick (even by its own callback) is not stepped again.
// A paused target's actions wait.
//
// An action is started (startWithTarget) at its first step. When it is done, or removed,
// its stop() is called and the manager lets go of it. Pausing is per target, as in the
// scheduler: addAction(..., paused = true) pauses the target until resumeTarget().
#pragma once

#include <functional>
#include <vector>

#include "engine/base/pointer_set.hpp"

#include "engine/actions/action.hpp"

namespace engine {

class ActionManager {
public:
    /// Logs and ignores a null action or target, or an action that is already running.
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(Node* target);
    /// The first running action of target with the tag.
    void removeActionByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t numberOfRunningActionsInTarget(const Node* target) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;
    void update(float dt);

    /// Stops and drops every action and every target's paused state.
    void clear();

private:
    struct Entry {
        Ref<Action> action;
        Node* target;
        bool started;
        bool removed;
        bool paused;
    };
    const Entry* findLive(const std::function<bool(const Entry&)>& match) const;
    /// Stops the matching actions; during an update they are marked, otherwise erased.
    void removeWhere(const std::function<bool(const Entry&)>& match, bool firstOnly);
    void setPausedFlags(const Node* target, bool paused);

    std::vector<Entry> m_entries;
    std::vector<Entry> m_pending;
    PointerSet<Node> m_paused;
    bool m_updating = false;
};

}  // namespace engine
