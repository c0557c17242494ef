// A textured quad: from a picture file, a sprite frame of the frame cache, or empty.
// Default anchor (0.5, 0.5). Setting a texture makes the texture rectangle the whole
// picture and the content size the picture's size; setting a frame uses the frame's.
// The sprite keeps its texture (and so its picture) alive while it shows it.
#pragma once

#include <string>

#include "engine/render/draw_context.hpp"
#include "engine/scene/node.hpp"

namespace engine {

class Texture;
class SpriteFrame;

class Sprite : public Node {
public:
    /// An empty sprite (draws nothing until it gets a texture or frame).
    static Ref<Sprite> create();
    /// From a picture file (resource path or absolute path). A missing or undecodable
    /// picture logs one line naming the path and gives an empty sprite, never null.
    static Ref<Sprite> create(const std::string& picturePath);
    /// From a frame of the sprite-frame cache; an unknown name logs and gives an empty sprite.
    static Ref<Sprite> createWithSpriteFrameName(const std::string& frameName);
    static Ref<Sprite> createWithSpriteFrame(SpriteFrame* frame);
    static Ref<Sprite> createWithTexture(Texture* texture);

    bool init() override;

    /// Whole picture as the texture rectangle; content size = picture size. Null clears.
    void setTexture(Texture* texture);
    /// Loads through the texture cache, then as setTexture (a failed load changes nothing).
    void setTexture(const std::string& picturePath);
    Texture* texture() const { return m_texture.get(); }
    void setSpriteFrame(SpriteFrame* frame);
    /// Logs and changes nothing when the frame is unknown.
    void setSpriteFrame(const std::string& frameName);
    /// Pixel rectangle of the texture shown; content size = rect size / texture density.
    void setTextureRect(const Rect& pixelRect);
    Rect textureRect() const { return m_textureRect; }

    void setFlippedX(bool flipped) { m_flippedX = flipped; }
    void setFlippedY(bool flipped) { m_flippedY = flipped; }
    bool isFlippedX() const { return m_flippedX; }
    bool isFlippedY() const { return m_flippedY; }
    void setBlendMode(BlendMode mode) { m_blend = mode; }
    BlendMode blendMode() const { return m_blend; }

    /// The frame name it was last given ("" if none), and the picture path it was made from.
    const std::string& frameName() const { return m_frameName; }
    const std::string& picturePath() const { return m_picturePath; }

    void draw(DrawContext& context, const AffineTransform& world, std::uint8_t opacity) override;
    void describe(nlohmann::json& out) const override;

protected:
    Sprite();
    template <class T, class... Args>
    friend Ref<T> makeObject(Args&&... args);

private:
    Ref<Texture> m_texture;
    Rect m_textureRect;
    bool m_flippedX = false, m_flippedY = false;
    BlendMode m_blend = BlendMode::Normal;
    float m_density = 1;   // pixels per design unit of what it shows (texture or frame)
    std::string m_frameName;
    std::string m_picturePath;
};

}  // namespace engine
