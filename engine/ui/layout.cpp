/*
 * Fills a sized rectangle with a colour and can clip what the node's visit draws. visit() puts the
 * clip around the base visit, and draw() fills the background. Both work from the content size
 * carried into world space.
 */
#include "engine/ui/layout.hpp"

#include <algorithm>

#include "engine/render/draw_context.hpp"

namespace engine {

Ref<Layout> Layout::create() { return makeObject<Layout>(); }

bool Layout::init() {
    if (!Widget::init()) return false;
    setAnchorPoint(Vec2(0, 0));
    setTouchEnabled(false);
    return true;
}

// Takes the smallest upright rectangle around the four transformed corners: a 100 by 50 layout
// turned by 90 degrees gives 50 by 100, and a tilted one clips to more than its own shape.
Rect Layout::clipRect(const AffineTransform& world) const {
    const Size s = contentSize();
    const Vec2 corners[4] = {world.apply(Vec2(0, 0)), world.apply(Vec2(s.width, 0)), world.apply(Vec2(0, s.height)),
                             world.apply(Vec2(s.width, s.height))};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

void Layout::visit(DrawContext& context, const AffineTransform& parentWorld, std::uint8_t parentOpacity) {
    if (!m_clipping || !isVisible()) {
        Widget::visit(context, parentWorld, parentOpacity);
        return;
    }
    // Only the parent's transform comes in, so the node's own is added first. The push must be
    // matched by the pop below.
    context.pushClip(clipRect(parentWorld.concat(nodeToParentTransform())));
    Widget::visit(context, parentWorld, parentOpacity);
    context.popClip();
}

void Layout::draw(DrawContext& context, const AffineTransform& world, std::uint8_t opacity) {
    if (!m_background) return;
    // The two opacities multiply: 128 and 128 give 64.
    const std::uint8_t alpha = static_cast<std::uint8_t>(m_backgroundOpacity * opacity / 255);
    if (alpha == 0) return;
    const Size s = contentSize();
    const Vec2 corners[4] = {world.apply(Vec2(0, 0)), world.apply(Vec2(s.width, 0)), world.apply(Vec2(0, s.height)),
                             world.apply(Vec2(s.width, s.height))};
    context.drawColoredQuad(corners, Color4B{m_background->r, m_background->g, m_background->b, alpha});
}

}  // namespace engine
