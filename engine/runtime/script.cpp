/*
 * Turns script text into events and events back into text, with one table of names serving both
 * ways. Loading checks the file's size, reads it whole and hands it to the parser, which works
 * line by line and stops at the first bad line with its place in the message. Events come out with
 * frame numbers that never go down, an order RunObserver needs. The writer produces the forms the
 * parser reads, so recorded lines can be played again.
 */
#include "engine/runtime/script.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "engine/runtime/value_text.hpp"

namespace engine {
namespace {

// The highest frame number a line may carry; parseScript() refuses larger ones.
constexpr long long kMostFrames = 1'000'000'000'000LL;
// A script of a million events is some 20 MB; anything far larger is not a script.
constexpr std::uintmax_t kLargestScriptBytes = 64u << 20;

struct EventSpec {
    ScriptEventKind kind;
    const char* name;
    const char* form;   // what the line should look like, for the error
};

// A new kind needs a row here, its arguments in readArguments() and formatScriptEvent(), and its
// name in parseScript()'s unknown-event message.
constexpr EventSpec kEvents[] = {
    {ScriptEventKind::Down, "down", "FRAME down X Y"},
    {ScriptEventKind::Move, "move", "FRAME move X Y"},
    {ScriptEventKind::Up, "up", "FRAME up X Y"},
    {ScriptEventKind::Tap, "tap", "FRAME tap X Y"},
    {ScriptEventKind::TapNode, "tap-node", "FRAME tap-node TAG"},
    {ScriptEventKind::Key, "key", "FRAME key NAME"},
    {ScriptEventKind::Background, "background", "FRAME background"},
    {ScriptEventKind::Foreground, "foreground", "FRAME foreground"},
    {ScriptEventKind::Home, "home", "FRAME home"},
    {ScriptEventKind::Quit, "quit", "FRAME quit"},
};

const EventSpec* findEvent(std::string_view name) {
    for (const EventSpec& spec : kEvents)
        if (name == spec.name) return &spec;
    return nullptr;
}

const EventSpec& specOf(ScriptEventKind kind) {
    for (const EventSpec& spec : kEvents)
        if (spec.kind == kind) return spec;
    // Reached by a kind that has no row in the table; it would be written under the first row's
    // name, "down".
    return kEvents[0];
}

// Splits at runs of spaces and tabs and never gives an empty word, so callers may look at a word's
// first character. The words are views into the line and are valid as long as its text is.
std::vector<std::string_view> splitWords(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

std::string joinedKeyNames() {
    std::string names;
    for (const std::string& name : scriptKeyNames()) names += (names.empty() ? "" : ", ") + name;
    return names;
}

/// Reads the words after FRAME EVENT into event; answers what was wrong (empty: good).
std::string readArguments(const EventSpec& spec, const std::vector<std::string_view>& args, ScriptEvent& event) {
    // The messages start with "with" because parseScript() puts them after the expected form, as
    // in: expected 'FRAME tap X Y' with X and Y two numbers.
    switch (spec.kind) {
        case ScriptEventKind::Down:
        case ScriptEventKind::Move:
        case ScriptEventKind::Up:
        case ScriptEventKind::Tap: {
            // The count is checked before args is indexed, so a missing or extra word gives the
            // same message as a bad number.
            std::optional<float> x = args.size() == 2 ? parseFloat(args[0]) : std::nullopt;
            std::optional<float> y = args.size() == 2 ? parseFloat(args[1]) : std::nullopt;
            if (!x || !y) return "with X and Y two numbers";
            event.point = Vec2(*x, *y);
            return {};
        }
        case ScriptEventKind::TapNode: {
            // Limited to the range of int, so the cast below cannot change the value.
            std::optional<long long> tag =
                args.size() == 1 ? parseWholeNumber(args[0], std::numeric_limits<int>::min(),
                                                    std::numeric_limits<int>::max())
                                 : std::nullopt;
            if (!tag) return "with TAG a whole number";
            event.tag = static_cast<int>(*tag);
            return {};
        }
        case ScriptEventKind::Key: {
            const std::vector<std::string>& names = scriptKeyNames();
            // The match is exact and case-sensitive: "escape" is accepted, "Escape" is not.
            if (args.size() != 1 || std::find(names.begin(), names.end(), args[0]) == names.end())
                return "with NAME one of " + joinedKeyNames();
            event.key = std::string(args[0]);
            return {};
        }
        default:
            // Background, foreground, home and quit come here; they take no arguments, and an
            // extra word is an error.
            return args.empty() ? std::string() : "with nothing after it";
    }
}

}  // namespace

const std::vector<std::string>& scriptKeyNames() {
    static const std::vector<std::string> names = {"escape", "space", "enter", "left", "right",
                                                   "up",     "down",  "p",     "m",    "f11"};
    return names;
}

ScriptResult parseScript(std::string_view text, const std::string& sourceName) {
    ScriptResult result;
    // Starts at 1, the lowest frame a line may have, so the first event passes the order check.
    long long lastFrame = 1;
    std::size_t lineNumber = 0;
    std::size_t start = 0;
    // The <= lets the last line be read without a newline after it. For "1 quit\n", 7 characters
    // long, the second pass starts at 7, sees an empty line and moves start to 8, which ends the
    // loop.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        // Accepts Windows line ends; left in place, the '\r' would become part of the last word
        // and "escape" would not match.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

        std::vector<std::string_view> words = splitWords(line);
        if (words.empty() || words[0].front() == '#') continue;

        const std::string where = sourceName + ":" + std::to_string(lineNumber) + ": ";
        const std::string got = ", got '" + std::string(line) + "'";
        std::optional<long long> frame = parseWholeNumber(words[0], 1, kMostFrames);
        // The word count is tested here because words[1] is read next.
        if (!frame || words.size() < 2) {
            result.error = where + "expected 'FRAME EVENT ARGS...' with FRAME a whole number from 1" + got;
            return result;
        }
        const EventSpec* spec = findEvent(words[1]);
        if (!spec) {
            result.error = where + "unknown event '" + std::string(words[1]) +
                           "', expected down, move, up, tap, tap-node, key, background, foreground, home or quit";
            return result;
        }
        // Equal frames are allowed, so several events can share one: 5, 5, 7 is good, while 7 then
        // 5 is an error.
        if (*frame < lastFrame) {
            result.error = where + "frame " + std::to_string(*frame) + " comes after frame " +
                           std::to_string(lastFrame) + ", expected frames that never go down";
            return result;
        }
        ScriptEvent event;
        event.frame = *frame;
        event.kind = spec->kind;
        std::vector<std::string_view> args(words.begin() + 2, words.end());
        std::string wrong = readArguments(*spec, args, event);
        if (!wrong.empty()) {
            result.error = where + "expected '" + spec->form + "' " + wrong + got;
            return result;
        }
        lastFrame = *frame;
        result.events.push_back(std::move(event));
    }
    return result;
}

ScriptResult loadScript(const std::string& path) {
    ScriptResult result;
    std::error_code error;
    // The size is asked for before reading, so an oversized file is refused without being loaded
    // into memory.
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error) {
        result.error = path + ": cannot read the script (" + error.message() + ")";
        return result;
    }
    if (size > kLargestScriptBytes) {
        result.error = path + ": the script is " + std::to_string(size) + " bytes, expected at most " +
                       std::to_string(kLargestScriptBytes);
        return result;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // Catches a file that could not be opened. An empty file marks the output stream as failed,
    // not this one, so it goes on to parse as a script with no events.
    if (!in && !in.eof()) {
        result.error = path + ": cannot read the script";
        return result;
    }
    return parseScript(text.str(), path);
}

// Answers the line without a newline. Frame 12 with a tap-node event and tag 7 gives "12 tap-node
// 7".
std::string formatScriptEvent(const ScriptEvent& event) {
    std::string line = std::to_string(event.frame) + " " + specOf(event.kind).name;
    switch (event.kind) {
        case ScriptEventKind::Down:
        case ScriptEventKind::Move:
        case ScriptEventKind::Up:
        case ScriptEventKind::Tap:
            return line + " " + formatFloat(event.point.x) + " " + formatFloat(event.point.y);
        case ScriptEventKind::TapNode: return line + " " + std::to_string(event.tag);
        case ScriptEventKind::Key: return line + " " + event.key;
        default: return line;
    }
}

}  // namespace engine
