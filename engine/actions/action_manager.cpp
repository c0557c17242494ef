/*
 * Runs actions on nodes, one step per update(). Entries live in m_entries, or wait in m_pending
 * when added during an update, and a removal made during an update only marks them; the end of
 * update() drops the marked ones and takes the pending ones in. An action's callbacks can
 * therefore add, remove or pause actions without disturbing the loop. m_paused remembers paused
 * nodes, so that actions added to them later start paused too.
 */
#include "engine/actions/action_manager.hpp"

#include <algorithm>

#include "engine/base/log.hpp"

namespace engine {
namespace {
constexpr const char* kTag = "actions";
}  // namespace

// Entries marked as removed are skipped, so an action removed during an update no longer counts as
// running and can be added again at once. The pointer is good only until the lists next change.
const ActionManager::Entry* ActionManager::findLive(const std::function<bool(const Entry&)>& match) const {
    for (const std::vector<Entry>* list : {&m_entries, &m_pending})
        for (const Entry& e : *list)
            if (!e.removed && match(e)) return &e;
    return nullptr;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        log::error(kTag, "addAction: an action and a target are needed");
        return;
    }
    if (findLive([action](const Entry& e) { return e.action.get() == action; })) {
        log::error(kTag, "addAction: the action is already running; run a clone() instead");
        return;
    }
    // Pausing works on the whole target: adding one action as paused also pauses those the node
    // already runs.
    if (paused) pauseTarget(target);
    Entry entry{Ref<Action>(action), target, false, false, paused || isTargetPaused(target)};
    (m_updating ? m_pending : m_entries).push_back(std::move(entry));
}

void ActionManager::removeWhere(const std::function<bool(const Entry&)>& match, bool firstOnly) {
    std::vector<Ref<Action>> stopped;
    for (std::vector<Entry>* list : {&m_entries, &m_pending}) {
        for (Entry& e : *list) {
            if (e.removed || !match(e)) continue;
            e.removed = true;
            stopped.push_back(e.action);
            if (firstOnly) break;
        }
        // The inner break leaves just one list; this one keeps a first-only removal from going on
        // to the pending list.
        if (firstOnly && !stopped.empty()) break;
    }
    // During an update the loop holds an index and a reference into m_entries, and erasing would
    // shift the entries under both, so the marked ones stay until update() ends.
    if (!m_updating) {
        std::erase_if(m_entries, [](const Entry& e) { return e.removed; });
        std::erase_if(m_pending, [](const Entry& e) { return e.removed; });
    }
    // The last references go here, after the lists are whole: an action may hold the last
    // reference to a node whose destructor comes back to this manager.
    for (const Ref<Action>& action : stopped) action->stop();
}

void ActionManager::removeAction(Action* action) {
    removeWhere([action](const Entry& e) { return e.action.get() == action; }, true);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    removeWhere([target](const Entry& e) { return e.target == target; }, false);
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    removeWhere([tag, target](const Entry& e) { return e.target == target && e.action->tag() == tag; }, true);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    const Entry* e = findLive([tag, target](const Entry& x) { return x.target == target && x.action->tag() == tag; });
    return e ? e->action.get() : nullptr;
}

// Paused and pending actions count too; only those marked as removed are left out.
std::size_t ActionManager::numberOfRunningActionsInTarget(const Node* target) const {
    std::size_t n = 0;
    for (const std::vector<Entry>* list : {&m_entries, &m_pending})
        for (const Entry& e : *list) n += !e.removed && e.target == target;
    return n;
}

void ActionManager::pauseTarget(Node* target) {
    if (!target) return;
    m_paused.insert(target);
    setPausedFlags(target, true);
}

void ActionManager::resumeTarget(Node* target) {
    m_paused.erase(target);
    setPausedFlags(target, false);
}

bool ActionManager::isTargetPaused(const Node* target) const {
    return m_paused.contains(target);
}

void ActionManager::setPausedFlags(const Node* target, bool paused) {
    for (std::vector<Entry>* list : {&m_entries, &m_pending})
        for (Entry& e : *list)
            if (e.target == target) e.paused = paused;
}

void ActionManager::update(float dt) {
    if (m_updating) {
        log::error(kTag, "update: called from inside an update; ignored");
        return;
    }
    m_updating = true;
    // By index: nothing is added to m_entries while updating (new actions wait in m_pending).
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        // This reference stays valid through the callbacks below because m_entries neither grows
        // nor shrinks while m_updating is set.
        Entry& e = m_entries[i];
        if (e.removed || e.paused) continue;
        const Ref<Action> action = e.action;   // alive through its own callbacks
        // Started late rather than in addAction(), so an action sees its node as it is just before
        // the first step, and a paused one does not start until it is resumed.
        if (!e.started) {
            e.started = true;
            action->startWithTarget(e.target);
        }
        action->step(dt);
        // The step may have removed this very action, in which case removeWhere() has already
        // stopped it; testing the mark avoids a second stop().
        if (!e.removed && action->isDone()) {
            e.removed = true;
            action->stop();
        }
    }
    m_updating = false;

    // Keeps the finished actions until the function returns, when both lists are whole again:
    // releasing one may destroy a node whose destructor calls back into this manager.
    std::vector<Entry> dead;
    // The stable form keeps the survivors in the order they were added, so they go on stepping in
    // that order: A, B, C with B removed becomes A, C, and the pending ones follow.
    auto keep = std::stable_partition(m_entries.begin(), m_entries.end(), [](const Entry& e) { return !e.removed; });
    std::move(keep, m_entries.end(), std::back_inserter(dead));
    m_entries.erase(keep, m_entries.end());
    for (Entry& e : m_pending) (e.removed ? dead : m_entries).push_back(std::move(e));
    m_pending.clear();
}

void ActionManager::clear() {
    removeWhere([](const Entry&) { return true; }, false);
    m_paused.clear();
}

}  // namespace engine
