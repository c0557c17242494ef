// For the tests of pictures, sprites and drawing: a scratch folder set as the resource
// root, PNG files made on the spot, the log lines said while a check runs, and a renderer
// with no display (SDL's offscreen video driver).
#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/geometry.hpp"
#include "engine/base/log.hpp"
#include "engine/io/file_utils.hpp"
#include "engine/render/renderer.hpp"

namespace enginetest {

inline constexpr engine::Color4B kRed{255, 0, 0, 255};
inline constexpr engine::Color4B kGreen{0, 255, 0, 255};
inline constexpr engine::Color4B kBlue{0, 0, 255, 255};
inline constexpr engine::Color4B kWhite{255, 255, 255, 255};
inline constexpr engine::Color4B kBlack{0, 0, 0, 255};

/// A fresh folder, removed with everything in it at the end; optionally the resource root meanwhile.
class ScratchDir {
public:
    explicit ScratchDir(bool asResourceRoot = true) {
        std::string pattern = (std::filesystem::temp_directory_path() / "mewlchime-test-XXXXXX").string();
        m_path = mkdtemp(pattern.data()) ? pattern : std::string();
        if (asResourceRoot) {
            m_previousRoot = engine::FileUtils::instance().resourceRoot();
            engine::FileUtils::instance().setResourceRoot(m_path);
            m_setRoot = true;
        }
    }
    ~ScratchDir() {
        if (m_setRoot) engine::FileUtils::instance().setResourceRoot(m_previousRoot);
        std::error_code ignored;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::string& path() const { return m_path; }
    /// The absolute path of name inside the folder, its folders made.
    std::string file(const std::string& name) const {
        const std::filesystem::path full = std::filesystem::path(m_path) / name;
        std::filesystem::create_directories(full.parent_path());
        return full.string();
    }
    void write(const std::string& name, const std::string& bytes) const {
        std::ofstream(file(name), std::ios::binary | std::ios::trunc) << bytes;
    }

private:
    std::string m_path;
    std::string m_previousRoot;
    bool m_setRoot = false;
};

/// Writes a width x height PNG whose pixel (x, y) (row 0 at the top) is colour(x, y).
inline bool writePng(const std::string& path, int width, int height,
                     const std::function<engine::Color4B(int, int)>& colour) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return false;
    auto* pixels = static_cast<std::uint8_t*>(surface->pixels);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const engine::Color4B c = colour(x, y);
            std::uint8_t* p = pixels + y * surface->pitch + x * 4;
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    return ok;
}

inline bool writeSolidPng(const std::string& path, int width, int height, engine::Color4B colour) {
    return writePng(path, width, height, [colour](int, int) { return colour; });
}

/// Quadrants: top left red, top right green, bottom left blue, bottom right white.
inline bool writeQuadrantPng(const std::string& path, int width, int height) {
    return writePng(path, width, height, [width, height](int x, int y) {
        const bool right = x >= width / 2, bottom = y >= height / 2;
        return bottom ? (right ? kWhite : kBlue) : (right ? kGreen : kRed);
    });
}

/// The log lines said while it lives.
class LogLines {
public:
    LogLines()
        : m_capture([this](engine::log::Level, std::string_view tag, std::string_view message) {
              m_lines.push_back(std::string(tag) + ": " + std::string(message));
          }) {}
    const std::vector<std::string>& lines() const { return m_lines; }
    /// Lines that contain every one of the fragments.
    int count(std::initializer_list<std::string_view> fragments) const {
        int n = 0;
        for (const std::string& line : m_lines) {
            bool all = true;
            for (std::string_view f : fragments) all = all && line.find(f) != std::string::npos;
            n += all;
        }
        return n;
    }
    std::string joined() const {
        std::string out;
        for (const std::string& line : m_lines) out += line + "\n";
        return out;
    }

private:
    std::vector<std::string> m_lines;
    engine::log::Capture m_capture;
};

/// A renderer with no display: SDL's GL renderer under the offscreen video driver.
inline std::unique_ptr<engine::Renderer> makeOffscreenRenderer(int width, int height) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    return engine::Renderer::createOffscreen(width, height);
}

inline bool near(engine::Color4B a, engine::Color4B b, int tolerance = 3) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance &&
           std::abs(a.a - b.a) <= tolerance;
}

}  // namespace enginetest

namespace engine {
inline std::ostream& operator<<(std::ostream& out, Color4B c) {
    return out << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}
}  // namespace engine
