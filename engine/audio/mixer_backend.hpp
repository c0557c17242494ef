// The SDL2_mixer backend: one music stream and kChannels effect channels on the
// default output device. It owns every decoded sound until it is destroyed, which
// halts everything and closes the device. Effects of another pitch are resampled
// copies, kept (a few at a time) while they may still play.
#pragma once

#include <SDL_mixer.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.hpp"

namespace engine {

class MixerBackend : public AudioEngine::Backend {
public:
    static constexpr int kChannels = 32;
    static constexpr int kRate = 44100;

    /// Opens the device; null (with why) when it cannot.
    static std::unique_ptr<MixerBackend> open(std::string& why);
    ~MixerBackend() override;
    MixerBackend(const MixerBackend&) = delete;
    MixerBackend& operator=(const MixerBackend&) = delete;

    bool isSilent() const override { return false; }

    bool loadMusic(const std::string& file) override;
    bool playMusic(const std::string& file, bool loop) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void stopMusic() override;
    bool isMusicOn() const override;
    void setMusicVolume(float volume) override;

    bool loadEffect(const std::string& file) override;
    bool playEffect(const std::string& file, const EffectPlay& play) override;
    void stopEffect(unsigned handle) override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;

private:
    struct Channel {
        unsigned handle = 0;   // the effect last started here
        float gain = 1.0f;
    };
    struct Pitched {
        std::vector<std::uint8_t> samples;   // Mix_QuickLoad_RAW borrows them
        Mix_Chunk* chunk = nullptr;
    };

    MixerBackend() = default;
    Mix_Music* music(const std::string& file);
    Mix_Chunk* effect(const std::string& file);
    Mix_Chunk* pitched(const std::string& file, Mix_Chunk* chunk, float pitch);
    bool isChunkPlaying(const Mix_Chunk* chunk) const;
    int channelVolume(float gain) const;

    std::map<std::string, Mix_Music*> m_music;
    std::map<std::string, Mix_Chunk*> m_effects;
    std::map<std::string, Pitched> m_pitched;
    std::vector<Channel> m_channels;
    float m_effectsVolume = 1.0f;
    int m_rate = kRate;
    Uint16 m_format = MIX_DEFAULT_FORMAT;
    int m_outputChannels = 2;
    bool m_audioInitialised = false;
    bool m_deviceOpen = false;
};

}  // namespace engine
