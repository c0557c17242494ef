/*
 * Decodes a picture file in stages: read it whole, check the size a PNG header declares, let
 * SDL_image decode it from memory, check the real size, convert the pixels. A stage that fails
 * returns null with its reason in why; on success why is left empty.
 */
#include "engine/sprites/picture_decoder.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/base/log.hpp"
#include "engine/io/file_utils.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Goes through uint8_t because char may be signed and a byte of 0x80 or more would spread its sign
// bit. Bytes 0, 0, 1, 0 give 256. The caller ensures that at + 3 is in range.
std::uint32_t bigEndian32(const std::string& bytes, std::size_t at) {
    return (std::uint32_t(std::uint8_t(bytes[at])) << 24) | (std::uint32_t(std::uint8_t(bytes[at + 1])) << 16) |
           (std::uint32_t(std::uint8_t(bytes[at + 2])) << 8) | std::uint32_t(std::uint8_t(bytes[at + 3]));
}

/// A PNG says its size before its pixels: refuse a huge one before the decoder allocates it.
std::string checkPngSize(const std::string& bytes) {
    static const char kSignature[] = "\x89PNG\r\n\x1a\n";
    // 24 bytes reach the end of the height field. Anything that does not start like a PNG passes
    // here and is left to the decoder.
    if (bytes.size() < 24 || bytes.compare(0, 8, kSignature, 8) != 0 || bytes.compare(12, 4, "IHDR") != 0) return "";
    const std::uint32_t width = bigEndian32(bytes, 16), height = bigEndian32(bytes, 20);
    // Both limits are needed: 16384 x 16384 passes the side limit but has four times the pixels
    // allowed. The product is taken in 64 bits.
    if (width > std::uint32_t(kMaxPictureSide) || height > std::uint32_t(kMaxPictureSide) ||
        static_cast<long long>(width) * height > kMaxPicturePixels)
        return formatText("%u x %u pixels is too large (at most %d a side, %lld pixels)", width, height,
                          kMaxPictureSide, kMaxPicturePixels);
    return "";
}

bool readWhole(const std::string& fullPath, std::string& bytes, std::string& why) {
    std::error_code error;
    const fs::file_status status = fs::status(fullPath, error);
    if (error || !fs::exists(status)) {
        why = "no such file";
        return false;
    }
    if (!fs::is_regular_file(status)) {
        why = "not a file";
        return false;
    }
    const std::uintmax_t size = fs::file_size(fullPath, error);
    if (error || size > kMaxPictureFileBytes) {
        why = error ? error.message() : formatText("the file is larger than %zu bytes", kMaxPictureFileBytes);
        return false;
    }
    std::ifstream in(fullPath, std::ios::binary);
    bytes.assign(static_cast<std::size_t>(size), '\0');
    // A file shorter than the size just taken fails here; an empty one succeeds and is refused by
    // decodePicture.
    if (!in.read(bytes.data(), static_cast<std::streamsize>(size))) {
        why = "read error";
        return false;
    }
    return true;
}

}  // namespace

SDL_Surface* decodePicture(const std::string& path, std::string& why) {
    std::string bytes;
    if (!readWhole(FileUtils::instance().fullPathForFilename(path), bytes, why)) return nullptr;
    if (bytes.empty()) {
        why = "the file is empty";
        return nullptr;
    }
    why = checkPngSize(bytes);
    if (!why.empty()) return nullptr;
    // The stream reads bytes in place, so bytes must outlive it. The 1 below makes SDL_image close
    // the stream, on failure too.
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* decoded = stream ? IMG_Load_RW(stream, 1) : nullptr;
    if (!decoded) {
        why = std::string("not a picture SDL_image can read (") + SDL_GetError() + ")";
        return nullptr;
    }
    // Checked again on the decoded surface, as other formats have had no size check yet.
    if (decoded->w <= 0 || decoded->h <= 0 || decoded->w > kMaxPictureSide || decoded->h > kMaxPictureSide ||
        static_cast<long long>(decoded->w) * decoded->h > kMaxPicturePixels) {
        why = formatText("%d x %d pixels is not a size that can be drawn", decoded->w, decoded->h);
        SDL_FreeSurface(decoded);
        return nullptr;
    }
    // One pixel format for every picture: the GL renderer takes it as it is.
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(decoded);
    if (!converted) why = std::string("cannot convert its pixels (") + SDL_GetError() + ")";
    return converted;
}

}  // namespace engine
