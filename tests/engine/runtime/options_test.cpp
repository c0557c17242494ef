/*
 * Feeds argument lists to parseOptions and checks either the Options it fills in or the error it
 * returns. Accepted and refused command lines sit in two tables, each run by a loop that parses
 * one row at a time. The remaining tests cover the defaults and the help text. A new option needs
 * a row in the tables and an entry in the help list.
 */
#include "engine/runtime/options.hpp"

#include <functional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using engine::Options;
using engine::parseOptions;
using testing::HasSubstr;

// An empty argument list must parse without error, since a run with no options is normal.
TEST(Options, DefaultsMatchTheBuild) {
    engine::OptionsResult result = parseOptions(std::vector<std::string>{});
    ASSERT_TRUE(result.ok()) << result.error;
    const Options& o = result.options;
    // Optional values such as the frame count, window and clock test false while unset, just as
    // the plain flag does.
    EXPECT_FALSE(o.headless);
    EXPECT_FALSE(o.frames);
    EXPECT_FALSE(o.window);
    EXPECT_FALSE(o.clockSeconds);
    // The one switch checked here that starts on, which is why its option takes on or off.
    EXPECT_TRUE(o.leaderboard);
    EXPECT_THAT(o.adServer, testing::StartsWith("http"));
    EXPECT_FALSE(o.termsUrl.empty());
    EXPECT_FALSE(o.moreGamesUrl.empty());
}

