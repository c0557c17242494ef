// End-to-end runs of the built program, through its command line only.
#include <SDL.h>
#include <SDL_image.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "cli/cli_fixture.hpp"

namespace fs = std::filesystem;
using testing::HasSubstr;

namespace {
using namespace cli;

/// Width, height and the number of distinct colours of a PNG (-1 each when unreadable).
struct Picture {
    int width = -1, height = -1;
    std::size_t colours = 0;
};

// Opens the PNG, converts it to one fixed pixel layout and counts distinct values on a grid of
// every fourth pixel in both directions, so the count is a lower bound for the whole picture. On a
// failed load or conversion the default Picture comes back, with both sizes -1 and colours 0,
// which fails the size checks.
Picture readPicture(const fs::path& path) {
    Picture picture;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return picture;
    // With RGBA32 each pixel is one 32-bit value, whatever depth or palette the PNG was stored
    // with, so whole pixels can be compared as integers.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    // The conversion makes a new surface, so the loaded one is released before the null check and
    // neither return path leaks it.
    SDL_FreeSurface(loaded);
    if (!rgba) return picture;
    picture.width = rgba->w;
    picture.height = rgba->h;
    std::set<std::uint32_t> colours;
    for (int y = 0; y < rgba->h; y += 4) {
        // The pitch counts bytes and may include padding after the last pixel, so the row offset
        // is added to a byte pointer before the cast to 32-bit pixels.
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(rgba->pixels) +
                                                                y * rgba->pitch);
        for (int x = 0; x < rgba->w; x += 4) colours.insert(row[x]);
    }
    picture.colours = colours.size();
    SDL_FreeSurface(rgba);
    return picture;
}

/// Drops every "texture" field of a dump (the paths of pictures loaded by full path).
void withoutPicturePaths(nlohmann::json& node) {
    // Erased before the descent, so the loop below never iterates over a field that is being
    // removed. Strings, numbers and other scalars pass both checks untouched and end the
    // recursion.
    if (node.is_object()) node.erase("texture");
    if (node.is_structured())
        for (nlohmann::json& item : node) withoutPicturePaths(item);
}

}  // namespace

TEST_F(Cli, HelpListsTheOptionsAndExitsZero) {
    Outcome outcome = run({"--help"}, /*ownDataDir=*/false);
    EXPECT_EQ(outcome.exitCode, 0);
    for (const char* option : {"--headless", "--frames", "--script", "--screenshot", "--dump", "--events",
                               "--print-store", "--dump-file", "--record", "--replay", "--leaderboard"})
        EXPECT_THAT(outcome.out, HasSubstr(option));
}

TEST_F(Cli, BadCommandLinesExitTwoNamingTheOption) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const Case cases[] = {
        {{"--frames", "many"}, "--frames expects a whole number of frames from 1, got 'many'"},
        {{"--wobble"}, "unknown option '--wobble'"},
        {{"--window", "huge"}, "--window expects WIDTHxHEIGHT"},
        {{"--script", "/nonexistent/moves.txt"}, "/nonexistent/moves.txt: cannot read the script"},
        {{"--resources", "/nonexistent/resources"}, "--resources: '/nonexistent/resources' is not a folder"},
        {{"--frames", "2", "--screenshot", "1:/nonexistent/dir/x.png"}, "the folder '/nonexistent/dir' does not exist"},
    };
    for (const Case& c : cases) {
        // Puts the arguments into any failure message, since all the rows share the same two
        // expectations.
        SCOPED_TRACE(testing::PrintToString(c.args));
        Outcome outcome = run(c.args);
        EXPECT_EQ(outcome.exitCode, 2);
        EXPECT_THAT(outcome.err, HasSubstr(c.message));
    }
}

TEST_F(Cli, MalformedScriptLineStopsBeforeTheFirstFrame) {
    // The comment and the blank line count towards the reported position: "4 tap 540", which lacks
    // its Y, is the fourth line of the file though only the second step.
    const fs::path script = writeFile("moves.txt", "# taps\n1 tap 540 960\n\n4 tap 540\n5 quit\n");
    Outcome outcome = run({"--script", script.string(), "--frames", "10", "--events", file("events.jsonl").string()});
    EXPECT_EQ(outcome.exitCode, 2);
    EXPECT_THAT(outcome.err, HasSubstr(script.string() + ":4: expected 'FRAME tap X Y'"));
    EXPECT_FALSE(fs::exists(file("events.jsonl")));   // nothing ran
}

