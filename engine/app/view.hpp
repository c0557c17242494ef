// The view: the window (or the off-screen frame when headless) and the design
// resolution. With the fixed-width policy the scale is frame width / design width in
// both directions and the design height becomes ceil(frame height / scale).
//
// Owns its SDL window (destroyed with the view). Not for drawing: the renderer draws
// into the window this view made.
#pragma once

#include <string>

#include "engine/base/geometry.hpp"
#include "engine/base/ref.hpp"

namespace engine {

enum class ResolutionPolicy { ExactFit = 0, NoBorder = 1, ShowAll = 2, FixedHeight = 3, FixedWidth = 4 };

class View : public Object {
public:
    /// Makes the window: frame size = rect size x frameZoomFactor, unless a frame size
    /// override is set. The SDL window (OpenGL, centred) is made only when SDL's video is
    /// initialised (under the "offscreen" driver when headless); otherwise, or when SDL
    /// fails (logged), the view has no window but keeps its sizes. Never null.
    static Ref<View> createWithRect(const std::string& name, Rect rect, float frameZoomFactor);
    /// A view with no window, for tests: frame size in pixels (the override is ignored).
    static Ref<View> createHeadless(Size framePixels);
    ~View() override;

    /// The frame size the next createWithRect uses instead of its rect (the run settings'
    /// --window); 0 or less clears it.
    static void setFrameSizeOverride(int width, int height);

    /// Until this is called the design size is the frame size at scale 1. A design size
    /// of 0 or less is logged and ignored.
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    ResolutionPolicy resolutionPolicy() const { return m_policy; }
    Size frameSize() const { return m_frameSize; }
    Size designSize() const { return m_designSize; }
    Size visibleSize() const { return m_designSize; }
    Vec2 visibleOrigin() const { return Vec2(); }
    float scaleX() const { return m_scaleX; }
    float scaleY() const { return m_scaleY; }
    /// Window pixels (origin top left) to design units (origin bottom left).
    Vec2 pixelToDesign(Vec2 pixel) const;
    /// Design units (origin bottom left) to window pixels (origin top left).
    Vec2 designToPixel(Vec2 design) const;
    const std::string& name() const { return m_name; }
    /// The backend window (an SDL_Window*), null for a headless test view.
    void* window() const { return m_window; }

    bool init(const std::string& name, Rect rect, float frameZoomFactor);
    bool init(Size framePixels);

protected:
    View() = default;
    template <class T, class... Args>
    friend Ref<T> makeObject(Args&&... args);

    std::string m_name;
    Size m_frameSize;
    Size m_designSize;
    float m_scaleX = 1, m_scaleY = 1;
    void* m_window = nullptr;
    ResolutionPolicy m_policy = ResolutionPolicy::ExactFit;

private:
    void setFrameSize(Size pixels);
    void openWindow();
};

}  // namespace engine
