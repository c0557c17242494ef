// A picture a widget draws: a whole picture file or a frame of the sprite-frame cache,
// as a texture and the pixel rectangle of it that the picture covers. A small value;
// it holds a reference to its texture.
#pragma once

#include <string>

#include "engine/base/geometry.hpp"
#include "engine/base/ref.hpp"
#include "engine/render/draw_context.hpp"
#include "engine/sprites/texture.hpp"
#include "engine/ui/picture_source.hpp"

namespace engine {

class Picture {
public:
    Picture() = default;
    /// Loads name (empty: an empty picture, silently). A missing picture or frame logs one
    /// line naming it and the owner (e.g. "button") and gives an empty picture.
    static Picture load(const std::string& name, PictureSource source, const char* owner);

    bool isEmpty() const { return !m_texture; }
    Texture* texture() const { return m_texture.get(); }
    /// The texture's pixels the picture covers, origin top left.
    Rect pixelRect() const { return m_pixelRect; }
    /// Design units (the pixel rectangle's size over the texture's density).
    Size size() const { return m_size; }
    /// The name it was loaded by ("" for an empty picture).
    const std::string& name() const { return m_name; }

    /// Draws the picture stretched over area (a node-space rectangle, origin bottom left).
    void draw(DrawContext& context, const AffineTransform& world, const Rect& area, Color4B color,
              BlendMode blend = BlendMode::Normal) const;
    /// Draws part of the picture (a rectangle of its own pixels, origin top left) over area.
    void drawPart(DrawContext& context, const AffineTransform& world, const Rect& area, const Rect& part,
                  Color4B color, BlendMode blend = BlendMode::Normal) const;

private:
    Ref<Texture> m_texture;
    Rect m_pixelRect;
    Size m_size;
    std::string m_name;
};

/// The quad of a node-space rectangle under world, with the texture coordinates of a
/// pixel rectangle of texture (origin top left).
Quad makeQuad(const AffineTransform& world, const Rect& area, const Texture& texture, const Rect& pixelRect);

}  // namespace engine
