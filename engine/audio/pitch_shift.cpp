/*
 * Runs a block of samples through a temporary SDL audio stream whose source rate is scaled by the
 * pitch; a failure at any step gives an empty vector.
 */
#include "engine/audio/pitch_shift.hpp"

#include <cmath>

namespace engine {

std::vector<std::uint8_t> resampleForPitch(const std::uint8_t* samples, std::size_t bytes, SDL_AudioFormat format,
                                           int channels, int rate, float pitch) {
    std::vector<std::uint8_t> out;
    // At rate 44100 and pitch 1.5 the source counts as 66150 Hz, so about two thirds as many
    // frames come out.
    const int sourceRate = static_cast<int>(std::lround(double(rate) * double(pitch)));
    if (!samples || bytes == 0 || sourceRate <= 0) return out;
    SDL_AudioStream* stream = SDL_NewAudioStream(format, Uint8(channels), sourceRate, format, Uint8(channels), rate);
    if (!stream) return out;
    // Without the flush, the stream could hold back the last samples and the size asked for below
    // would miss them.
    const bool put = SDL_AudioStreamPut(stream, samples, static_cast<int>(bytes)) == 0 && SDL_AudioStreamFlush(stream) == 0;
    if (put) {
        out.resize(static_cast<std::size_t>(SDL_AudioStreamAvailable(stream)));
        const int got = out.empty() ? 0 : SDL_AudioStreamGet(stream, out.data(), static_cast<int>(out.size()));
        out.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    }
    SDL_FreeAudioStream(stream);
    return out;
}

}  // namespace engine
