// Background music (one track: play, pause, resume, stop) and fire-and-forget effects,
// through SDL2_mixer; or a silent backend with the same state and handles (headless,
// --mute, or no audio device). Every call is logged as an "audio" event. A missing or
// undecodable file logs one line and the call does nothing.
#pragma once

#include <memory>
#include <string>

namespace engine {

class AudioEngine {
public:
    static AudioEngine& instance();
    /// Chooses the backend before first use (silent: no device is opened).
    static void setSilent(bool silent);

    void preloadBackgroundMusic(const std::string& path);
    void playBackgroundMusic(const std::string& path, bool loop);
    void pauseBackgroundMusic();
    /// Continues where the music was paused.
    void resumeBackgroundMusic();
    void stopBackgroundMusic();
    bool isBackgroundMusicPlaying() const;
    float backgroundMusicVolume() const;
    void setBackgroundMusicVolume(float volume);

    void preloadEffect(const std::string& path);
    /// Answers a handle (never 0 on success; 0 when nothing plays).
    unsigned playEffect(const std::string& path, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                        float gain = 1.0f);
    void stopEffect(unsigned handle);
    void stopAllEffects();
    float effectsVolume() const;
    /// 0.0 to 1.0; applies to every effect.
    void setEffectsVolume(float volume);

    /// Frees every sound and closes the device.
    void end();

    struct Backend;

private:
    AudioEngine();
    ~AudioEngine();
    std::unique_ptr<Backend> m_backend;
};

}  // namespace engine
