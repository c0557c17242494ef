// Input scripts (--script, --record, --replay): one event a line, "FRAME EVENT ARGS...",
// frames from 1, blank lines and '#' lines skipped. A script is parsed whole before the
// first frame, so a bad line stops the program before anything runs. This file only
// reads and writes the text; ScriptPlayer delivers the events.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/geometry.hpp"

namespace engine {

enum class ScriptEventKind { Down, Move, Up, Tap, TapNode, Key, Background, Foreground, Home, Quit };

struct ScriptEvent {
    long long frame = 1;
    ScriptEventKind kind = ScriptEventKind::Tap;
    /// Down, Move, Up, Tap: where, in design units (origin bottom left).
    Vec2 point;
    /// TapNode: the tag looked for.
    int tag = 0;
    /// Key: one of scriptKeyNames().
    std::string key;

    bool operator==(const ScriptEvent&) const = default;
};

struct ScriptResult {
    std::vector<ScriptEvent> events;
    /// Empty when every line is good; else "FILE:LINE: what was expected, got '...'".
    std::string error;
    bool ok() const { return error.empty(); }
};

/// The ten key names a script may press, in a fixed order.
const std::vector<std::string>& scriptKeyNames();

/// Parses a whole script; sourceName names it in the error ("moves.txt"). Frames may
/// repeat (events of one frame keep their order) but never go down. Stops at the first
/// bad line.
ScriptResult parseScript(std::string_view text, const std::string& sourceName);
/// Reads and parses a script file; an unreadable file is an error naming it.
ScriptResult loadScript(const std::string& path);

/// The event as one script line (no newline), read back by parseScript as the same event.
std::string formatScriptEvent(const ScriptEvent& event);

}  // namespace engine
