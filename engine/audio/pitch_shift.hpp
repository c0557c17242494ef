// Pitch by resampling: samples recorded at rate r and played as if recorded at
// r x pitch sound higher (pitch > 1) and shorter, or lower and longer. SDL's audio
// stream does the resampling.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace engine {

/// The samples (in the given device format) resampled for pitch; empty when SDL cannot
/// convert them. The caller owns the bytes.
std::vector<std::uint8_t> resampleForPitch(const std::uint8_t* samples, std::size_t bytes, SDL_AudioFormat format,
                                           int channels, int rate, float pitch);

}  // namespace engine
