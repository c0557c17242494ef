// The base of the UI widgets: a node that takes touches through a swallowing one-by-one
// listener registered on itself (so the widget drawn on top is asked first).
//
// A widget claims a touch only while it is enabled, touch-enabled, shown (it and every
// ancestor visible) and the touch falls inside its touch area (its content rectangle,
// for most) and inside every clipping ancestor. A touch claimed by a widget inside scrolling containers (scroll
// views, list views, page views) is shown to those containers too, the nearest first:
// once the finger has moved far enough along a container's axis, that container takes
// the touch over, and the widget gets touchCancelled and sees the touch no more (a drag
// that starts on a button in a list scrolls the list and clicks nothing).
#pragma once

#include <vector>

#include "engine/base/ref.hpp"
#include "engine/input/touch.hpp"
#include "engine/scene/node.hpp"

namespace engine {

enum class TouchPhase { Began, Moved, Ended, Cancelled };

class Widget : public Node {
public:
    /// Registers the widget's touch listener.
    bool init() override;

    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }
    void setTouchEnabled(bool enabled) { m_touchEnabled = enabled; }
    bool isTouchEnabled() const { return m_touchEnabled; }

    /// This node and every ancestor are visible.
    bool isShownInTree() const;
    /// worldPoint is inside the touch area and inside every clipping ancestor.
    bool hitTest(Vec2 worldPoint) const;
    /// The part of the widget's own space that takes touches: its content rectangle,
    /// unless the widget says otherwise.
    virtual Rect touchArea() const;

protected:
    Widget() = default;

    /// The widget's own handling of a touch it may claim (all checks above passed).
    virtual bool touchBegan(const Touch&) { return false; }
    virtual void touchMoved(const Touch&) {}
    virtual void touchEnded(const Touch&) {}
    virtual void touchCancelled(const Touch&) {}

    /// Scrolling containers answer true and take touches over in interceptChildTouch.
    virtual bool interceptsChildTouches() const { return false; }
    /// A touch claimed by a widget inside this one; answers true once this container has
    /// taken it over (from then on it gets every phase of that touch).
    virtual bool interceptChildTouch(TouchPhase, const Touch&) { return false; }

private:
    /// The enabled scrolling containers above this widget, the nearest first.
    std::vector<WeakRef<Widget>> scrollingAncestors() const;
    bool handleBegan(const Touch& touch);
    void handleMoved(const Touch& touch);
    void handleEnded(const Touch& touch, bool cancelled);

    bool m_enabled = true;
    bool m_touchEnabled = true;
    std::vector<WeakRef<Widget>> m_scrollers;   // of the touch in flight
    WeakRef<Widget> m_takenBy;                  // the container that took it over
    bool m_handedOver = false;
};

}  // namespace engine
