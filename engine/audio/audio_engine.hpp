// Background music (one track: play, pause, resume, stop) and fire-and-forget effects,
// through SDL2_mixer; or a silent backend with the same state and handles (headless,
// --mute, or no audio device). Every call is logged as an "audio" event. A missing or
// undecodable file logs one line and the call does nothing.
//
// Paths are resource paths (resolved through FileUtils; absolute paths pass through);
// events show them as given. The silent backend checks that a file can be read but
// does not decode it. The engine is locked inside, so pauseBackgroundMusic() may come
// from the host's thread; everything else belongs on the frame loop's thread.
#pragma once

#include <memory>
#include <mutex>
#include <string>

namespace engine {

class AudioEngine {
public:
    static AudioEngine& instance();
    /// Chooses the backend before first use (silent: no device is opened). Changing it
    /// later closes the current backend: the music stops, volumes are kept.
    static void setSilent(bool silent);
    /// Whether calls go to the silent backend (asked for, or no device could be opened).
    bool isSilent();

    void preloadBackgroundMusic(const std::string& path);
    void playBackgroundMusic(const std::string& path, bool loop);
    /// Only a playing track pauses.
    void pauseBackgroundMusic();
    /// Continues where the music was paused; does nothing unless it was paused.
    void resumeBackgroundMusic();
    void stopBackgroundMusic();
    /// Started, not paused, not stopped and (played once) not yet at its end.
    bool isBackgroundMusicPlaying() const;
    float backgroundMusicVolume() const;
    /// 0.0 to 1.0 (clamped; default 1.0).
    void setBackgroundMusicVolume(float volume);

    void preloadEffect(const std::string& path);
    /// Answers a handle (never 0 on success; 0 when nothing plays). Pitch 0.5 to 2.0
    /// (1.0 as recorded), pan -1.0 (left) to 1.0 (right), gain 0.0 to 1.0; values out of
    /// range are clamped. The effect plays at gain x the effects volume.
    unsigned playEffect(const std::string& path, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                        float gain = 1.0f);
    /// Stops that effect if it still plays (a handle whose effect has ended is ignored).
    void stopEffect(unsigned handle);
    void stopAllEffects();
    float effectsVolume() const;
    /// 0.0 to 1.0; applies to every effect, the ones playing included.
    void setEffectsVolume(float volume);

    /// Frees every sound and closes the device. The next call opens it again.
    void end();

    struct Backend;

private:
    enum class MusicState { Stopped, Playing, Paused };

    AudioEngine();
    ~AudioEngine();
    Backend& backend();
    void switchBackendIfNeeded(bool silent);

    std::unique_ptr<Backend> m_backend;
    mutable std::recursive_mutex m_mutex;
    MusicState m_musicState = MusicState::Stopped;
    float m_musicVolume = 1.0f;
    float m_effectsVolume = 1.0f;
    unsigned m_lastHandle = 0;
};

}  // namespace engine
