#include "engine/base/log.hpp"

#include <iostream>

namespace engine::log {
namespace {
Capture::Sink g_sink;
Level g_minimum = Level::Info;
bool g_quiet = false;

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
    if (g_sink) g_sink(level, tag, message);
    if (level < g_minimum || g_quiet) return;
    std::cerr << '[' << levelName(level) << "] " << tag << ": " << message << '\n';
}

Capture::Capture(Sink sink) : m_previous(std::move(g_sink)) { g_sink = std::move(sink); }
Capture::~Capture() { g_sink = std::move(m_previous); }

void setMinimumLevel(Level level) { g_minimum = level; }
void setQuiet(bool quiet) { g_quiet = quiet; }

}  // namespace engine::log