TEST_F(Cli, ScreenshotIsAPictureOfTheWindow) {
    struct Case {
        std::vector<std::string> size;
        int width, height;
    };
    // An empty size adds no option, so the first row pins the default window of 540x960.
    const Case cases[] = {{{}, 540, 960}, {{"--window", "720x1600"}, 720, 1600}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        // The number before the colon is the frame to capture. It has to lie within --frames, here
        // 2 of 3, or the run ends before the picture is taken.
        std::vector<std::string> args = {"--frames", "3", "--screenshot", "2:" + file("frame.png").string()};
        args.insert(args.end(), c.size.begin(), c.size.end());
        Outcome outcome = run(args);
        ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
        Picture picture = readPicture(file("frame.png"));
        EXPECT_EQ(picture.width, c.width);
        EXPECT_EQ(picture.height, c.height);
        // A blank or single-colour frame would still have the right size, so the sampled colours
        // are checked too.
        EXPECT_GT(picture.colours, 10u) << "the frame shows nothing";
        // Both rows write to the same path. Without the removal, the second could read the picture
        // left by the first.
        fs::remove(file("frame.png"));
    }
}

TEST_F(Cli, DumpHoldsTheRunningSceneAtThatFrame) {
    Outcome outcome = run({"--frames", "4", "--dump", "2:" + file("tree.json").string()});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
    // With exceptions turned off, malformed text gives a discarded value instead of a throw, and
    // the is_object check below then stops the test.
    const nlohmann::json dump = nlohmann::json::parse(readText(file("tree.json")), nullptr, false);
    ASSERT_TRUE(dump.is_object());
    EXPECT_EQ(dump["frame"], 2);
    // The dump measures in scene units, not window pixels: the default 540x960 window shows as
    // 1080x1920, a factor of 2.
    EXPECT_EQ(dump["window"], nlohmann::json::array({1080, 1920}));
    EXPECT_EQ(dump["visible"], nlohmann::json::array({1080, 1920}));
    ASSERT_TRUE(dump["root"].is_object());
    for (const char* key : {"type", "tag", "name", "x", "y", "wx", "wy", "w", "h", "sx", "sy", "rot", "z", "visible",
                            "opacity", "children"})
        EXPECT_TRUE(dump["root"].contains(key)) << key;
}

