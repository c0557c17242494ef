/*
 * Keeps decoded pictures and moves their pixels to video memory. TextureCache finds a picture by
 * its full path, decodes it on a miss and hands the surface to a Texture, whose handle() uploads
 * it and then frees the surface. The renderer's generation number ties a handle to the renderer
 * that made it, so a new renderer makes handle() decode and upload again. Failed files are
 * remembered with their size and time, and the density index is read at the first need.
 */
#include "engine/sprites/texture.hpp"

#include <SDL.h>

#include <cmath>
#include <exception>
#include <filesystem>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/base/log.hpp"
#include "engine/io/file_utils.hpp"
#include "engine/render/renderer.hpp"
#include "engine/sprites/picture_decoder.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;
const char* const kTag = "texture";
const char* const kDensityIndex = "textures.json";
constexpr std::size_t kMaxIndexBytes = 1024 * 1024;
constexpr double kMaxUnitsPerPixel = 16;

}  // namespace

// --- Texture --------------------------------------------------------------------

Texture::~Texture() {
    Renderer* renderer = Renderer::current();
    // A handle of a renderer that is gone was freed with it.
    if (m_handle && renderer && renderer->generation() == m_generation)
        SDL_DestroyTexture(static_cast<SDL_Texture*>(m_handle));
    // The surface lives in ordinary memory, so it is freed whether or not the renderer is still
    // there.
    if (m_surface) SDL_FreeSurface(static_cast<SDL_Surface*>(m_surface));
}

// m_fromFile stays false, so once its renderer is gone such a texture has no handle: path is not
// read to rebuild it.
Ref<Texture> Texture::wrap(void* handle, int width, int height, float density, std::string path) {
    Ref<Texture> texture = Ref<Texture>::adopt(new Texture());
    texture->m_handle = handle;
    Renderer* renderer = Renderer::current();
    texture->m_generation = renderer ? renderer->generation() : 0;
    texture->m_width = width;
    texture->m_height = height;
    // contentSize() divides by the density, so zero, negative and NaN values become 1.
    texture->m_density = density > 0 ? density : 1;
    texture->m_path = std::move(path);
    return texture;
}

Ref<Texture> Texture::adoptSurface(void* surface, float density, std::string path) {
    auto* pixels = static_cast<SDL_Surface*>(surface);
    Ref<Texture> texture = Ref<Texture>::adopt(new Texture());
    texture->m_surface = pixels;
    texture->m_fromFile = true;
    texture->m_width = pixels ? pixels->w : 0;
    texture->m_height = pixels ? pixels->h : 0;
    texture->m_density = density > 0 ? density : 1;
    texture->m_path = std::move(path);
    return texture;
}

void* Texture::handle() const {
    Renderer* renderer = Renderer::current();
    if (!renderer) return nullptr;
    // A handle counts only for the generation that made it. A stale one is dropped below without
    // being destroyed, since it went with its renderer.
    if (m_handle && m_generation == renderer->generation()) return m_handle;
    m_handle = nullptr;
    // m_failed is not cleared again, so a failed texture does not retry at each draw. A new try
    // needs a new Texture, as after removeImage.
    if (m_failed || !m_fromFile) return nullptr;
    if (!m_surface) {
        std::string why;
        m_surface = decodePicture(m_path, why);
        if (!m_surface) {
            m_failed = true;
            log::warn(kTag, "cannot read the picture '" + m_path + "' again: " + why);
            return nullptr;
        }
    }
    auto* pixels = static_cast<SDL_Surface*>(m_surface);
    m_handle = renderer->uploadSurface(pixels);
    m_generation = renderer->generation();
    // The surface is kept on this path and the destructor frees it.
    if (!m_handle) {
        m_failed = true;
        log::warn(kTag, formatText("cannot put the picture '%s' (%d x %d) in video memory: %s", m_path.c_str(),
                                   m_width, m_height, SDL_GetError()));
        return nullptr;
    }
    // Video memory has it now; the file is there should another renderer need it.
    SDL_FreeSurface(pixels);
    // Cleared so that the destructor does not free the surface a second time.
    m_surface = nullptr;
    return m_handle;
}

// --- TextureCache ---------------------------------------------------------------

TextureCache& TextureCache::instance() {
    static TextureCache cache;
    return cache;
}

// A file whose size cannot be read keeps the default stamp (size -1). Two such stamps are equal,
// so a missing picture is not tried again until it appears.
TextureCache::FileStamp TextureCache::stampOf(const std::string& fullPath) {
    std::error_code error;
    FileStamp stamp;
    const auto size = fs::file_size(fullPath, error);
    if (error) return stamp;
    stamp.size = static_cast<long long>(size);
    const auto modified = fs::last_write_time(fullPath, error);
    if (!error) stamp.modified = static_cast<long long>(modified.time_since_epoch().count());
    return stamp;
}

