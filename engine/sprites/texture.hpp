// A picture in video memory. Its design-unit size is its pixel size divided by its
// density (1 for most pictures; 2 for pictures stored at half resolution, see
// docs/formats.md). Textures are made by the texture cache or the renderer.
#pragma once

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
    /// The backend's handle (an SDL_Texture*), or null for a texture with no pixels.
    void* handle() const { return m_handle; }

    /// For the renderer and the cache: wraps a backend handle (owned by the texture).
    static Ref<Texture> wrap(void* handle, int width, int height, float density, std::string path);

private:
    Texture() = default;
    void* m_handle = nullptr;
    int m_width = 0, m_height = 0;
    float m_density = 1;
    std::string m_path;
};

class TextureCache {
public:
    static TextureCache& instance();
    /// The picture at path (resource path or absolute), loaded once per path. A missing
    /// or undecodable picture logs one line naming the path (once) and answers null.
    Texture* addImage(const std::string& path);
    /// Forgets a picture (the next addImage reads the file again).
    void removeImage(const std::string& path);
    void removeAll();
    /// Bytes of pixels of every texture loaded (for the content budget).
    std::size_t totalPixelBytes() const;
};

}  // namespace engine
