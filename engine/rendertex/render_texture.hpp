// A texture to draw a node tree into, for snapshots (the pause screen's backdrop). One
// design unit is one of its pixels. As the game expects of render textures, what it holds
// is stored upside down: a sprite made from texture() must be flipped vertically to show
// it the right way up (sprite() already is).
//
// Drawing into it happens at once, in the frame loop's thread, whether or not the frame
// is being drawn (so it works in headless runs that draw no frames). With no renderer it
// still has its size but no pixels, and drawing into it does nothing (logged).
//
//     Ref<RenderTexture> shot = RenderTexture::create(1080, 1920);
//     shot->begin();
//     shot->renderNode(*scene);
//     shot->end();
#pragma once

#include "engine/base/geometry.hpp"
#include "engine/render/pixel_image.hpp"
#include "engine/scene/node.hpp"

namespace engine {

class Sprite;
class Texture;

class RenderTexture : public Node {
public:
    /// width x height pixels, each side clamped to 1..the renderer's largest texture (logged).
    static Ref<RenderTexture> create(int width, int height);
    bool init(int width, int height);
    /// Ends drawing into it if that was left open.
    ~RenderTexture() override;

    /// Starts drawing into it, cleared to transparent (or to clear). Pair with end().
    void begin();
    void beginWithClear(Color4B clear);
    /// Draws node and its subtree with its world transform (as it appears on screen).
    /// Between begin() and end(); outside them it begins and ends by itself (cleared).
    void renderNode(Node& node);
    void end();
    bool isDrawing() const { return m_drawing; }

    /// The sprite showing the texture the right way up (flipped vertically); owned by this node.
    Sprite* sprite() const { return m_sprite.get(); }
    Texture* texture() const { return m_texture.get(); }
    int pixelsWide() const { return m_width; }
    int pixelsHigh() const { return m_height; }
    /// Its pixels as stored (upside down: row 0 holds the bottom of what was drawn).
    /// False (logged) when it has none.
    bool readPixels(PixelImage& out) const;

    /// Draws its sprite, so a render texture in the tree shows what it holds.
    void draw(DrawContext& context, const AffineTransform& world, std::uint8_t opacity) override;

protected:
    RenderTexture();
    template <class T, class... Args>
    friend Ref<T> makeObject(Args&&... args);

private:
    Ref<Texture> m_texture;
    Ref<Sprite> m_sprite;
    int m_width = 0, m_height = 0;
    bool m_drawing = false;
    bool m_warnedNoRenderer = false;
};

}  // namespace engine
