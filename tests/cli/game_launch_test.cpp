// The game's launch and its answers to the host's notifications, seen through --events.
#include <gtest/gtest.h>

#include <algorithm>

#include "cli/cli_fixture.hpp"

namespace {
using namespace cli;

/// The events of one kind, as "call file-or-scene" strings in order.
std::vector<std::string> trail(const std::vector<nlohmann::json>& events, const std::string& kind) {
    // An event with call "replace" and scene "Scene_Start" becomes "replace Scene_Start"; one with
    // neither file nor scene is the bare call, such as "setEffectsVolume". Other fields are
    // dropped, so a test that needs them must read the events itself.
    std::vector<std::string> out;
    for (const auto& e : events) {
        if (e.value("kind", "") != kind) continue;
        std::string line = e.value("call", "");
        if (e.contains("file")) line += " " + e["file"].get<std::string>();
        if (e.contains("scene")) line += " " + e["scene"].get<std::string>();
        out.push_back(line);
    }
    return out;
}

// Gives the frame of the first match only, or -1 when there is none, a value below every real
// frame number.
long long frameOf(const std::vector<nlohmann::json>& events, const std::string& kind, const std::string& call) {
    for (const auto& e : events)
        if (e.value("kind", "") == kind && e.value("call", "") == call) return e["frame"];
    return -1;
}

TEST_F(Cli, LaunchPreloadsThenFadesToTheStartSceneAndStartsTheMusicAtTheEnd) {
    // The music is expected 60 frames after the scene change, so 90 frames suffice only if that
    // change comes by frame 30.
    Outcome outcome = run({"--frames", "90", "--events", file("events.jsonl").string()});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
    const auto events = readEvents(file("events.jsonl"));

    const std::vector<std::string> audio = trail(events, "audio");
    const std::vector<std::string> expected = {
        "preloadMusic music/backGround.mp3", "preloadEffect music/color.wav", "preloadEffect music/gold.mp3",
        "preloadEffect music/button.wav",    "preloadEffect music/bird.wav",  "preloadEffect music/gameOver.wav",
        "preloadEffect music/black.wav",     "preloadEffect music/down.wav",  "setEffectsVolume",
        "playMusic music/backGround.mp3"};
    // Comparing the whole list fixes the order of the calls and also fails on an extra or repeated
    // one.
    EXPECT_EQ(audio, expected);
    for (const auto& e : events) {
        // The volume is not part of the trail strings, so it is read from the events directly.
        if (e.value("call", "") == "setEffectsVolume") {
            EXPECT_DOUBLE_EQ(e["volume"].get<double>(), 0.1);
        }
    }

    const auto host = trail(events, "host");
    // Counted rather than compared as a list, which leaves room for other host calls during
    // launch.
    EXPECT_EQ(std::count(host.begin(), host.end(), "initAds"), 1);
    EXPECT_EQ(trail(events, "scene"), (std::vector<std::string>{"run Scene_Loading", "replace Scene_Start"}));
    EXPECT_EQ(frameOf(events, "audio", "preloadMusic"), 0);
    // The fade lasts 1.0 s: the music starts 60 frames after the start scene was asked for.
    const long long replaced = frameOf(events, "scene", "replace");
    // Also catches a missing scene change, for which frameOf returned -1.
    EXPECT_GT(replaced, 0);
    EXPECT_EQ(frameOf(events, "audio", "playMusic"), replaced + 60);
}

TEST_F(Cli, BackgroundHomeAndForegroundPauseAndResumeTheMusic) {
    // The first step waits until frame 100 so that the music is already playing; the launch test
    // sees it start within 90 frames.
    const fs::path script = writeFile("away.txt", "100 background\n110 foreground\n120 home\n130 foreground\n");
    Outcome outcome = run({"--script", script.string(), "--frames", "140", "--events", file("events.jsonl").string()});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
    const auto events = readEvents(file("events.jsonl"));
    std::vector<std::pair<long long, std::string>> music;
    for (const auto& e : events) {
        const std::string call = e.value("call", "");
        // Filters by call alone, because the home request is a host event while the others concern
        // music, and their relative order matters.
        if (call == "pauseMusic" || call == "resumeMusic" || call == "home") music.emplace_back(e["frame"], call);
    }
    // Home yields two entries in frame 120, the request first and then the pause, and the later
    // foreground step resumes the music just as it does after a plain background step.
    const std::vector<std::pair<long long, std::string>> expected = {
        {100, "pauseMusic"}, {110, "resumeMusic"}, {120, "home"}, {120, "pauseMusic"}, {130, "resumeMusic"}};
    EXPECT_EQ(music, expected);
    EXPECT_NE(outcome.err.find("main: entered the background"), std::string::npos);
}

}  // namespace