TEST_F(Cli, ScriptStepsEndTheRun) {
    struct Case {
        const char* script;
        int exitCode;
        const char* message;
    };
    // A step that cannot be carried out ends the run with code 3, while a scripted quit is a
    // normal end with code 0, even though the screenshot asked for at frame 20 was never reached.
    // Both explain themselves on stderr.
    const Case cases[] = {
        {"2 tap-node 424242\n", 3, "tap-node 424242: no visible node tagged 424242"},
        {"1 tap 540 960\n2 key escape\n3 quit\n", 0, "the run ended after frame 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const fs::path script = writeFile("steps.txt", c.script);
        Outcome outcome = run({"--script", script.string(), "--frames", "30", "--screenshot",
                               "20:" + file("late.png").string()});
        EXPECT_EQ(outcome.exitCode, c.exitCode);
        EXPECT_THAT(outcome.err, HasSubstr(c.message));
        EXPECT_FALSE(fs::exists(file("late.png")));   // stopped before frame 20
    }
}

TEST_F(Cli, ReplayRunsAgainWithTheRecordedOptions) {
    // The fractional 110.5 checks that coordinates are recorded without rounding.
    const fs::path script = writeFile("moves.txt", "1 down 100 200\n2 move 110.5 210\n3 up 120 220\n5 key p\n");
    Outcome recorded = run({"--script", script.string(), "--record", file("run.rec").string(), "--frames", "6",
                            "--language", "ja", "--window", "720x1600", "--dump", "6:" + file("a.json").string()});
    ASSERT_EQ(recorded.exitCode, 0) << recorded.err;
    const std::string recording = readText(file("run.rec"));
    EXPECT_THAT(recording, HasSubstr("# clock "));
    EXPECT_THAT(recording, HasSubstr("# language ja\n"));
    EXPECT_THAT(recording, HasSubstr("# window 720x1600\n"));
    EXPECT_THAT(recording, HasSubstr("# store {}\n"));
    // Matched as one block, so the steps must be recorded in this order with nothing between them.
    EXPECT_THAT(recording, HasSubstr("1 down 100 200\n2 move 110.5 210\n3 up 120 220\n5 key p\n"));

    // No --data-dir: the replay plays into a fresh one of its own.
    Outcome replayed = run({"--headless", "--replay", file("run.rec").string(), "--frames", "6", "--dump",
                            "6:" + file("b.json").string()},
                           /*ownDataDir=*/false);
    ASSERT_EQ(replayed.exitCode, 0) << replayed.err;
    nlohmann::json before = nlohmann::json::parse(readText(file("a.json")), nullptr, false);
    nlohmann::json after = nlohmann::json::parse(readText(file("b.json")), nullptr, false);
    // Comparing the dumps alone would also pass if both runs ignored --window. The width stays
    // 1080 units, so 720x1600 gives a height of 1600 * 1080 / 720 = 2400, unlike the default 1920.
    EXPECT_EQ(after["window"], nlohmann::json::array({1080, 2400}));   // the recorded window came back
    // Pictures loaded from the data dir name each run's own folder.
    withoutPicturePaths(before);
    withoutPicturePaths(after);
    EXPECT_EQ(before, after);
}

TEST_F(Cli, DumpFilePrintsTheTreeOrTheLoadersFault) {
    // The file has a .csb name but holds JSON text. Its values differ from one another, so a
    // mixed-up field shows in the checks below.
    const fs::path good = writeFile("probe.csb", R"({"format": "mewlchime-scene", "version": 1,
        "root": {"type": "Node", "name": "probe", "children": [
            {"type": "Layout", "tag": 12, "position": [10.5, 20], "size": [100, 50], "scale": 2}]},
        "timeline": {"duration": 30, "tracks": []}})");
    Outcome outcome = run({"--dump-file", good.string()});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
    const nlohmann::json dump = nlohmann::json::parse(outcome.out, nullptr, false);
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces. Equality with the whole object also means that the dump leaves out the track list.
    EXPECT_EQ(dump["timeline"], (nlohmann::json{{"duration", 30}}));
    EXPECT_EQ(dump["root"]["name"], "probe");
    const nlohmann::json& layout = dump["root"]["children"][0];
    EXPECT_EQ(layout["type"], "Layout");
    EXPECT_EQ(layout["tag"], 12);
    EXPECT_EQ(layout["x"], 10.5);
    EXPECT_EQ(layout["w"], 100);
    EXPECT_EQ(layout["sx"], 2);

    // This is well-formed JSON with the same format and version as the good file, so what remains
    // to be refused is the unknown node type.
    const fs::path bad = writeFile("broken.csb", R"({"format": "mewlchime-scene", "version": 1, "root": {"type": "Teapot"}})");
    outcome = run({"--dump-file", bad.string()});
    EXPECT_EQ(outcome.exitCode, 2);
    EXPECT_THAT(outcome.err, HasSubstr("--dump-file: " + bad.string()));
}

TEST_F(Cli, EventsCarryTheFrameTheyHappenedIn) {
    const fs::path script = writeFile("home.txt", "3 home\n");
    Outcome outcome = run({"--script", script.string(), "--frames", "4", "--events", file("events.jsonl").string()});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
    std::istringstream lines(readText(file("events.jsonl")));
    std::vector<nlohmann::json> homes;
    for (std::string line; std::getline(lines, line);) {
        nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
        ASSERT_TRUE(event.is_object()) << line;
        // Indexing a non-const object with a missing key inserts null, which equals neither
        // string, so events without these fields are passed over.
        if (event["kind"] == "host" && event["call"] == "home") homes.push_back(event);
    }
    // An ASSERT, because the next line reads the first element.
    ASSERT_EQ(homes.size(), 1u);
    EXPECT_EQ(homes[0]["frame"], 3);
}

TEST_F(Cli, PrintStoreOfAFreshDataDirIsEmpty) {
    Outcome outcome = run({"--print-store"});
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    // An exact match, so nothing else may be printed to stdout beside the store.
    EXPECT_EQ(outcome.out, "{}\n");
    EXPECT_TRUE(fs::is_directory(file("data")));   // made when missing
}
