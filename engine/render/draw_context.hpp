// What a node draws into. Node::visit() walks the tree in drawing order and hands each
// node the context with its world transform; the SDL renderer implements it (a window,
// the off-screen frame, or a render texture). Corners are in design units, world space.
#pragma once

#include <cstdint>

#include "engine/base/geometry.hpp"

namespace engine {

class Texture;

enum class BlendMode { Normal, Additive };

struct Quad {
    /// Corners: bottom-left, bottom-right, top-left, top-right (world space, design units).
    Vec2 corners[4];
    /// Texture coordinates of the same corners, 0..1 (u right, v down).
    Vec2 uv[4];
};

class DrawContext {
public:
    virtual ~DrawContext() = default;
    virtual void drawTexturedQuad(Texture& texture, const Quad& quad, Color4B color, BlendMode blend) = 0;
    virtual void drawColoredQuad(const Vec2 corners[4], Color4B color) = 0;
    /// Clips later drawing to a world-space rectangle (nested clips intersect).
    virtual void pushClip(const Rect& worldRect) = 0;
    virtual void popClip() = 0;
};

}  // namespace engine
