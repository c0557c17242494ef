/*
 * Builds one ordered JSON object per event and hands it to the open file, the listener or both;
 * with neither, emit returns before building anything.
 */
#include "engine/base/event_log.hpp"

#include <cstdio>

#include "engine/base/log.hpp"

namespace engine {

EventLog& EventLog::instance() {
    static EventLog log;
    return log;
}

bool EventLog::openFile(const std::string& path) {
    // The earlier file is closed first, so a failed open leaves no file to write to.
    close();
    m_file = std::fopen(path.c_str(), "w");
    if (!m_file) {
        log::error("events", formatText("cannot write the events file '%s'", path.c_str()));
        return false;
    }
    return true;
}

void EventLog::close() {
    if (m_file) std::fclose(m_file);
    m_file = nullptr;
}

void EventLog::setListener(Listener listener) { m_listener = std::move(listener); }

bool EventLog::isEnabled() const { return m_file || m_listener; }

void EventLog::emit(const std::string& kind, const std::string& call, nlohmann::json fields) {
    if (!isEnabled()) return;
    nlohmann::ordered_json event;
    event["frame"] = m_frame;
    event["kind"] = kind;
    event["call"] = call;
    // A field named like one of the three keys above replaces its value.
    for (auto& [key, value] : fields.items()) event[key] = value;
    if (m_file) {
        std::string line = event.dump() + "\n";
        std::fwrite(line.data(), 1, line.size(), m_file);
        // Flushing after each event keeps the lines written so far if the process dies.
        std::fflush(m_file);
    }
    if (m_listener) m_listener(nlohmann::json(event));
}

}  // namespace engine
