// Reads a picture file (PNG, or another format SDL2_image knows) into pixels in memory.
// For the texture cache; logs nothing itself, so that the cache can say in one line
// which picture failed and why.
#pragma once

#include <string>

struct SDL_Surface;

namespace engine {

/// The largest side and the most pixels a picture may have.
constexpr int kMaxPictureSide = 16384;
constexpr long long kMaxPicturePixels = 64LL * 1024 * 1024;
/// The largest picture file read.
constexpr std::size_t kMaxPictureFileBytes = 64u * 1024 * 1024;

/// The picture at path (resource or absolute) as a 32-bit ARGB surface that the caller
/// frees with SDL_FreeSurface; null, with why set to a short reason, when the file is
/// missing, too large or not a picture.
SDL_Surface* decodePicture(const std::string& path, std::string& why);

}  // namespace engine
