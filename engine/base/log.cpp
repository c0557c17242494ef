/*
 * Sends each line first to the capture sink, if one is set, and then to stderr if level and quiet
 * mode allow. The sink and both settings are shared by all threads and touched only under one
 * lock.
 */
#include "engine/base/log.hpp"

#include <cstdio>
#include <mutex>

namespace engine::log {
namespace {
Capture::Sink g_sink;
Level g_minimum = Level::Info;
bool g_quiet = false;
// Worker threads (the HTTP client's) log too: one lock keeps every line whole.
std::recursive_mutex g_mutex;

const char* levelName(Level level) {
    switch (level) {
        case Level::Debug: return "debug";
        case Level::Info: return "info";
        case Level::Warn: return "warn";
        case Level::Error: return "error";
    }
    return "?";
}
}  // namespace

void write(Level level, std::string_view tag, std::string_view message) {
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    // The sink comes before the filter, so it gets Debug lines that stderr drops. It runs with the
    // lock held; the recursive mutex lets it call back into the log on the same thread.
    if (g_sink) g_sink(level, tag, message);
    if (level < g_minimum || g_quiet) return;
    std::string line;
    line.reserve(tag.size() + message.size() + 12);
    line.append("[").append(levelName(level)).append("] ").append(tag).append(": ").append(message).append("\n");
    std::fwrite(line.data(), 1, line.size(), stderr);
}

Capture::Capture(Sink sink) {
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    // Captures nest by each keeping the sink it displaced, so they must end in the reverse order
    // of their creation.
    m_previous = std::move(g_sink);
    g_sink = std::move(sink);
}

Capture::~Capture() {
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    g_sink = std::move(m_previous);
}

void setMinimumLevel(Level level) {
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    g_minimum = level;
}

void setQuiet(bool quiet) {
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    g_quiet = quiet;
}

}  // namespace engine::log
