// A picture in video memory. Its design-unit size is its pixel size divided by its
// density, the pixels it has per design unit: 1 for most pictures, 0.5 for pictures
// stored at half resolution (marked 2 in resources/textures.json, see docs/formats.md,
// "Picture density"). Textures are made by the texture cache or the renderer.
//
// A picture decoded before there is a renderer (at launch, or in a tool with no window)
// keeps its pixels in memory and reaches video memory at its first draw; it knows its
// size all along. Use from the frame loop's thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/base/geometry.hpp"
#include "engine/base/ref.hpp"

namespace engine {

class Texture : public Object {
public:
    ~Texture() override;
    int pixelsWide() const { return m_width; }
    int pixelsHigh() const { return m_height; }
    float density() const { return m_density; }
    Size contentSize() const { return Size(m_width / m_density, m_height / m_density); }
    const std::string& path() const { return m_path; }
    /// The backend's handle (an SDL_Texture*) for the current renderer, or null for a
    /// texture with no pixels, or when there is no renderer. The first call with a
    /// renderer uploads the decoded picture (a picture whose renderer is gone is read
    /// again from its file).
    void* handle() const;

    /// For the renderer and the cache: wraps a backend handle (owned by the texture).
    static Ref<Texture> wrap(void* handle, int width, int height, float density, std::string path);
    /// For the cache: a decoded picture (an SDL_Surface*, owned by the texture from now
    /// on) read from path, whose pixels go to video memory at the first draw.
    static Ref<Texture> adoptSurface(void* surface, float density, std::string path);

private:
    Texture() = default;
    mutable void* m_handle = nullptr;
    mutable void* m_surface = nullptr;
    mutable std::uint64_t m_generation = 0;   // of the renderer that made m_handle
    mutable bool m_failed = false;            // an upload or re-read failed: no pixels
    bool m_fromFile = false;
    int m_width = 0, m_height = 0;
    float m_density = 1;
    std::string m_path;
};

class TextureCache {
public:
    static TextureCache& instance();
    /// The picture at path (resource path or absolute), loaded once per file (a resource
    /// path and the absolute path of the same file share one texture). A missing or
    /// undecodable picture logs one line naming the path and answers null; it is tried
    /// again only once the file has changed, and logged again only then.
    Texture* addImage(const std::string& path);
    /// The same without the log line, for callers that say in their own line what failed:
    /// on failure why is the reason, or empty when the failure was already reported.
    Texture* addImage(const std::string& path, std::string& why);
    /// Forgets a picture (the next addImage reads the file again). Sprites showing it keep it.
    void removeImage(const std::string& path);
    void removeAll();
    /// Bytes of pixels of every texture loaded (for the content budget).
    std::size_t totalPixelBytes() const;
    /// Design units per pixel given to path by resources/textures.json (1 when absent).
    float unitsPerPixel(const std::string& path);

private:
    struct FileStamp {
        long long modified = 0;
        long long size = -1;
        bool operator==(const FileStamp&) const = default;
    };
    static FileStamp stampOf(const std::string& fullPath);
    void readDensityIndex();

    std::map<std::string, Ref<Texture>> m_textures;   // by full path
    std::map<std::string, FileStamp> m_failures;      // by full path: the file as it was when it failed
    std::map<std::string, float> m_unitsPerPixel;     // by resource path
    std::string m_indexRoot;                          // the resource root the index was read from
    bool m_indexRead = false;
};

}  // namespace engine
