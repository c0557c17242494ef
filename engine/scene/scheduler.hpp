// Runs timed callbacks once per frame tick, in a fixed order: the action manager first,
// then every per-frame update in the order they were scheduled, then the interval and
// one-shot timers in the order they were scheduled. Entries belong to a target node;
// a paused target's entries wait. Changes made by callbacks (scheduling, unscheduling,
// even of the running entry) are safe: removed entries are skipped at once, new entries
// first run in the next tick.
//
// Timing: a timer adds each tick's dt to its elapsed time (in double precision) and fires
// once the elapsed time reaches its interval, keeping the remainder, so an interval of
// 1/6 s fires every 10 ticks of 1/60 s and 1 s every 60. A one-shot fires once its delay
// is reached (a delay of 0: on the next tick) and is then gone. Callbacks get the time
// since they last fired (per-frame updates: dt).
//
// Paused targets: pausing is per target. The `paused` argument of the schedule calls, when
// true, pauses the target (all its entries); a paused target stays paused until
// resumeTarget(). Nodes pass "not in the running scene".
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/pointer_set.hpp"

namespace engine {

class Node;

class Scheduler {
public:
    using Callback = std::function<void(float dt)>;

    /// fn every tick until unscheduled. Re-scheduling target's update replaces it (during
    /// a tick the replacement first runs in the next tick).
    void scheduleUpdate(Node* target, Callback fn, bool paused);
    void unscheduleUpdate(Node* target);
    /// fn every intervalSeconds (0: every tick). An existing (target, key) only gets the new interval.
    void schedule(Node* target, const std::string& key, float intervalSeconds, Callback fn, bool paused);
    /// fn once, delaySeconds from now (0: the next tick). An existing (target, key) only gets the new delay.
    void scheduleOnce(Node* target, const std::string& key, float delaySeconds, Callback fn, bool paused);
    void unschedule(Node* target, const std::string& key);
    /// Every entry of target, its per-frame update included.
    void unscheduleAll(Node* target);
    bool isScheduled(const Node* target, const std::string& key) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    /// One tick: the action manager's update (set by the director), then the entries.
    void update(float dt);
    void setPreUpdate(std::function<void(float)> fn) { m_preUpdate = std::move(fn); }

    /// Drops every entry and every target's paused state (the pre-update stays).
    void clear();

private:
    struct Entry {
        Node* target;
        std::string key;   // empty for the per-frame update
        bool isUpdate;
        float interval;
        bool once;
        double elapsed;
        Callback fn;
        bool paused;
        bool removed;
        std::uint64_t serial;
    };
    Entry* find(const Node* target, const std::string& key, bool isUpdate);
    const Entry* find(const Node* target, const std::string& key, bool isUpdate) const;
    void add(Entry entry);
    void addTimer(Node* target, const std::string& key, float seconds, Callback fn, bool paused, bool once);
    /// Removes the matching entries: marked during a tick, erased otherwise.
    void removeWhere(const std::function<bool(const Entry&)>& match);
    void setPausedFlags(const Node* target, bool paused);
    void fireTimer(Entry& entry, float dt);

    std::vector<Entry> m_entries;
    std::vector<Entry> m_pending;     // scheduled during a tick
    bool m_ticking = false;
    std::uint64_t m_nextSerial = 0;
    PointerSet<Node> m_pausedTargets;
    std::function<void(float)> m_preUpdate;
};

}  // namespace engine
