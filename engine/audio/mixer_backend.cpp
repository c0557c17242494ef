/*
 * Plays through SDL2_mixer: one music track at a time, and effects on a fixed set of mixer
 * channels. Decoded files are cached by file name until the backend is destroyed, and a changed
 * pitch is made by resampling a decoded effect into a second cache. m_channels mirrors the mixer's
 * channels by index and remembers the handle and gain last played on each, which is how stopping
 * by handle and changing the effects volume reach sounds already playing.
 */
#include "engine/audio/mixer_backend.hpp"

#include <SDL.h>

#include <cmath>
#include <filesystem>

#include "engine/audio/pitch_shift.hpp"
#include "engine/base/log.hpp"

namespace engine {
namespace {
const char* const kTag = "audio";
// Resampled copies kept at most; older ones go once they have stopped playing.
constexpr std::size_t kMaxPitched = 16;

/// Why file cannot be loaded before the decoder is asked, or "" when it exists.
std::string whyMissing(const std::string& file) {
    std::error_code error;
    if (file.empty()) return "no file name";
    if (!std::filesystem::is_regular_file(file, error)) return "no such file";
    return "";
}

// Pitch counts in hundredths: 1.25 and 1.254 both give "@125" and share the copy made for
// whichever came first.
std::string pitchKey(const std::string& file, float pitch) {
    return file + "@" + std::to_string(std::lround(double(pitch) * 100.0));
}
}  // namespace

// Each flag is set right after its step succeeds, because an early return destroys the backend and
// the destructor goes by these flags.
std::unique_ptr<MixerBackend> MixerBackend::open(std::string& why) {
    std::unique_ptr<MixerBackend> backend(new MixerBackend());
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        why = SDL_GetError();
        return nullptr;
    }
    backend->m_audioInitialised = true;
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0)
        log::warn(kTag, formatText("MP3 decoding is not available (%s); MP3 sounds will not play", Mix_GetError()));
    if (Mix_OpenAudio(kRate, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        why = Mix_GetError();
        return nullptr;
    }
    backend->m_deviceOpen = true;
    int channels = 2;
    // The mixer may run at another rate, format or channel count than asked for, and pitched
    // copies must match what it really uses.
    Mix_QuerySpec(&backend->m_rate, &backend->m_format, &channels);
    backend->m_outputChannels = channels;
    backend->m_channels.resize(static_cast<std::size_t>(Mix_AllocateChannels(kChannels)));
    return backend;
}

