/*
 * Loads a picture from a sprite frame or an image file and draws it, whole or in part, as one
 * textured quad. load() reduces both sources to a texture, a pixel rectangle in it and a size, so
 * drawing needs no case for either. draw() hands the whole rectangle to drawPart(), which finds
 * the texture pixels and lets makeQuad() work out corners and texture coordinates.
 */
#include "engine/ui/picture.hpp"

#include "engine/base/log.hpp"
#include "engine/sprites/sprite_frame_cache.hpp"

namespace engine {

Picture Picture::load(const std::string& name, PictureSource source, const char* owner) {
    Picture picture;
    if (name.empty()) return picture;
    if (source == PictureSource::Frame) {
        SpriteFrame* frame = SpriteFrameCache::instance().spriteFrameByName(name);
        if (!frame || !frame->texture()) {
            log::warn("ui", formatText("%s: no sprite frame '%s' in the frame cache", owner, name.c_str()));
            return picture;
        }
        picture.m_texture = frame->texture();
        picture.m_pixelRect = frame->pixelRect();
        picture.m_size = frame->originalSize();
    } else {
        // The texture cache logs a missing or undecodable file itself.
        Texture* texture = TextureCache::instance().addImage(name);
        if (!texture) return picture;
        picture.m_texture = texture;
        picture.m_pixelRect = Rect(0, 0, float(texture->pixelsWide()), float(texture->pixelsHigh()));
        picture.m_size = texture->contentSize();
    }
    // Reached only on success, so a failed load returns the picture as it was constructed.
    picture.m_name = name;
    return picture;
}

void Picture::draw(DrawContext& context, const AffineTransform& world, const Rect& area, Color4B color,
                   BlendMode blend) const {
    // A part counts from the picture's own corner, so the whole one starts at (0, 0).
    drawPart(context, world, area, Rect(0, 0, m_pixelRect.size.width, m_pixelRect.size.height), color, blend);
}

void Picture::drawPart(DrawContext& context, const AffineTransform& world, const Rect& area, const Rect& part,
                       Color4B color, BlendMode blend) const {
    if (!m_texture || area.size.width <= 0 || area.size.height <= 0 || color.a == 0) return;
    // Moves the part to its place in the texture: (10, 5) in a picture at (100, 200) becomes (110,
    // 205).
    Rect pixels(m_pixelRect.origin.x + part.origin.x, m_pixelRect.origin.y + part.origin.y, part.size.width,
                part.size.height);
    context.drawTexturedQuad(*m_texture, makeQuad(world, area, *m_texture, pixels), color, blend);
}

Quad makeQuad(const AffineTransform& world, const Rect& area, const Texture& texture, const Rect& pixelRect) {
    const float x0 = area.origin.x, y0 = area.origin.y;
    const float x1 = x0 + area.size.width, y1 = y0 + area.size.height;
    // A texture without pixels divides by 1 instead of 0.
    const float w = texture.pixelsWide() > 0 ? float(texture.pixelsWide()) : 1.0f;
    const float h = texture.pixelsHigh() > 0 ? float(texture.pixelsHigh()) : 1.0f;
    // In a texture 256 pixels wide, pixels 64 to 192 give u from 0.25 to 0.75.
    const float u0 = pixelRect.origin.x / w, u1 = (pixelRect.origin.x + pixelRect.size.width) / w;
    const float vTop = pixelRect.origin.y / h, vBottom = (pixelRect.origin.y + pixelRect.size.height) / h;
    Quad q;
    q.corners[0] = world.apply(Vec2(x0, y0));
    q.corners[1] = world.apply(Vec2(x1, y0));
    q.corners[2] = world.apply(Vec2(x0, y1));
    q.corners[3] = world.apply(Vec2(x1, y1));
    // The area's lower y takes the larger pixel row, so the first row ends up on top where y grows
    // upward.
    q.uv[0] = Vec2(u0, vBottom);
    q.uv[1] = Vec2(u1, vBottom);
    q.uv[2] = Vec2(u0, vTop);
    q.uv[3] = Vec2(u1, vTop);
    return q;
}

}  // namespace engine