Texture* TextureCache::addImage(const std::string& path) {
    std::string why;
    Texture* texture = addImage(path, why);
    if (!texture && !why.empty()) log::warn(kTag, "cannot load the picture '" + path + "': " + why);
    return texture;
}

Texture* TextureCache::addImage(const std::string& path, std::string& why) {
    why.clear();
    if (path.empty()) {
        why = "the path is empty";
        return nullptr;
    }
    const std::string full = FileUtils::instance().fullPathForFilename(path);
    if (auto found = m_textures.find(full); found != m_textures.end()) return found->second.get();
    // Taken before decoding: if the file changes meanwhile, the stored stamp is the older one and
    // the next call tries again.
    const FileStamp stamp = stampOf(full);
    // why stays empty here, which keeps the other overload from logging the same failure twice.
    if (auto failed = m_failures.find(full); failed != m_failures.end() && failed->second == stamp) return nullptr;

    SDL_Surface* pixels = decodePicture(path, why);
    if (!pixels) {
        m_failures[full] = stamp;
        return nullptr;
    }
    m_failures.erase(full);
    // The index gives units per pixel and Texture wants the inverse: 2 becomes density 0.5, so 100
    // pixels span 200 design units.
    Ref<Texture> texture = Texture::adoptSurface(pixels, 1.0f / unitsPerPixel(path), path);
    texture->handle();   // to video memory now if there is a renderer: loading, not drawing, pays for it
    Texture* loaded = texture.get();
    m_textures.emplace(full, std::move(texture));
    return loaded;
}

void TextureCache::removeImage(const std::string& path) {
    const std::string full = FileUtils::instance().fullPathForFilename(path);
    m_textures.erase(full);
    // Forgetting the failure as well lets the next addImage try an unchanged file again.
    m_failures.erase(full);
}

void TextureCache::removeAll() {
    m_textures.clear();
    m_failures.clear();
    m_unitsPerPixel.clear();
    m_indexRead = false;
}

std::size_t TextureCache::totalPixelBytes() const {
    std::size_t bytes = 0;
    for (const auto& [path, texture] : m_textures)
        bytes += static_cast<std::size_t>(texture->pixelsWide()) * texture->pixelsHigh() * 4;
    return bytes;
}

float TextureCache::unitsPerPixel(const std::string& path) {
    const std::string& root = FileUtils::instance().resourceRoot();
    if (!m_indexRead || m_indexRoot != root) readDensityIndex();
    // Index keys are relative to the resource root, so an absolute path below it is cut: with root
    // "/app/res", "/app/res/ui/a.png" becomes "ui/a.png". The slash test keeps "/app/res2/a.png"
    // whole.
    std::string key = path;
    if (!root.empty() && key.size() > root.size() + 1 && key.compare(0, root.size(), root) == 0 &&
        key[root.size()] == '/')
        key = key.substr(root.size() + 1);
    auto found = m_unitsPerPixel.find(key);
    return found == m_unitsPerPixel.end() ? 1.0f : found->second;
}

void TextureCache::readDensityIndex() {
    // Set before reading, so a missing or bad index is not read again for each picture.
    m_indexRead = true;
    m_indexRoot = FileUtils::instance().resourceRoot();
    m_unitsPerPixel.clear();
    FileUtils& files = FileUtils::instance();
    if (!files.isFileExist(kDensityIndex)) return;   // optional: every picture is at full resolution
    const std::string where = files.fullPathForFilename(kDensityIndex);
    std::optional<std::string> text = files.readFile(kDensityIndex, kMaxIndexBytes);
    if (!text) return;   // readFile said why
    nlohmann::json index;
    try {
        index = nlohmann::json::parse(*text);
    } catch (const std::exception& e) {
        log::warn(kTag, "'" + where + "' is not JSON (" + e.what() + "); every picture is taken at density 1");
        return;
    }
    if (!index.is_object() || !index.contains("density") || !index["density"].is_object()) {
        log::warn(kTag, "'" + where + "': expected {\"density\": {PATH: NUMBER, ...}}; every picture is taken at density 1");
        return;
    }
    for (const auto& [picture, value] : index["density"].items()) {
        // A value that is not a number becomes 0, which the range test refuses; the skipped entry
        // then reads as 1.
        const double units = value.is_number() ? value.get<double>() : 0;
        if (!(units > 0 && units <= kMaxUnitsPerPixel) || !std::isfinite(units)) {
            log::warn(kTag, formatText("'%s': density.%s: expected a number above 0 and at most %g; taken as 1",
                                       where.c_str(), picture.c_str(), kMaxUnitsPerPixel));
            continue;
        }
        m_unitsPerPixel[picture] = static_cast<float>(units);
    }
}

}  // namespace engine
