/*
 * Keeps callbacks for target nodes and runs the due ones on each tick. The schedule calls build
 * entries, find() prevents a second live one for the same target and key, and update() walks the
 * list, handing timers to fireTimer(). m_ticking decides how entries come and go: outside a tick
 * the list is edited at once, while inside one additions wait in m_pending and removals only set a
 * flag, and update() settles both at the end. Pausing is remembered per target and copied to a
 * flag on its entries.
 */
#include "engine/scene/scheduler.hpp"

#include <algorithm>
#include <cmath>

#include "engine/base/log.hpp"

namespace engine {
namespace {

constexpr const char* kTag = "scheduler";

// Zero, negative, NaN and infinite values all give 0, which makes a repeating timer fire every
// tick and a one-shot fire on the next.
float validSeconds(float seconds) { return std::isfinite(seconds) && seconds > 0 ? seconds : 0.0f; }

}  // namespace

Scheduler::Entry* Scheduler::find(const Node* target, const std::string& key, bool isUpdate) {
    return const_cast<Entry*>(static_cast<const Scheduler*>(this)->find(target, key, isUpdate));
}

// Entries flagged as removed don't count, so a key unscheduled during a tick can be scheduled anew
// within that tick. Per-frame updates match on the target alone.
const Scheduler::Entry* Scheduler::find(const Node* target, const std::string& key, bool isUpdate) const {
    for (const std::vector<Entry>* list : {&m_entries, &m_pending})
        for (const Entry& e : *list)
            if (!e.removed && e.target == target && e.isUpdate == isUpdate && (isUpdate || e.key == key)) return &e;
    return nullptr;
}

void Scheduler::add(Entry entry) {
    entry.serial = m_nextSerial++;
    // A target paused earlier makes its new entries start paused, even when the caller passed
    // false.
    entry.paused = entry.paused || isTargetPaused(entry.target);
    (m_ticking ? m_pending : m_entries).push_back(std::move(entry));
}

void Scheduler::scheduleUpdate(Node* target, Callback fn, bool paused) {
    if (!target || !fn) {
        log::error(kTag, "scheduleUpdate: a target and a callback are needed");
        return;
    }
    if (paused) pauseTarget(target);
    if (Entry* existing = find(target, "", true)) {
        // Swapping in place keeps the entry's position in the update order; a replacement made
        // during a tick goes to the end.
        if (!m_ticking) {
            Callback old = std::move(existing->fn);   // destroyed after the entry is consistent
            existing->fn = std::move(fn);
            return;
        }
        // The old callback may be the one running now: retire it rather than overwrite it.
        existing->removed = true;
    }
    add(Entry{target, "", true, 0.0f, false, 0.0, std::move(fn), paused, false, 0});
}

void Scheduler::unscheduleUpdate(Node* target) {
    removeWhere([target](const Entry& e) { return e.target == target && e.isUpdate; });
}

void Scheduler::schedule(Node* target, const std::string& key, float intervalSeconds, Callback fn, bool paused) {
    addTimer(target, key, intervalSeconds, std::move(fn), paused, false);
}

void Scheduler::scheduleOnce(Node* target, const std::string& key, float delaySeconds, Callback fn, bool paused) {
    addTimer(target, key, delaySeconds, std::move(fn), paused, true);
}

void Scheduler::addTimer(Node* target, const std::string& key, float seconds, Callback fn, bool paused, bool once) {
    if (!target || !fn || key.empty()) {
        log::error(kTag, formatText("schedule '%s': a target, a key and a callback are needed", key.c_str()));
        return;
    }
    if (paused) pauseTarget(target);
    // The old callback and the elapsed time stay, and the new callback is dropped. With 0.4 s
    // already elapsed, a new interval of 0.3 s is due on the next tick.
    if (Entry* existing = find(target, key, false)) {
        existing->interval = validSeconds(seconds);
        return;
    }
    add(Entry{target, key, false, validSeconds(seconds), once, 0.0, std::move(fn), paused, false, 0});
}

void Scheduler::unschedule(Node* target, const std::string& key) {
    removeWhere([target, &key](const Entry& e) { return e.target == target && !e.isUpdate && e.key == key; });
}

void Scheduler::unscheduleAll(Node* target) {
    removeWhere([target](const Entry& e) { return e.target == target; });
}

bool Scheduler::isScheduled(const Node* target, const std::string& key) const {
    return find(target, key, false) != nullptr;
}

void Scheduler::removeWhere(const std::function<bool(const Entry&)>& match) {
    // update() is walking m_entries by index and a matching entry may be the one executing, so
    // erasing here would shift the walk or destroy a running callback.
    if (m_ticking) {
        for (std::vector<Entry>* list : {&m_entries, &m_pending})
            for (Entry& e : *list)
                if (!e.removed && match(e)) e.removed = true;
        return;
    }
    // A callback may hold the last reference to a node whose destructor unschedules in
    // turn: move the dead entries out first and let them go once the list is whole.
    std::vector<Entry> dead;
    auto keep = std::stable_partition(m_entries.begin(), m_entries.end(),
                                      [&match](const Entry& e) { return !match(e); });
    std::move(keep, m_entries.end(), std::back_inserter(dead));
    m_entries.erase(keep, m_entries.end());
}

void Scheduler::pauseTarget(Node* target) {
    if (!target) return;
    // The set holds the pause even while the target has no entries, which is how add() knows about
    // it later.
    m_pausedTargets.insert(target);
    setPausedFlags(target, true);
}

void Scheduler::resumeTarget(Node* target) {
    m_pausedTargets.erase(target);
    setPausedFlags(target, false);
}

bool Scheduler::isTargetPaused(const Node* target) const {
    return m_pausedTargets.contains(target);
}

void Scheduler::setPausedFlags(const Node* target, bool paused) {
    for (std::vector<Entry>* list : {&m_entries, &m_pending})
        for (Entry& e : *list)
            if (e.target == target) e.paused = paused;
}

void Scheduler::update(float dt) {
    if (m_ticking) {
        log::error(kTag, "update: called from inside a tick; ignored");
        return;
    }
    m_ticking = true;
    // A callback that throws must not leave the scheduler refusing every later tick.
    struct TickGuard {
        bool& ticking;
        ~TickGuard() { ticking = false; }
    } guard{m_ticking};
    // Runs with m_ticking already set, so entries it schedules wait in m_pending until the next
    // tick.
    if (m_preUpdate) m_preUpdate(dt);
    // By index, and no entry is added to m_entries during the tick, so references stay
    // valid even when a callback unschedules (itself included).
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        Entry& e = m_entries[i];
        if (e.isUpdate && !e.removed && !e.paused) e.fn(dt);
    }
    // The flags are read again in this second pass, so a timer that an update has just unscheduled
    // or paused doesn't fire.
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        Entry& e = m_entries[i];
        if (!e.isUpdate && !e.removed && !e.paused) fireTimer(e, dt);
    }
    // Cleared before the dead entries are destroyed, so a node destructor that unschedules edits
    // the list directly.
    m_ticking = false;

    std::vector<Entry> dead;
    auto keep = std::stable_partition(m_entries.begin(), m_entries.end(), [](const Entry& e) { return !e.removed; });
    std::move(keep, m_entries.end(), std::back_inserter(dead));
    m_entries.erase(keep, m_entries.end());
    for (Entry& e : m_pending) (e.removed ? dead : m_entries).push_back(std::move(e));
    m_pending.clear();
}

void Scheduler::fireTimer(Entry& e, float dt) {
    e.elapsed += dt;
    if (e.elapsed < e.interval) return;
    const auto passed = static_cast<float>(e.elapsed);
    if (e.once) {
        e.removed = true;   // gone before its call: the callback may schedule the key anew
    } else if (e.interval <= 0) {
        e.elapsed = 0;
    } else {
        // With an interval of 0.5 s and a tick of 1.25 s, the callback gets 1.25, 0.75 is left,
        // and fmod cuts that to 0.25: one call, with the missed interval dropped.
        e.elapsed -= e.interval;
        // Fires at most once a tick: an interval shorter than the tick keeps no backlog.
        if (e.elapsed >= e.interval) e.elapsed = std::fmod(e.elapsed, static_cast<double>(e.interval));
    }
    e.fn(passed);
}

void Scheduler::clear() {
    removeWhere([](const Entry&) { return true; });
    m_pausedTargets.clear();
}

}  // namespace engine
