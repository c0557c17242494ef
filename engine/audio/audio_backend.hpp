// What AudioEngine asks of a backend: the device work only. AudioEngine keeps the
// state that both backends share (music state, volumes, handles) and emits the
// events; a backend loads, plays and stops, and logs one line for each file it cannot
// use. Paths given to a backend are already resolved to files.
#pragma once

#include <string>

#include "engine/audio/audio_engine.hpp"

namespace engine {

struct EffectPlay {
    unsigned handle = 0;   // chosen by AudioEngine, never 0
    bool loop = false;
    float pitch = 1.0f;    // already clamped by AudioEngine
    float pan = 0.0f;
    float gain = 1.0f;
};

struct AudioEngine::Backend {
    virtual ~Backend() = default;
    virtual bool isSilent() const = 0;

    /// Loads and keeps the track; false (logged) when it cannot be read or decoded.
    virtual bool loadMusic(const std::string& file) = 0;
    /// Replaces whatever track plays; false (logged, nothing changed) on a bad file.
    virtual bool playMusic(const std::string& file, bool loop) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void stopMusic() = 0;
    /// Whether the started track is still on (paused counts; a track played once ends).
    virtual bool isMusicOn() const = 0;
    virtual void setMusicVolume(float volume) = 0;

    virtual bool loadEffect(const std::string& file) = 0;
    /// False when nothing plays (a bad file, logged; or no free channel).
    virtual bool playEffect(const std::string& file, const EffectPlay& play) = 0;
    virtual void stopEffect(unsigned handle) = 0;
    virtual void stopAllEffects() = 0;
    /// The effects volume; effects already playing follow it.
    virtual void setEffectsVolume(float volume) = 0;
};

}  // namespace engine
