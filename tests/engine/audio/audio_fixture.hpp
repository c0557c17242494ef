// Sound files made on the spot (a short WAV, a silent MP3 of a few seconds, files that
// only look like sounds) in a scratch folder, the audio engine reset around each
// test, and the events and warnings it produced. The real mixer runs on SDL's dummy
// output device.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/audio/audio_engine.hpp"
#include "engine/base/event_log.hpp"
#include "engine/base/log.hpp"

namespace audio_test {

inline void putLittleEndian(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(char((value >> (8 * i)) & 0xff));
}

/// A mono 16-bit PCM WAV of the given length: a quiet square wave.
inline std::string wavBytes(double seconds, std::uint32_t rate = 22050) {
    const auto samples = static_cast<std::uint32_t>(seconds * rate);
    std::string out = "RIFF";
    putLittleEndian(out, 36 + samples * 2, 4);
    out += "WAVEfmt ";
    putLittleEndian(out, 16, 4);
    putLittleEndian(out, 1, 2);   // PCM
    putLittleEndian(out, 1, 2);   // mono
    putLittleEndian(out, rate, 4);
    putLittleEndian(out, rate * 2, 4);
    putLittleEndian(out, 2, 2);
    putLittleEndian(out, 16, 2);
    out += "data";
    putLittleEndian(out, samples * 2, 4);
    for (std::uint32_t i = 0; i < samples; ++i) putLittleEndian(out, (i / 50) % 2 ? 0x0400 : 0xfc00, 2);
    return out;
}

/// An MP3 of silent frames (MPEG-1 layer III, 128 kbit/s, 44.1 kHz: 26 ms a frame).
inline std::string silentMp3Bytes(double seconds) {
    const int frames = static_cast<int>(seconds / 0.026122) + 1;
    std::string out;
    for (int i = 0; i < frames; ++i) {
        out += "\xFF\xFB\x90\x64";
        out.append(413, '\0');
    }
    return out;
}

class AudioFixture : public testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string pattern = (std::filesystem::temp_directory_path() / "mewlchime-audio-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
        write("blip.wav", wavBytes(0.5));
        write("tune.mp3", silentMp3Bytes(4.0));
        write("garbage.wav", std::string(2000, 'x'));
        write("garbage.mp3", "ID3 but nothing after it");
        engine::AudioEngine::instance().end();
        engine::EventLog::instance().setListener([this](const nlohmann::json& e) { m_events.push_back(e); });
    }
    void TearDown() override {
        engine::EventLog::instance().setListener(nullptr);
        engine::AudioEngine::instance().end();
        engine::AudioEngine::instance().setEffectsVolume(1.0f);
        engine::AudioEngine::instance().setBackgroundMusicVolume(1.0f);
        engine::AudioEngine::instance().end();
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }

    std::string file(const std::string& name) const { return (m_dir / name).string(); }
    void write(const std::string& name, const std::string& bytes) const {
        std::ofstream(file(name), std::ios::binary) << bytes;
    }

    static engine::AudioEngine& audio() { return engine::AudioEngine::instance(); }

    std::filesystem::path m_dir;
    std::vector<nlohmann::json> m_events;
};

/// Counts the lines logged at warn level or above while alive.
class ProblemLines {
public:
    ProblemLines()
        : m_capture([this](engine::log::Level level, std::string_view tag, std::string_view message) {
              if (level >= engine::log::Level::Warn) m_lines.push_back(std::string(tag) + ": " + std::string(message));
          }) {}
    std::size_t count() const { return m_lines.size(); }
    const std::vector<std::string>& lines() const { return m_lines; }

private:
    std::vector<std::string> m_lines;
    engine::log::Capture m_capture;
};

}  // namespace audio_test
