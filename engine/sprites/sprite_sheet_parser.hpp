// Reads the text of a sprite sheet (an XML property list, docs/formats.md) into its
// frame rectangles and atlas path. Checks the form only; whether the rectangles fit the
// picture is the frame cache's check, once the picture is loaded.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/base/geometry.hpp"

namespace engine {

struct SheetFrame {
    std::string name;
    /// Pixels from the picture's top left; whole numbers.
    Rect rect;
};

struct SheetRecord {
    std::string texturePath;
    /// Design units per pixel (metadata.scale, default 1).
    float scale = 1;
    std::vector<SheetFrame> frames;
};

struct SheetParseResult {
    SheetRecord sheet;
    /// Empty when the text is a good sheet; else where and what, e.g. "frames.bell1.png.w: expected an integer".
    std::string error;
    bool ok() const { return error.empty(); }
};

/// maxFrames bounds the frames a sheet may list.
SheetParseResult parseSpriteSheet(const std::string& text, std::size_t maxFrames);

}  // namespace engine
