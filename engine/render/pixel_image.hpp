// Pixels read back from the renderer (a drawn frame or a render texture): 8-bit RGBA,
// rows top to bottom as stored. For screenshots and for tests that check what was drawn.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/geometry.hpp"

namespace engine {

struct PixelImage {
    int width = 0, height = 0;
    /// width * height * 4 bytes: r, g, b, a.
    std::vector<std::uint8_t> rgba;

    bool empty() const { return width <= 0 || height <= 0; }
    /// The pixel at column x, row y (row 0 at the top); transparent black outside.
    Color4B at(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return Color4B{0, 0, 0, 0};
        const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
        return Color4B{rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
    }
};

}  // namespace engine