TEST(Options, ReadsEveryValue) {
    struct Case {
        std::vector<std::string> args;
        // Holds the checks for one row, as rows look at different fields of different types.
        std::function<void(const Options&)> check;
    };
    // A value may follow its option as the next argument or after an equals sign, and a language
    // code is lowered, so JA gives ja. The last row pairs a bad frame count with --help: the help
    // request wins and the parse still succeeds.
    const Case cases[] = {
        {{"--headless", "--frames", "3"},
         [](const Options& o) {
             EXPECT_TRUE(o.headless);
             EXPECT_EQ(o.frames, 3);
         }},
        {{"--frames=120"}, [](const Options& o) { EXPECT_EQ(o.frames, 120); }},
        {{"--window", "720x1600"},
         [](const Options& o) {
             // A failed ASSERT leaves only this lambda. It guards the dereferences below, and the
             // loop goes on with the next row.
             ASSERT_TRUE(o.window);
             EXPECT_EQ(o.window->width, 720);
             EXPECT_EQ(o.window->height, 1600);
         }},
        {{"--language", "JA"}, [](const Options& o) { EXPECT_EQ(o.languageCode, "ja"); }},
        {{"--clock", "1700000000.5"}, [](const Options& o) { EXPECT_EQ(o.clockSeconds, 1700000000.5); }},
        {{"--leaderboard", "off"}, [](const Options& o) { EXPECT_FALSE(o.leaderboard); }},
        {{"--ad-server", "http://127.0.0.1:8080", "--terms-url=https://t.example/x"},
         [](const Options& o) {
             EXPECT_EQ(o.adServer, "http://127.0.0.1:8080");
             EXPECT_EQ(o.termsUrl, "https://t.example/x");
         }},
        {{"--screenshot", "2:a.png", "--screenshot", "5:dir/b:c.png", "--dump", "7:t.json"},
         [](const Options& o) {
             // The size is checked first because indexing a shorter vector would be undefined
             // behaviour.
             ASSERT_EQ(o.screenshots.size(), 2u);
             EXPECT_EQ(o.screenshots[0].frame, 2);
             EXPECT_EQ(o.screenshots[0].path, "a.png");
             EXPECT_EQ(o.screenshots[1].path, "dir/b:c.png");   // only the first colon splits
             ASSERT_EQ(o.dumps.size(), 1u);
             EXPECT_EQ(o.dumps[0].frame, 7);
         }},
        {{"--preview-file", "kittyAction/kitty_01.csb@65"},
         [](const Options& o) {
             // The part after the @ is the frame, so 65 is not left on the path.
             ASSERT_TRUE(o.preview);
             EXPECT_EQ(o.preview->path, "kittyAction/kitty_01.csb");
             EXPECT_EQ(o.preview->frame, 65);
         }},
        {{"--mute", "--realtime", "--render-all", "--show-ad-slots", "--verbose", "--autoplay", "--print-store"},
         [](const Options& o) {
             // One combined check: a failure says that some flag is unset, but not which.
             EXPECT_TRUE(o.mute && o.realtime && o.renderAll && o.showAdSlots && o.verbose && o.autoplay &&
                         o.printStore);
         }},
        {{"--frames", "oops", "--help"}, [](const Options& o) { EXPECT_TRUE(o.help); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        engine::OptionsResult result = parseOptions(c.args);
        // Unlike a failure inside a check, this ends the whole test, so later rows are not run.
        ASSERT_TRUE(result.ok()) << result.error;
        c.check(result.options);
    }
}

// Each error must name the option at fault, so that a user with a long command line can find it.
TEST(Options, NamesTheOptionAndWhatItExpects) {
    struct Case {
        std::vector<std::string> args;
        // Only a part of the message, so rows may leave out its ending.
        const char* error;
    };
    // Rows go from unknown or incomplete arguments through bad values to options that clash.
    // Bounds show in the values: 0 frames, a window side of 0 or 99999, and a clock of nan are all
    // refused. run.txt and ./run.txt count as the same file. The last two rows put --frames before
    // and after the option it limits, so that check cannot depend on argument order.
    const Case cases[] = {
        {{"--fly"}, "unknown option '--fly'"},
        {{"stray"}, "unexpected argument 'stray'"},
        {{"--frames"}, "--frames expects N after it"},
        {{"--frames", "0"}, "--frames expects a whole number of frames from 1, got '0'"},
        {{"--frames", "3x"}, "--frames expects a whole number"},
        {{"--frames", "1", "--frames", "2"}, "--frames is given twice"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--window", "540"}, "--window expects WIDTHxHEIGHT"},
        {{"--window", "0x960"}, "--window expects WIDTHxHEIGHT"},
        {{"--window", "540x99999"}, "--window expects WIDTHxHEIGHT"},
        {{"--language", "jpn"}, "--language expects a two-letter language code"},
        {{"--language", "j1"}, "--language expects a two-letter language code"},
        {{"--clock", "-5"}, "--clock expects seconds since the epoch"},
        {{"--clock", "nan"}, "--clock expects seconds since the epoch"},
        {{"--clock", "soon"}, "--clock expects seconds since the epoch"},
        {{"--leaderboard", "yes"}, "--leaderboard expects on or off, got 'yes'"},
        {{"--ad-server", "ads.example"}, "--ad-server expects an http:// or https:// address"},
        {{"--more-games-url", "http://"}, "--more-games-url expects an http:// or https:// address"},
        {{"--screenshot", "a.png"}, "--screenshot expects FRAME:PATH"},
        {{"--screenshot", "0:a.png"}, "--screenshot expects FRAME:PATH with a whole frame number from 1"},
        {{"--dump", "3:"}, "--dump expects FRAME:PATH"},
        {{"--script", ""}, "--script expects a file or directory name"},
        {{"--preview-file", "@3"}, "--preview-file expects a scene file"},
        {{"--preview-file", "a.csb@-1"}, "--preview-file expects PATH@FRAME"},
        {{"--preview-file", "a@b/x.csb"}, "--preview-file expects PATH@FRAME"},
        {{"--script", "a.txt", "--replay", "b.txt"}, "--script and --replay both give the run's input"},
        {{"--print-store", "--dump-file", "x.csb"}, "use one of them"},
        {{"--replay", "run.txt", "--record", "./run.txt"}, "--record would overwrite its own input"},
        {{"--frames", "3", "--screenshot", "4:late.png"}, "--screenshot 4:late.png comes after the last frame"},
        {{"--dump", "9:t.json", "--frames", "3"}, "--dump 9:t.json comes after the last frame (--frames 3)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        engine::OptionsResult result = parseOptions(c.args);
        // Checked apart from the text, so a wrongly accepted command line shows up as such.
        EXPECT_FALSE(result.ok());
        EXPECT_THAT(result.error, HasSubstr(c.error));
    }
}

TEST(Options, HelpListsEveryOption) {
    const std::string help = engine::optionsHelp();
    // "--dump " carries a space because the bare word would also be found inside "--dump-file",
    // hiding a missing entry. The list is kept by hand.
    for (const char* option :
         {"--headless", "--frames", "--realtime", "--window", "--data-dir", "--resources", "--language", "--clock",
          "--ad-server", "--terms-url", "--more-games-url", "--leaderboard", "--mute", "--script", "--autoplay",
          "--record", "--replay", "--screenshot", "--dump ", "--dump-file", "--events", "--print-store",
          "--preview-file", "--show-ad-slots", "--render-all", "--verbose", "--help"})
        EXPECT_THAT(help, HasSubstr(option));
}
