// The platform debug log: one line per call on stderr, "[level] tag: message".
// Tests can capture lines with LogCapture.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

/// printf-style formatting into a std::string.
template <class... Args>
std::string formatText(const char* fmt, Args... args) {
    int n = std::snprintf(nullptr, 0, fmt, args...);
    if (n <= 0) return {};
    std::string out(static_cast<std::size_t>(n), '\0');
    std::snprintf(out.data(), out.size() + 1, fmt, args...);
    return out;
}

namespace log {

enum class Level { Debug, Info, Warn, Error };

void write(Level level, std::string_view tag, std::string_view message);
inline void debug(std::string_view tag, std::string_view m) { write(Level::Debug, tag, m); }
inline void info(std::string_view tag, std::string_view m) { write(Level::Info, tag, m); }
inline void warn(std::string_view tag, std::string_view m) { write(Level::Warn, tag, m); }
inline void error(std::string_view tag, std::string_view m) { write(Level::Error, tag, m); }

/// While alive, every line also goes to the sink (tests use it to see log lines).
class Capture {
public:
    using Sink = std::function<void(Level, std::string_view tag, std::string_view message)>;
    explicit Capture(Sink sink);
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

private:
    Sink m_previous;
};

/// Lines below this level are dropped (default Info; --verbose shows Debug).
void setMinimumLevel(Level level);
/// Silences stderr output (lines still reach a Capture sink).
void setQuiet(bool quiet);

}  // namespace log
}  // namespace engine
