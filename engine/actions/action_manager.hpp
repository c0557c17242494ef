// Owns the running actions of every node and steps them once per tick, before any
// scheduled callback. Actions added during a tick take their first step in the next
// one; an action removed during a tick (even by its own callback) is not stepped again.
// A paused target's actions wait.
#pragma once

#include <vector>

#include "engine/actions/action.hpp"

namespace engine {

class ActionManager {
public:
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(Node* target);
    void removeActionByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t numberOfRunningActionsInTarget(const Node* target) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    void update(float dt);

private:
    struct Entry {
        Ref<Action> action;
        Node* target;
        bool started;
        bool removed;
    };
    std::vector<Entry> m_entries;
    std::vector<Entry> m_pending;
    std::vector<const Node*> m_paused;
    bool m_updating = false;
};

}  // namespace engine
