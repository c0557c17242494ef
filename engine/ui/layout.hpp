// A layout panel: a sized container (anchor (0, 0)) with an optional background colour
// and optional clipping of its subtree to its rectangle. It takes no touches of its own
// unless touch-enabled (off by default), and then only swallows them.
#pragma once

#include <optional>

#include "engine/ui/widget.hpp"

namespace engine {

class Layout : public Widget {
public:
    static Ref<Layout> create();
    bool init() override;

    void setBackgroundColor(Color3B color) { m_background = color; }
    void clearBackgroundColor() { m_background.reset(); }
    std::optional<Color3B> backgroundColor() const { return m_background; }
    void setBackgroundOpacity(std::uint8_t opacity) { m_backgroundOpacity = opacity; }
    std::uint8_t backgroundOpacity() const { return m_backgroundOpacity; }
    void setClippingEnabled(bool enabled) { m_clipping = enabled; }
    bool isClippingEnabled() const { return m_clipping; }

    /// The world-space rectangle the layout clips to (the bounds of its transformed rectangle).
    Rect clipRect(const AffineTransform& world) const;

    void visit(DrawContext& context, const AffineTransform& parentWorld, std::uint8_t parentOpacity) override;
    void draw(DrawContext& context, const AffineTransform& world, std::uint8_t opacity) override;

protected:
    Layout() = default;
    bool touchBegan(const Touch&) override { return true; }

private:
    template <class T, class... Args>
    friend Ref<T> makeObject(Args&&... args);

    std::optional<Color3B> m_background;
    std::uint8_t m_backgroundOpacity = 255;
    bool m_clipping = false;
};

}  // namespace engine
