// The --events trail: one JSON object a line for every call the game makes to the
// outside world (audio, host, http, scene changes, store writes), each stamped with
// the frame it happened in (0 during launch). Disabled unless a sink is opened; tests
// can attach an in-memory listener instead.
#pragma once

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

class EventLog {
public:
    using Listener = std::function<void(const nlohmann::json& event)>;

    static EventLog& instance();

    /// Writes events to path (truncated). Answers false, logging why, when it cannot open it.
    bool openFile(const std::string& path);
    void close();
    /// Also hands every event to listener (null removes it).
    void setListener(Listener listener);
    bool isEnabled() const;

    void setFrame(long long frame) { m_frame = frame; }
    long long frame() const { return m_frame; }

    /// Records {"frame": F, "kind": kind, "call": call, ...fields}.
    void emit(const std::string& kind, const std::string& call, nlohmann::json fields = nlohmann::json::object());

private:
    EventLog() = default;
    std::FILE* m_file = nullptr;
    Listener m_listener;
    long long m_frame = 0;
};

}  // namespace engine
