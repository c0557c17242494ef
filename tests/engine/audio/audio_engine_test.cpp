/*
 * Checks the audio engine through its public calls, first on both backends and then on SDL_mixer
 * alone. The EitherBackend tests run once silent and once with the mixer, and look at answers, log
 * lines and recorded events. The Mixer tests also ask SDL_mixer itself about channels, volumes and
 * music position, so their set-up insists on an open device. setSilent comes before the first
 * audio call of a test, because that call opens the backend.
 */
#include "engine/audio/audio_engine.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <chrono>
#include <set>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "audio_fixture.hpp"

using audio_test::AudioFixture;
using audio_test::ProblemLines;
using nlohmann::json;

namespace {

// --- what both backends share ------------------------------------------------------

class EitherBackend : public AudioFixture, public testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        AudioFixture::SetUp();
        engine::AudioEngine::setSilent(GetParam());
    }
    // The choice of backend outlives a test, so it is put back to the mixer for the suites that
    // follow.
    void TearDown() override {
        AudioFixture::TearDown();
        engine::AudioEngine::setSilent(false);
    }
};

TEST_P(EitherBackend, OpensTheBackendAskedFor) {
    // Any first call would do; the backend has to be opened before isSilent() can be compared with
    // the choice.
    audio().preloadEffect(file("blip.wav"));
    EXPECT_EQ(audio().isSilent(), GetParam());
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO) != 0, !GetParam()) << "a silent engine must not open the device";
}

