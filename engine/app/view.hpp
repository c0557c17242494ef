// The view: the window (or the off-screen frame when headless) and the design
// resolution. With the fixed-width policy the scale is frame width / design width in
// both directions and the design height becomes ceil(frame height / scale).
#pragma once

#include <string>

#include "engine/base/geometry.hpp"
#include "engine/base/ref.hpp"

namespace engine {

enum class ResolutionPolicy { ExactFit = 0, NoBorder = 1, ShowAll = 2, FixedHeight = 3, FixedWidth = 4 };

class View : public Object {
public:
    /// Makes the window (its size can be overridden by the run settings).
    static Ref<View> createWithRect(const std::string& name, Rect rect, float frameZoomFactor);
    /// A view with no window, for tests: frame size in pixels.
    static Ref<View> createHeadless(Size framePixels);
    ~View() override;

    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    Size frameSize() const { return m_frameSize; }
    Size designSize() const { return m_designSize; }
    Size visibleSize() const { return m_designSize; }
    Vec2 visibleOrigin() const { return Vec2(); }
    float scaleX() const { return m_scaleX; }
    float scaleY() const { return m_scaleY; }
    /// Window pixels (origin top left) to design units (origin bottom left).
    Vec2 pixelToDesign(Vec2 pixel) const;
    const std::string& name() const { return m_name; }
    /// The backend window (an SDL_Window*), null for a headless test view.
    void* window() const { return m_window; }

protected:
    View() = default;
    std::string m_name;
    Size m_frameSize;
    Size m_designSize;
    float m_scaleX = 1, m_scaleY = 1;
    void* m_window = nullptr;
};

}  // namespace engine
