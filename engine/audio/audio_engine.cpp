/*
 * Holds the music state, both volumes and the last effect handle, and leaves the device work to a
 * backend that is opened by the first call needing one. Playback and volume-setting calls lock the
 * engine, emit their event and then act, so events also show requests that changed nothing.
 * Closing the backend loses its sounds and the music state, while the volumes and the handle count
 * live on here and the next backend is given the volumes. setSilent may come before the engine
 * exists; its choice waits in a global.
 */
#include "engine/audio/audio_engine.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/audio/mixer_backend.hpp"
#include "engine/audio/silent_backend.hpp"
#include "engine/base/event_log.hpp"
#include "engine/base/log.hpp"
#include "engine/io/file_utils.hpp"

namespace engine {
namespace {
const char* const kTag = "audio";
std::atomic<bool> g_silent{false};
std::atomic<AudioEngine*> g_instance{nullptr};

void emit(const char* call, nlohmann::json fields = nlohmann::json::object()) {
    EventLog::instance().emit("audio", call, std::move(fields));
}

/// A volume as the events show it: 0.1f reads 0.1, not 0.10000000149.
double eventNumber(float value) { return std::round(double(value) * 1e6) / 1e6; }

// Out-of-range numbers are clamped (1.7 in 0 to 1 gives 1), while NaN and infinities take the
// fallback; the volume setters pass the current volume, so such input leaves it alone.
float clampedOr(float value, float low, float high, float fallback) {
    if (std::isfinite(value)) return std::clamp(value, low, high);
    log::error(kTag, formatText("a value that is not a number was given; %g is used", double(fallback)));
    return fallback;
}

std::string resolve(const std::string& path) { return FileUtils::instance().fullPathForFilename(path); }
}  // namespace

AudioEngine& AudioEngine::instance() {
    static AudioEngine engine;
    return engine;
}

AudioEngine::AudioEngine() { g_instance = this; }

AudioEngine::~AudioEngine() {
    g_instance = nullptr;
    end();
}

void AudioEngine::setSilent(bool silent) {
    // Stored first: once the old backend is closed, the next call to backend() reads this flag.
    g_silent = silent;
    if (AudioEngine* engine = g_instance) engine->switchBackendIfNeeded(silent);
}

void AudioEngine::switchBackendIfNeeded(bool silent) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // The next call opens the backend asked for (a device that failed before is tried again).
    if (m_backend && m_backend->isSilent() != silent) end();
}

bool AudioEngine::isSilent() {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // Asking opens a backend if there is none, since only then is it known whether the device
    // works.
    return backend().isSilent();
}

// The caller holds m_mutex. A failed device leaves the silent backend in place, so the device is
// not tried again on each call but only after end() or a switch by setSilent.
AudioEngine::Backend& AudioEngine::backend() {
    if (m_backend) return *m_backend;
    if (!g_silent) {
        std::string why;
        m_backend = MixerBackend::open(why);
        if (!m_backend) log::warn(kTag, "cannot open the audio device (" + why + "); sounds are silent");
    }
    if (!m_backend) m_backend = std::make_unique<SilentBackend>();
    m_backend->setMusicVolume(m_musicVolume);
    m_backend->setEffectsVolume(m_effectsVolume);
    return *m_backend;
}

void AudioEngine::end() {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_backend.reset();
    // The track went with the backend; a state left at Playing would let a later pause or resume
    // act on music the new backend never started.
    m_musicState = MusicState::Stopped;
}

// --- music -------------------------------------------------------------------------

void AudioEngine::preloadBackgroundMusic(const std::string& path) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    emit("preloadMusic", {{"file", path}});
    backend().loadMusic(resolve(path));
}

void AudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    emit("playMusic", {{"file", path}, {"loop", loop}});
    // After a file that cannot be loaded the earlier track plays on, so the state changes only on
    // success.
    if (backend().playMusic(resolve(path), loop)) m_musicState = MusicState::Playing;
}

void AudioEngine::pauseBackgroundMusic() {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    emit("pauseMusic");
    if (m_musicState != MusicState::Playing) return;
    backend().pauseMusic();
    m_musicState = MusicState::Paused;
}

void AudioEngine::resumeBackgroundMusic() {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    emit("resumeMusic");
    if (m_musicState != MusicState::Paused) return;
    backend().resumeMusic();
    m_musicState = MusicState::Playing;
}

void AudioEngine::stopBackgroundMusic() {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    emit("stopMusic");
    // Uses m_backend directly: stopping must not open a device just to silence it.
    if (m_backend) m_backend->stopMusic();
    m_musicState = MusicState::Stopped;
}

bool AudioEngine::isBackgroundMusicPlaying() const {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // m_musicState stays Playing when a track played once runs out, so the backend has the last
    // word.
    return m_musicState == MusicState::Playing && m_backend && m_backend->isMusicOn();
}

float AudioEngine::backgroundMusicVolume() const {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_musicVolume;
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_musicVolume = clampedOr(volume, 0.0f, 1.0f, m_musicVolume);
    emit("setMusicVolume", {{"volume", eventNumber(m_musicVolume)}});
    backend().setMusicVolume(m_musicVolume);
}

// --- effects -----------------------------------------------------------------------

void AudioEngine::preloadEffect(const std::string& path) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    emit("preloadEffect", {{"file", path}});
    backend().loadEffect(resolve(path));
}

unsigned AudioEngine::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    emit("playEffect", {{"file", path}});
    EffectPlay play;
    // Counting skips 0, which means failure: after 4294967295, with a 32-bit unsigned, comes 1.
    play.handle = m_lastHandle + 1 == 0 ? 1 : m_lastHandle + 1;
    play.loop = loop;
    play.pitch = clampedOr(pitch, 0.5f, 2.0f, 1.0f);
    play.pan = clampedOr(pan, -1.0f, 1.0f, 0.0f);
    play.gain = clampedOr(gain, 0.0f, 1.0f, 1.0f);
    if (!backend().playEffect(resolve(path), play)) return 0;
    m_lastHandle = play.handle;
    return play.handle;
}

void AudioEngine::stopEffect(unsigned handle) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    emit("stopEffect", {{"handle", handle}});
    // 0 also marks a stopped channel in the mixer backend, so it must not be passed on as a
    // handle.
    if (m_backend && handle != 0) m_backend->stopEffect(handle);
}

void AudioEngine::stopAllEffects() {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    emit("stopAllEffects");
    if (m_backend) m_backend->stopAllEffects();
}

float AudioEngine::effectsVolume() const {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_effectsVolume;
}

void AudioEngine::setEffectsVolume(float volume) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_effectsVolume = clampedOr(volume, 0.0f, 1.0f, m_effectsVolume);
    emit("setEffectsVolume", {{"volume", eventNumber(m_effectsVolume)}});
    backend().setEffectsVolume(m_effectsVolume);
}

}  // namespace engine