// The steps build on each other, so their order matters: each starts from the state the one before
// it left. In the last one the missing file must not stop the tune that is already playing.
TEST_P(EitherBackend, MusicMovesBetweenPlayingPausedAndStopped) {
    struct Step { const char* what; std::function<void()> call; bool playing; };
    const std::string tune = file("tune.mp3");
    const Step steps[] = {
        {"resume before anything played", [&] { audio().resumeBackgroundMusic(); }, false},
        {"play", [&] { audio().playBackgroundMusic(tune, true); }, true},
        {"pause", [&] { audio().pauseBackgroundMusic(); }, false},
        {"pause again", [&] { audio().pauseBackgroundMusic(); }, false},
        {"resume", [&] { audio().resumeBackgroundMusic(); }, true},
        {"resume again", [&] { audio().resumeBackgroundMusic(); }, true},
        {"stop", [&] { audio().stopBackgroundMusic(); }, false},
        {"resume after stop", [&] { audio().resumeBackgroundMusic(); }, false},
        {"play again", [&] { audio().playBackgroundMusic(tune, false); }, true},
        {"play a missing file", [&] { audio().playBackgroundMusic(file("none.mp3"), true); }, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.call();
        EXPECT_EQ(audio().isBackgroundMusicPlaying(), step.playing);
    }
}

TEST_P(EitherBackend, EffectsAnswerDistinctHandlesAndZeroWhenNothingPlays) {
    ProblemLines problems;
    std::set<unsigned> handles;
    // The effects loop, so all three still sound together, and the file played twice must get two
    // handles.
    for (const char* name : {"blip.wav", "tune.mp3", "blip.wav"}) {
        const unsigned handle = audio().playEffect(file(name), true, 1.0f, 0.0f, 1.0f);
        EXPECT_NE(handle, 0u) << name;
        handles.insert(handle);
    }
    EXPECT_EQ(handles.size(), 3u);
    EXPECT_EQ(problems.count(), 0u);

    // 0 is the answer for a failed play, which also logs exactly one line naming the file.
    EXPECT_EQ(audio().playEffect(file("none.wav")), 0u);
    EXPECT_EQ(problems.count(), 1u);
    EXPECT_THAT(problems.lines().back(), testing::HasSubstr("none.wav"));
    EXPECT_EQ(handles.count(audio().playEffect(file("blip.wav"))), 0u) << "a handle was given twice";
}

// The volumes are kept by the engine and not by the device, so they can be read and set after
// end(). 3 is held down to 1 and -1 is lifted to 0.
TEST_P(EitherBackend, VolumesAreClampedAndOutliveTheDevice) {
    audio().setEffectsVolume(0.1f);
    audio().setBackgroundMusicVolume(3.0f);
    audio().end();
    EXPECT_FLOAT_EQ(audio().effectsVolume(), 0.1f);
    EXPECT_FLOAT_EQ(audio().backgroundMusicVolume(), 1.0f);
    audio().setEffectsVolume(-1.0f);
    EXPECT_FLOAT_EQ(audio().effectsVolume(), 0.0f);
}

TEST_P(EitherBackend, EveryCallIsAnEventWithThePathAsGiven) {
    const std::string tune = file("tune.mp3"), blip = file("blip.wav"), none = file("none.wav");
    audio().preloadBackgroundMusic(tune);
    audio().preloadEffect(blip);
    audio().setEffectsVolume(0.1f);
    audio().playBackgroundMusic(tune, true);
    audio().pauseBackgroundMusic();
    audio().resumeBackgroundMusic();
    audio().stopBackgroundMusic();
    audio().playEffect(blip);
    audio().playEffect(none);   // a failed call is still a call

    const json expected = {
        {{"frame", 0}, {"kind", "audio"}, {"call", "preloadMusic"}, {"file", tune}},
        {{"frame", 0}, {"kind", "audio"}, {"call", "preloadEffect"}, {"file", blip}},
        {{"frame", 0}, {"kind", "audio"}, {"call", "setEffectsVolume"}, {"volume", 0.1}},
        {{"frame", 0}, {"kind", "audio"}, {"call", "playMusic"}, {"file", tune}, {"loop", true}},
        {{"frame", 0}, {"kind", "audio"}, {"call", "pauseMusic"}},
        {{"frame", 0}, {"kind", "audio"}, {"call", "resumeMusic"}},
        {{"frame", 0}, {"kind", "audio"}, {"call", "stopMusic"}},
        {{"frame", 0}, {"kind", "audio"}, {"call", "playEffect"}, {"file", blip}},
        {{"frame", 0}, {"kind", "audio"}, {"call", "playEffect"}, {"file", none}},
    };
    EXPECT_EQ(json(m_events), expected);
    // Compares the text as well, because 0.1f widened to double would print as
    // 0.10000000149011612. The keys come out in alphabetical order, as nlohmann's json keeps them.
    EXPECT_EQ(json(m_events[2]).dump(), R"({"call":"setEffectsVolume","frame":0,"kind":"audio","volume":0.1})");
}

// The parameter is the value for setSilent, and the names make a failure show which backend it
// came from.
INSTANTIATE_TEST_SUITE_P(AudioEngine, EitherBackend, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Silent" : "Mixer"; });

// --- the mixer itself --------------------------------------------------------------

struct PlayingChannel {
    // On SDL_mixer's scale from 0 to MIX_MAX_VOLUME, which is 128.
    int volume;
    // Length of the decoded sound in memory, which grows and shrinks with its playing time.
    Uint32 bytes;
};

/// What SDL_mixer is playing right now, channel by channel.
std::vector<PlayingChannel> playingChannels() {
    std::vector<PlayingChannel> playing;
    // Passing -1, here and to Mix_Volume, asks for the value without changing it.
    const int channels = Mix_AllocateChannels(-1);
    for (int channel = 0; channel < channels; ++channel)
        if (Mix_Playing(channel)) playing.push_back({Mix_Volume(channel, -1), Mix_GetChunk(channel)->alen});
    return playing;
}

class Mixer : public AudioFixture {
protected:
    void SetUp() override {
        AudioFixture::SetUp();
        engine::AudioEngine::setSilent(false);
        // Opens the device now, so that the check below means something and the tests may call
        // SDL_mixer directly.
        audio().preloadEffect(file("blip.wav"));
        ASSERT_FALSE(audio().isSilent()) << "the dummy audio device did not open";
    }
};

TEST_F(Mixer, UndecodableFilesLogOneLineEachAndPlayNothing) {
    struct Case { const char* what; std::function<void()> call; };
    const Case cases[] = {
        {"preload garbage.wav", [&] { audio().preloadEffect(file("garbage.wav")); }},
        {"play garbage.mp3", [&] { EXPECT_EQ(audio().playEffect(file("garbage.mp3")), 0u); }},
        {"preload music garbage.mp3", [&] { audio().preloadBackgroundMusic(file("garbage.mp3")); }},
        {"play music garbage.wav", [&] { audio().playBackgroundMusic(file("garbage.wav"), true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // New for each case, so one call's lines do not count towards the next.
        ProblemLines problems;
        c.call();
        EXPECT_EQ(problems.count(), 1u);
    }
    EXPECT_TRUE(playingChannels().empty());
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
}

// The channel volume is the product of both factors and 128, rounded to the nearest whole number:
// 12.8 becomes 13 and 6.4 becomes 6. The first effect is already playing when the volume changes,
// so it must be adjusted on its channel.
TEST_F(Mixer, TheEffectsVolumeScalesEveryEffectThePlayingOnesToo) {
    audio().setEffectsVolume(1.0f);
    const unsigned first = audio().playEffect(file("blip.wav"), true);
    ASSERT_EQ(playingChannels().size(), 1u);
    EXPECT_EQ(playingChannels()[0].volume, MIX_MAX_VOLUME);

    audio().setEffectsVolume(0.1f);
    audio().playEffect(file("blip.wav"), true, 1.0f, 0.0f, 0.5f);
    std::vector<int> volumes;
    for (const PlayingChannel& c : playingChannels()) volumes.push_back(c.volume);
    // Compared in any order, since which channel an effect gets is not part of the promise.
    EXPECT_THAT(volumes, testing::UnorderedElementsAre(13, 6));   // 0.1 x 128, 0.1 x 0.5 x 128

    audio().stopEffect(first);
    ASSERT_EQ(playingChannels().size(), 1u);
    EXPECT_EQ(playingChannels()[0].volume, 6);
    audio().stopAllEffects();
    EXPECT_TRUE(playingChannels().empty());
}

TEST_F(Mixer, PitchChangesTheLengthOfWhatPlays) {
    audio().playEffect(file("blip.wav"), true, 1.0f);
    // The length at pitch 1 is the yardstick; as a double it also keeps the division below from
    // cutting off the fraction.
    const double recorded = playingChannels().at(0).bytes;
    audio().stopAllEffects();
    struct Case { float pitch; double lengthRatio; };
    for (const Case& c : {Case{2.0f, 0.5}, Case{0.5f, 2.0}, Case{8.0f, 0.5}}) {   // 8 is clamped to 2
        SCOPED_TRACE(c.pitch);
        audio().playEffect(file("blip.wav"), true, c.pitch);
        ASSERT_EQ(playingChannels().size(), 1u);
        EXPECT_NEAR(playingChannels()[0].bytes / recorded, c.lengthRatio, 0.06);   // the resampler trims a few ms
        audio().stopAllEffects();
    }
}

// The home button pauses the music; coming back must not start the track over.
TEST_F(Mixer, ResumeContinuesWhereTheMusicPaused) {
    audio().playBackgroundMusic(file("tune.mp3"), false);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    // Waits until half a second has been played, because a restart could not be told from a resume
    // near the beginning. The deadline makes a stuck position fail the test instead of hanging it.
    while (Mix_GetMusicPosition(nullptr) < 0.5 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    audio().pauseBackgroundMusic();
    const double paused = Mix_GetMusicPosition(nullptr);
    ASSERT_GE(paused, 0.5);
    // Three times the tolerance below, so music that kept moving would be noticed.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_NEAR(Mix_GetMusicPosition(nullptr), paused, 0.05) << "paused music moved on";

    audio().resumeBackgroundMusic();
    // Only a lower bound, as the music may already have moved on since it resumed.
    EXPECT_GE(Mix_GetMusicPosition(nullptr), paused - 0.05) << "resumed music started over";
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
}

TEST_F(Mixer, MusicPlayedOnceIsNotPlayingAfterItsEnd) {
    // A fifth of a second of music, so its end comes well before the three second deadline.
    write("short.mp3", audio_test::silentMp3Bytes(0.2));
    audio().playBackgroundMusic(file("short.mp3"), false);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (audio().isBackgroundMusicPlaying() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
}

// Uses AudioFixture directly, because the set-up of Mixer would already have opened a working
// device.
TEST_F(AudioFixture, ADeviceThatWillNotOpenFallsBackToSilentWithOneLine) {
    // SDL knows no driver of this name, so opening the device fails.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    engine::AudioEngine::setSilent(false);
    ProblemLines problems;
    audio().preloadEffect(file("blip.wav"));
    const bool silent = audio().isSilent();
    const unsigned handle = audio().playEffect(file("blip.wav"));
    audio().playBackgroundMusic(file("tune.mp3"), true);
    // The answers are collected first and the driver put back before they are judged, so later
    // tests find the dummy device again.
    setenv("SDL_AUDIODRIVER", "dummy", 1);

    EXPECT_TRUE(silent);
    // One line covers all three calls: after the first failure the engine stays silent and does
    // not complain again.
    EXPECT_EQ(problems.count(), 1u);
    // The silent backend still hands out handles and keeps track of the music, so a game needs no
    // special case for it.
    EXPECT_NE(handle, 0u);
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
}

}  // namespace