MixerBackend::~MixerBackend() {
    if (m_deviceOpen) {
        // Playback stops before its data is freed, and the freeing comes before Mix_CloseAudio.
        // The samples behind pitched chunks belong to m_pitched, which outlives this body.
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        for (auto& [file, track] : m_music) Mix_FreeMusic(track);
        for (auto& [file, chunk] : m_effects) Mix_FreeChunk(chunk);
        for (auto& [key, copy] : m_pitched) Mix_FreeChunk(copy.chunk);
        Mix_CloseAudio();
    }
    Mix_Quit();
    if (m_audioInitialised) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// --- music -------------------------------------------------------------------------

Mix_Music* MixerBackend::music(const std::string& file) {
    // Failures are not cached, so a missing file is looked for, and logged, on each call.
    if (auto found = m_music.find(file); found != m_music.end()) return found->second;
    if (std::string why = whyMissing(file); !why.empty()) {
        log::warn(kTag, formatText("cannot load the music '%s': %s", file.c_str(), why.c_str()));
        return nullptr;
    }
    Mix_Music* track = Mix_LoadMUS(file.c_str());
    if (!track) {
        log::warn(kTag, formatText("cannot decode the music '%s': %s", file.c_str(), Mix_GetError()));
        return nullptr;
    }
    m_music[file] = track;
    return track;
}

bool MixerBackend::loadMusic(const std::string& file) { return music(file) != nullptr; }

bool MixerBackend::playMusic(const std::string& file, bool loop) {
    Mix_Music* track = music(file);
    if (!track) return false;
    Mix_HaltMusic();
    // Here 1 means play once and -1 forever; for channels, in playEffect, once is 0.
    if (Mix_PlayMusic(track, loop ? -1 : 1) != 0) {
        log::warn(kTag, formatText("cannot play the music '%s': %s", file.c_str(), Mix_GetError()));
        return false;
    }
    return true;
}

void MixerBackend::pauseMusic() { Mix_PauseMusic(); }
void MixerBackend::resumeMusic() { Mix_ResumeMusic(); }
void MixerBackend::stopMusic() { Mix_HaltMusic(); }
bool MixerBackend::isMusicOn() const { return Mix_PlayingMusic() != 0; }

void MixerBackend::setMusicVolume(float volume) {
    Mix_VolumeMusic(static_cast<int>(std::lround(double(volume) * MIX_MAX_VOLUME)));
}

// --- effects -----------------------------------------------------------------------

Mix_Chunk* MixerBackend::effect(const std::string& file) {
    if (auto found = m_effects.find(file); found != m_effects.end()) return found->second;
    if (std::string why = whyMissing(file); !why.empty()) {
        log::warn(kTag, formatText("cannot load the effect '%s': %s", file.c_str(), why.c_str()));
        return nullptr;
    }
    Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
    if (!chunk) {
        log::warn(kTag, formatText("cannot decode the effect '%s': %s", file.c_str(), Mix_GetError()));
        return nullptr;
    }
    m_effects[file] = chunk;
    return chunk;
}

bool MixerBackend::loadEffect(const std::string& file) { return effect(file) != nullptr; }

bool MixerBackend::isChunkPlaying(const Mix_Chunk* chunk) const {
    // Mix_GetChunk still gives the last chunk after a channel has stopped, so Mix_Playing has to
    // be asked as well.
    for (int channel = 0; channel < static_cast<int>(m_channels.size()); ++channel)
        if (Mix_Playing(channel) && Mix_GetChunk(channel) == chunk) return true;
    return false;
}

Mix_Chunk* MixerBackend::pitched(const std::string& file, Mix_Chunk* chunk, float pitch) {
    const std::string key = pitchKey(file, pitch);
    if (auto found = m_pitched.find(key); found != m_pitched.end()) return found->second.chunk;
    if (m_pitched.size() >= kMaxPitched) {
        // Frees every idle copy, not just one. A copy in use must stay because the mixer reads its
        // samples, so the map can pass 16 entries while all are playing.
        for (auto it = m_pitched.begin(); it != m_pitched.end();) {
            if (isChunkPlaying(it->second.chunk)) { ++it; continue; }
            Mix_FreeChunk(it->second.chunk);
            it = m_pitched.erase(it);
        }
    }
    Pitched copy;
    copy.samples = resampleForPitch(chunk->abuf, chunk->alen, m_format, m_outputChannels, m_rate, pitch);
    if (copy.samples.empty() || copy.samples.size() > UINT32_MAX) {
        log::warn(kTag, formatText("cannot change the pitch of '%s' (%s); it plays as recorded", file.c_str(),
                                   SDL_GetError()));
        return chunk;
    }
    // The chunk only points at copy.samples, so that buffer has to live as long as the chunk and
    // keep its address; hence the move, not a copy, into the map.
    copy.chunk = Mix_QuickLoad_RAW(copy.samples.data(), static_cast<Uint32>(copy.samples.size()));
    if (!copy.chunk) return chunk;
    return m_pitched.emplace(key, std::move(copy)).first->second.chunk;
}

int MixerBackend::channelVolume(float gain) const {
    return static_cast<int>(std::lround(double(m_effectsVolume) * double(gain) * MIX_MAX_VOLUME));
}

bool MixerBackend::playEffect(const std::string& file, const EffectPlay& play) {
    Mix_Chunk* chunk = effect(file);
    if (!chunk) return false;
    if (play.pitch != 1.0f) chunk = pitched(file, chunk, play.pitch);
    // Gives a channel that is not playing, or -1 when all are busy; a running effect is not cut
    // off for a new one.
    const int channel = Mix_GroupAvailable(-1);
    if (channel < 0 || channel >= static_cast<int>(m_channels.size())) {
        log::debug(kTag, formatText("every channel is busy; '%s' does not play", file.c_str()));
        return false;
    }
    // Volume and pan go on before the first sample is mixed.
    Mix_Volume(channel, channelVolume(play.gain));
    // Panning only turns down the far side: 0.5 gives left 128 and right 255, and 0 leaves both at
    // 255.
    const double left = play.pan > 0 ? 1.0 - play.pan : 1.0, right = play.pan < 0 ? 1.0 + play.pan : 1.0;
    Mix_SetPanning(channel, Uint8(std::lround(left * 255)), Uint8(std::lround(right * 255)));
    if (Mix_PlayChannel(channel, chunk, play.loop ? -1 : 0) < 0) {
        log::warn(kTag, formatText("cannot play the effect '%s': %s", file.c_str(), Mix_GetError()));
        return false;
    }
    // Overwriting the entry retires the handle of the effect that played here before, so stopping
    // that old handle cannot halt this one.
    m_channels[static_cast<std::size_t>(channel)] = {play.handle, play.gain};
    return true;
}

void MixerBackend::stopEffect(unsigned handle) {
    for (std::size_t channel = 0; channel < m_channels.size(); ++channel) {
        if (m_channels[channel].handle != handle) continue;
        m_channels[channel].handle = 0;
        Mix_HaltChannel(static_cast<int>(channel));
    }
}

void MixerBackend::stopAllEffects() {
    Mix_HaltChannel(-1);
    for (Channel& channel : m_channels) channel.handle = 0;
}

void MixerBackend::setEffectsVolume(float volume) {
    m_effectsVolume = volume;
    // The gain is kept per channel so the product can be worked out afresh. A channel whose effect
    // has ended may be set too, which does not matter as playEffect sets the volume again.
    for (std::size_t channel = 0; channel < m_channels.size(); ++channel)
        if (m_channels[channel].handle != 0)
            Mix_Volume(static_cast<int>(channel), channelVolume(m_channels[channel].gain));
}

}  // namespace engine
