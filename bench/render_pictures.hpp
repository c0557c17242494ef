// For the drawing benchmarks: pictures made on the spot (solid-coloured PNGs with a soft
// edge, in a temporary folder set as the resource root), and the pixel read that waits
// until the GPU has finished a frame.
#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/io/file_utils.hpp"

namespace benchpictures {

/// A temporary resource root holding "pictureK.png" (K = 0..3, 128 x 128) and
/// "background.png" (540 x 960, shown at half resolution); made once per program.
inline void makePictures() {
    static bool made = false;
    if (made) return;
    made = true;
    std::string pattern = (std::filesystem::temp_directory_path() / "mewlchime-bench-render-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return;
    engine::FileUtils::instance().setResourceRoot(pattern);
    auto write = [&](const std::string& name, int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                auto* p = static_cast<std::uint8_t*>(s->pixels) + y * s->pitch + x * 4;
                const bool edge = x < 4 || y < 4 || x >= w - 4 || y >= h - 4;
                p[0] = r, p[1] = static_cast<std::uint8_t>(g ^ (y & 31)), p[2] = b, p[3] = edge ? 96 : 255;
            }
        IMG_SavePNG(s, (pattern + "/" + name).c_str());
        SDL_FreeSurface(s);
    };
    const std::uint8_t colours[4][3] = {{240, 80, 80}, {80, 200, 90}, {90, 120, 240}, {240, 220, 90}};
    for (int k = 0; k < 4; ++k)
        write("picture" + std::to_string(k) + ".png", 128, 128, colours[k][0], colours[k][1], colours[k][2]);
    write("background.png", 540, 960, 60, 90, 160);
    std::FILE* index = std::fopen((pattern + "/textures.json").c_str(), "w");
    if (index) {
        std::fputs("{\"density\": {\"background.png\": 2}}", index);
        std::fclose(index);
    }
}

/// Waits for a bare SDL frame to be finished by reading one of its pixels back.
inline void finishFrame(SDL_Renderer* renderer) {
    std::uint32_t pixel = 0;
    SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
}

}  // namespace benchpictures
