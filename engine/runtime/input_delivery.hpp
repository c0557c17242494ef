// Hands input events to the running game, the way the window would: touches through
// the director's touch dispatcher (one finger, id 0), keys through the key dispatcher,
// and the application's background, foreground and the host's "home" notifications.
// Script events, window input being recorded and a built-in player all come through
// here, so that --record sees every one. Use from the frame loop's thread, at the start
// of a frame (before its update).
#pragma once

#include <functional>

#include "engine/runtime/script.hpp"

namespace engine {

class InputRecorder;

class InputDelivery {
public:
    /// home: the host's "home" notification (may be empty: then "home" is only logged).
    explicit InputDelivery(std::function<void()> home);

    /// Events delivered from now on are also written to recorder (null: none). Not owned.
    void setRecorder(InputRecorder* recorder) { m_recorder = recorder; }

    /// Delivers event now; event.frame is the frame it is recorded under (the current
    /// one). Answers false, after one log line saying what was missing, when it could
    /// not be carried out (a tap-node whose node is not on screen); then nothing is
    /// delivered or recorded.
    bool deliver(const ScriptEvent& event);
    /// Writes an event the window already delivered to the recording (nothing else).
    void noteWindowEvent(const ScriptEvent& event);
    /// A quit event was delivered: the run ends after this frame.
    bool quitRequested() const { return m_quit; }

private:
    bool deliverTapNode(const ScriptEvent& event);
    void deliverKey(const std::string& name);

    std::function<void()> m_home;
    InputRecorder* m_recorder = nullptr;
    bool m_quit = false;
};

}  // namespace engine
