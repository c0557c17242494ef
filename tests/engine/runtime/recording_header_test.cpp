/*
 * Checks the settings a recording keeps in comment lines above its events: clock, language, window
 * size and stored values. They are written and read back, left out, and then given in broken
 * forms.
 */
#include "engine/runtime/recording_header.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/runtime/script.hpp"

using engine::parseRecordingHeader;
using testing::HasSubstr;

TEST(RecordingHeader, ReadsBackWhatItWrites) {
    engine::RecordingHeader header;
    // A quarter is exact in binary, so the comparison below can ask for equality.
    header.clockSeconds = 1700000000.25;
    header.languageCode = "ja";
    header.window = engine::WindowSize{720, 1600};
    // The text holds a # and a non-ASCII letter, and neither may cut the value short or change it.
    header.store = nlohmann::json{{"BestScore", 1234}, {"name", "caf\xc3\xa9 # 1"}};
    // The header ends at the first event. If reading went on, the later line would replace the
    // clock with 99.
    const std::string text = engine::formatRecordingHeader(header) + "1 tap 5 5\n# clock 99 (after the events: ignored)\n";

    engine::RecordingHeaderResult back = parseRecordingHeader(text, "run.rec");
    ASSERT_TRUE(back.ok()) << back.error;
    EXPECT_EQ(back.header.clockSeconds, 1700000000.25);
    EXPECT_EQ(back.header.languageCode, "ja");
    ASSERT_TRUE(back.header.window);
    EXPECT_EQ(back.header.window->width, 720);
    EXPECT_EQ(back.header.window->height, 1600);
    EXPECT_EQ(back.header.store, header.store);

    // The same file is a plain script too: its header is only comments there.
    engine::ScriptResult script = engine::parseScript(text, "run.rec");
    ASSERT_TRUE(script.ok()) << script.error;
    EXPECT_EQ(script.events.size(), 1u);
}

TEST(RecordingHeader, AbsentLinesStayUnset) {
    // A comment that is no known setting is passed over without an error.
    engine::RecordingHeaderResult result = parseRecordingHeader("# just a note\n\n5 quit\n", "s");
    ASSERT_TRUE(result.ok());
    EXPECT_FALSE(result.header.clockSeconds);
    EXPECT_TRUE(result.header.languageCode.empty());
    EXPECT_FALSE(result.header.window);
    EXPECT_FALSE(result.header.store);
}

TEST(RecordingHeader, NamesTheBadLine) {
    struct Case {
        const char* line;
        const char* error;
    };
    // A store must be an object, so a list is refused, and so is a fraction such as 1.5 inside
    // one.
    const Case cases[] = {
        {"# clock soon", "s:2: expected '# clock SECONDS'"},
        {"# clock -1", "s:2: expected '# clock SECONDS'"},
        {"# language english", "s:2: expected '# language CODE'"},
        {"# window big", "s:2: expected '# window WIDTHxHEIGHT'"},
        {"# store {\"a\":", "s:2: expected '# store {JSON}'"},
        {"# store [1, 2]", "s:2: expected '# store {JSON}'"},
        {"# store {\"a\": 1.5}", "s:2: expected '# store {JSON}' with an object of integers and strings"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The harmless first line puts the bad one second, hence s:2 in the messages.
        engine::RecordingHeaderResult result = parseRecordingHeader(std::string("# head\n") + c.line + "\n", "s");
        EXPECT_THAT(result.error, HasSubstr(c.error));
    }
}
