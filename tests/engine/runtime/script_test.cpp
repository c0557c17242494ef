/*
 * Checks the text format for input events, one event a line with its frame number first.
 * parseScript turns text into events or into an error with name and line, and formatScriptEvent
 * goes the other way. The tests cover both directions and loading from a missing file. Expected
 * events come from two helpers and are compared whole, so fields that an event does not use must
 * keep their defaults.
 */
#include "engine/runtime/script.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using engine::ScriptEvent;
using engine::ScriptEventKind;
using engine::parseScript;
using testing::HasSubstr;

namespace {

// For the kinds that carry a point: down, move, up and tap.
ScriptEvent touch(long long frame, ScriptEventKind kind, float x, float y) {
    ScriptEvent e;
    e.frame = frame;
    e.kind = kind;
    e.point = engine::Vec2(x, y);
    return e;
}

// For the other kinds. The caller adds the tag or key where the event has one.
ScriptEvent plain(long long frame, ScriptEventKind kind) {
    ScriptEvent e;
    e.frame = frame;
    e.kind = kind;
    return e;
}

}  // namespace

TEST(Script, ReadsEveryEventAndSkipsCommentsAndBlanks) {
    // Mixes the layouts that must be accepted: a Windows line ending, tabs, leading and doubled
    // spaces, an exponent (1e2 is 100), a negative coordinate, two events on one frame, and a last
    // line without a newline.
    const char* text =
        "# a run\n"
        "\n"
        "1 down 540 200\r\n"
        "  2\tmove  541.5 -3\n"
        "2 up 542 1e2\n"
        "   # indented comment\n"
        "5 tap 10 20\n"
        "6 tap-node -7\n"
        "7 key f11\n"
        "8 background\n"
        "9 foreground\n"
        "9 home\n"
        "10 quit";
    engine::ScriptResult result = parseScript(text, "run.txt");
    ASSERT_TRUE(result.ok()) << result.error;
    ScriptEvent tapNode = plain(6, ScriptEventKind::TapNode);
    tapNode.tag = -7;
    ScriptEvent key = plain(7, ScriptEventKind::Key);
    key.key = "f11";
    // Ten events from thirteen lines, in file order; two comments and a blank line drop out.
    const std::vector<ScriptEvent> expected = {
        touch(1, ScriptEventKind::Down, 540, 200), touch(2, ScriptEventKind::Move, 541.5f, -3),
        touch(2, ScriptEventKind::Up, 542, 100),   touch(5, ScriptEventKind::Tap, 10, 20),
        tapNode,                                   key,
        plain(8, ScriptEventKind::Background),     plain(9, ScriptEventKind::Foreground),
        plain(9, ScriptEventKind::Home),           plain(10, ScriptEventKind::Quit),
    };
    EXPECT_EQ(result.events, expected);
}

TEST(Script, ReportsTheLineAndWhatWasExpected) {
    struct Case {
        const char* line;
        const char* error;
    };
    // Too many arguments are refused like too few. inf is no usable coordinate, and 99999999999 is
    // a whole number but does not fit a 32-bit tag.
    const Case cases[] = {
        {"0 tap 1 2", "expected 'FRAME EVENT ARGS...' with FRAME a whole number from 1, got '0 tap 1 2'"},
        {"x tap 1 2", "with FRAME a whole number from 1"},
        {"1.5 tap 1 2", "with FRAME a whole number from 1"},
        {"3", "expected 'FRAME EVENT ARGS...'"},
        {"3 tip 1 2", "unknown event 'tip', expected down, move, up, tap, tap-node"},
        {"3 tap 1", "expected 'FRAME tap X Y' with X and Y two numbers, got '3 tap 1'"},
        {"3 tap 1 2 3", "expected 'FRAME tap X Y'"},
        {"3 down one 2", "expected 'FRAME down X Y'"},
        {"3 move 1 inf", "expected 'FRAME move X Y'"},
        {"3 tap-node", "expected 'FRAME tap-node TAG' with TAG a whole number"},
        {"3 tap-node 1.5", "expected 'FRAME tap-node TAG'"},
        {"3 tap-node 99999999999", "expected 'FRAME tap-node TAG'"},
        {"3 key q", "expected 'FRAME key NAME' with NAME one of escape, space, enter, left, right, up, down, p, m, f11"},
        {"3 key", "expected 'FRAME key NAME'"},
        {"3 quit now", "expected 'FRAME quit' with nothing after it"},
        {"3 background 1", "expected 'FRAME background' with nothing after it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Two good lines first, so the line number is seen to count them.
        engine::ScriptResult result = parseScript(std::string("# head\n1 tap 0 0\n") + c.line + "\n", "moves.txt");
        EXPECT_FALSE(result.ok());
        // Comment lines count too, so the number matches what an editor shows.
        EXPECT_THAT(result.error, testing::StartsWith("moves.txt:3: "));
        EXPECT_THAT(result.error, HasSubstr(c.error));
    }
}

TEST(Script, RefusesFramesThatGoDown) {
    // Frame 5 twice is fine, so the error belongs to the third line alone.
    engine::ScriptResult result = parseScript("5 tap 1 1\n5 tap 2 2\n4 tap 3 3\n", "s");
    EXPECT_EQ(result.error, "s:3: frame 4 comes after frame 5, expected frames that never go down");
}

TEST(Script, FormattedEventsReadBackExactly) {
    // Recorded mouse positions are arbitrary floats; a replay must hand the game the very same values.
    std::vector<ScriptEvent> events = {touch(1, ScriptEventKind::Down, 0.1f, 1919.9999f),
                                       touch(2, ScriptEventKind::Move, -0.0f, 1.0f / 3.0f),
                                       touch(3, ScriptEventKind::Up, 123456.78f, 7e-8f)};
    // This and the next event share frame 4, so their order must survive as well.
    ScriptEvent key = plain(4, ScriptEventKind::Key);
    key.key = "escape";
    ScriptEvent tapNode = plain(4, ScriptEventKind::TapNode);
    tapNode.tag = 212;
    events.push_back(key);
    events.push_back(tapNode);
    events.push_back(plain(9, ScriptEventKind::Quit));
    std::string text;
    // The formatter returns a line without its end, so the newline is added here.
    for (const ScriptEvent& e : events) text += engine::formatScriptEvent(e) + "\n";
    engine::ScriptResult back = parseScript(text, "recorded");
    ASSERT_TRUE(back.ok()) << back.error;
    EXPECT_EQ(back.events, events);
    // Eight digits are enough to get the same float back for a third. The minus of -0.0 is
    // dropped, which the comparison above allows because the two zeros are equal.
    EXPECT_EQ(engine::formatScriptEvent(events[1]), "2 move 0 0.33333334");
}

TEST(Script, MissingFileIsAnError) {
    // A file that cannot be read is reported in the result, with its path, like a parse error.
    engine::ScriptResult result = engine::loadScript("/nonexistent/run.txt");
    EXPECT_THAT(result.error, HasSubstr("/nonexistent/run.txt: cannot read the script"));
}
