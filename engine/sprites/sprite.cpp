/*
 * Draws a rectangle of a texture as one tinted quad. The setters keep texture, pixel rectangle,
 * density and content size in step, since draw takes its corners from the content size and its
 * texture coordinates from the rectangle. Setters by name or path look the object up in a cache
 * and pass it to the pointer overloads, which do the work. Of frame name and picture path at most
 * one is set, and describe writes that one.
 */
#include "engine/sprites/sprite.hpp"

#include <utility>

#include <nlohmann/json.hpp>

#include "engine/base/log.hpp"
#include "engine/sprites/sprite_frame_cache.hpp"
#include "engine/sprites/texture.hpp"

namespace engine {
namespace {
const char* const kTag = "sprite";
}

Sprite::Sprite() = default;

Ref<Sprite> Sprite::create() { return makeObject<Sprite>(); }

Ref<Sprite> Sprite::create(const std::string& picturePath) {
    Ref<Sprite> sprite = create();
    if (!sprite) return sprite;
    // The cache has logged a picture that does not load; the sprite stays empty.
    sprite->setTexture(picturePath);
    // Set even when the load failed, so that describe still names the wanted picture.
    sprite->m_picturePath = picturePath;
    return sprite;
}

Ref<Sprite> Sprite::createWithSpriteFrameName(const std::string& frameName) {
    Ref<Sprite> sprite = create();
    if (sprite) sprite->setSpriteFrame(frameName);
    return sprite;
}

Ref<Sprite> Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    Ref<Sprite> sprite = create();
    // A null frame is skipped here, which avoids the warning setSpriteFrame would log.
    if (sprite && frame) sprite->setSpriteFrame(frame);
    return sprite;
}

Ref<Sprite> Sprite::createWithTexture(Texture* texture) {
    Ref<Sprite> sprite = create();
    if (sprite) sprite->setTexture(texture);
    return sprite;
}

bool Sprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

void Sprite::setTexture(Texture* texture) {
    m_texture = texture;
    m_frameName.clear();
    m_picturePath = texture ? texture->path() : std::string();
    m_density = texture ? texture->density() : 1.0f;
    m_textureRect = texture ? Rect(0, 0, static_cast<float>(texture->pixelsWide()),
                                   static_cast<float>(texture->pixelsHigh()))
                            : Rect();
    setContentSize(texture ? texture->contentSize() : Size());
}

void Sprite::setTexture(const std::string& picturePath) {
    Texture* texture = TextureCache::instance().addImage(picturePath);
    if (!texture) return;
    setTexture(texture);
    m_picturePath = picturePath;
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        log::warn(kTag, "setSpriteFrame: no frame given; the sprite is unchanged");
        return;
    }
    // What is needed is copied out of the frame; the sprite does not hold the frame itself, only
    // its texture.
    m_texture = frame->texture();
    m_frameName = frame->name();
    m_picturePath.clear();
    m_density = frame->density();
    m_textureRect = frame->pixelRect();
    setContentSize(frame->originalSize());
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::instance().spriteFrameByName(frameName);
    if (!frame) {
        log::warn(kTag, "no sprite frame named '" + frameName + "'");
        return;
    }
    setSpriteFrame(frame);
}

void Sprite::setTextureRect(const Rect& pixelRect) {
    m_textureRect = pixelRect;
    // Pixels to design units: 100 x 50 pixels at density 2 give a content size of 50 x 25.
    setContentSize(Size(pixelRect.size.width / m_density, pixelRect.size.height / m_density));
}

void Sprite::draw(DrawContext& context, const AffineTransform& world, std::uint8_t opacity) {
    if (!m_texture || m_texture->pixelsWide() <= 0 || m_texture->pixelsHigh() <= 0) return;
    const Size size = contentSize();
    if (size.width <= 0 || size.height <= 0) return;

    const auto texW = static_cast<float>(m_texture->pixelsWide());
    const auto texH = static_cast<float>(m_texture->pixelsHigh());
    // Pixels to 0..1: x 64 and width 32 in a texture 256 wide give left 0.25 and right 0.375. The
    // check at the top keeps the divisors above 0.
    float left = m_textureRect.origin.x / texW, right = (m_textureRect.origin.x + m_textureRect.size.width) / texW;
    float top = m_textureRect.origin.y / texH, bottom = (m_textureRect.origin.y + m_textureRect.size.height) / texH;
    // A flip swaps texture coordinates and leaves the corners, so the sprite mirrors in place.
    if (m_flippedX) std::swap(left, right);
    if (m_flippedY) std::swap(top, bottom);

    Quad quad;
    quad.corners[0] = world.apply(Vec2(0, 0));
    quad.corners[1] = world.apply(Vec2(size.width, 0));
    quad.corners[2] = world.apply(Vec2(0, size.height));
    quad.corners[3] = world.apply(Vec2(size.width, size.height));
    // uv[i] goes with corners[i]. Local y = 0 is the lower edge and takes the rectangle's bottom,
    // as pixel rows count down from the top.
    quad.uv[0] = Vec2(left, bottom);
    quad.uv[1] = Vec2(right, bottom);
    quad.uv[2] = Vec2(left, top);
    quad.uv[3] = Vec2(right, top);
    const Color3B tint = color();
    context.drawTexturedQuad(*m_texture, quad, Color4B{tint.r, tint.g, tint.b, opacity}, m_blend);
}

void Sprite::describe(nlohmann::json& out) const {
    Node::describe(out);
    if (!m_frameName.empty()) out["frame"] = m_frameName;
    else if (!m_picturePath.empty()) out["texture"] = m_picturePath;
}

}  // namespace engine
