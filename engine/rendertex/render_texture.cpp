/*
 * Pairs a renderer target texture with a flipped sprite that shows it, both made in init().
 * begin() switches the renderer's drawing onto the texture, renderNode() visits nodes into it and
 * end() switches back; m_drawing records whether a target is open and decides what each of them
 * does. The current renderer is looked up on each call rather than stored.
 */
#include "engine/rendertex/render_texture.hpp"

#include <algorithm>

#include "engine/base/log.hpp"
#include "engine/render/renderer.hpp"
#include "engine/sprites/sprite.hpp"
#include "engine/sprites/texture.hpp"

namespace engine {
namespace {
const char* const kTag = "render-texture";
}

RenderTexture::RenderTexture() = default;

RenderTexture::~RenderTexture() {
    if (m_drawing) {
        log::error(kTag, "a render texture was destroyed while drawing into it");
        end();
    }
}

Ref<RenderTexture> RenderTexture::create(int width, int height) { return makeObject<RenderTexture>(width, height); }

bool RenderTexture::init(int width, int height) {
    if (!Node::init()) return false;
    Renderer* renderer = Renderer::current();
    // With no renderer to ask, 16384 serves as the upper limit, so a request for 0 x 20000 becomes
    // 1 x 16384.
    const int largest = renderer ? renderer->maxTextureSize() : 16384;
    const int w = std::clamp(width, 1, largest), h = std::clamp(height, 1, largest);
    if (w != width || h != height)
        log::warn(kTag, formatText("a %d x %d render texture is made %d x %d (each side 1 to %d)", width, height, w,
                                   h, largest));
    m_width = w;
    m_height = h;
    if (renderer) m_texture = renderer->createTargetTexture(w, h);
    if (!m_texture) {
        // A refused target is already logged by createTargetTexture(), so only the missing
        // renderer is reported here. Either way the texture made below has the size but a null
        // handle, which beginWithClear() checks for.
        if (!renderer) log::warn(kTag, formatText("no renderer: the %d x %d render texture stays empty", w, h));
        m_texture = Texture::wrap(nullptr, w, h, 1.0f, "");
    }
    m_sprite = Sprite::createWithTexture(m_texture);
    m_sprite->setAnchorPoint(Vec2(0, 0));
    m_sprite->setFlippedY(true);
    setContentSize(Size(static_cast<float>(w), static_cast<float>(h)));
    return true;
}

void RenderTexture::begin() { beginWithClear(Color4B{0, 0, 0, 0}); }

void RenderTexture::beginWithClear(Color4B clear) {
    if (m_drawing) {
        log::error(kTag, "begin() twice without end(); the second is ignored");
        return;
    }
    Renderer* renderer = Renderer::current();
    if (!renderer || !m_texture->handle()) {
        if (!m_warnedNoRenderer) log::warn(kTag, "nothing to draw into: the render texture has no pixels");
        m_warnedNoRenderer = true;
        return;
    }
    // Stays false when the target is refused, so end() does not close a target that was never
    // opened.
    m_drawing = renderer->beginTarget(*m_texture, clear);
}

void RenderTexture::renderNode(Node& node) {
    if (!m_drawing) {
        begin();
        if (!m_drawing) return;
        // Recurses once only: m_drawing is now true, so the inner call goes straight to the
        // drawing below.
        renderNode(node);
        end();
        return;
    }
    Renderer* renderer = Renderer::current();
    if (!renderer) return;
    Node* parent = node.parent();
    // The visit starts at node, not at the root, so what its ancestors contribute is passed in. A
    // parent displayed at opacity 128 gives 128 if it cascades opacity, otherwise 255.
    const AffineTransform parentWorld = parent ? parent->nodeToWorldTransform() : AffineTransform{};
    const std::uint8_t parentOpacity =
        parent && parent->isCascadeOpacityEnabled() ? parent->displayedOpacity() : std::uint8_t{255};
    node.visit(*renderer, parentWorld, parentOpacity);
}

void RenderTexture::end() {
    if (!m_drawing) return;
    m_drawing = false;
    if (Renderer* renderer = Renderer::current()) renderer->endTarget();
}

bool RenderTexture::readPixels(PixelImage& out) const {
    Renderer* renderer = Renderer::current();
    if (!renderer) {
        log::error(kTag, "cannot read the pixels of a render texture: there is no renderer");
        return false;
    }
    return renderer->readTexturePixels(*m_texture, out);
}

void RenderTexture::draw(DrawContext& context, const AffineTransform& world, std::uint8_t opacity) {
    if (m_sprite) m_sprite->visit(context, world, opacity);
}

}  // namespace engine
