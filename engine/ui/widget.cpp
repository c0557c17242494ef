/*
 * Routes each touch between a widget and the scrolling containers above it. handleBegan checks and
 * claims the touch and records those containers; handleMoved offers every movement to them before
 * the widget, until one takes over; handleEnded clears the record and delivers the end to whoever
 * still follows the touch. The record covers one touch at a time and holds weak references, so a
 * container may disappear in between.
 */
#include "engine/ui/widget.hpp"

#include "engine/ui/layout.hpp"

namespace engine {

bool Widget::init() {
    if (!Node::init()) return false;
    setCascadeOpacityEnabled(true);
    Ref<TouchListener> listener = TouchListener::create();
    listener->swallowTouches = true;
    // The listener outlives nothing it borrows: a touch in flight when the widget goes
    // finds it gone and stops.
    WeakRef<Widget> self(this);
    listener->onTouchBegan = [self](const Touch& t) {
        Widget* w = self.get();
        return w && w->handleBegan(t);
    };
    listener->onTouchMoved = [self](const Touch& t) {
        if (Widget* w = self.get()) w->handleMoved(t);
    };
    listener->onTouchEnded = [self](const Touch& t) {
        if (Widget* w = self.get()) w->handleEnded(t, false);
    };
    listener->onTouchCancelled = [self](const Touch& t) {
        if (Widget* w = self.get()) w->handleEnded(t, true);
    };
    addTouchListener(listener);
    return true;
}

bool Widget::isShownInTree() const {
    for (const Node* n = this; n; n = n->parent())
        if (!n->isVisible()) return false;
    return true;
}

Rect Widget::touchArea() const {
    const Size size = contentSize();
    return Rect(0, 0, size.width, size.height);
}

bool Widget::hitTest(Vec2 worldPoint) const {
    if (!touchArea().containsPoint(convertToNodeSpace(worldPoint))) return false;
    for (const Node* n = parent(); n; n = n->parent()) {
        const auto* layout = dynamic_cast<const Layout*>(n);
        if (!layout || !layout->isClippingEnabled()) continue;
        const Size s = layout->contentSize();
        // The point is converted into each clipping ancestor's own space, so the check also holds
        // for ancestors that are moved, scaled or rotated.
        if (!Rect(0, 0, s.width, s.height).containsPoint(layout->convertToNodeSpace(worldPoint))) return false;
    }
    return true;
}

std::vector<WeakRef<Widget>> Widget::scrollingAncestors() const {
    std::vector<WeakRef<Widget>> found;
    for (Node* n = parent(); n; n = n->parent()) {
        auto* w = dynamic_cast<Widget*>(n);
        if (w && w->interceptsChildTouches() && w->isEnabled() && w->isTouchEnabled()) found.emplace_back(w);
    }
    return found;
}

bool Widget::handleBegan(const Touch& touch) {
    if (!m_enabled || !m_touchEnabled || !isShownInTree() || !hitTest(touch.location)) return false;
    Ref<Widget> keep(this);
    // Containers hear of the touch only after the widget has accepted it; a refusal leaves the
    // record unchanged.
    if (!touchBegan(touch)) return false;
    m_handedOver = false;
    m_takenBy = WeakRef<Widget>();
    m_scrollers = scrollingAncestors();
    for (const WeakRef<Widget>& s : m_scrollers)
        if (Widget* scroller = s.get()) scroller->interceptChildTouch(TouchPhase::Began, touch);
    return true;
}

// Enabled state and visibility are not checked again here, so a widget disabled during a touch
// still gets the rest of it.
void Widget::handleMoved(const Touch& touch) {
    Ref<Widget> keep(this);
    // A flag apart from m_takenBy, because the taker may be destroyed: the touch then goes nowhere
    // instead of returning to a widget that was already cancelled.
    if (m_handedOver) {
        if (Widget* taker = m_takenBy.get()) taker->interceptChildTouch(TouchPhase::Moved, touch);
        return;
    }
    // The nearest container is asked first and wins if several would take over on the same
    // movement.
    for (const WeakRef<Widget>& s : m_scrollers) {
        Widget* scroller = s.get();
        if (!scroller || !scroller->interceptChildTouch(TouchPhase::Moved, touch)) continue;
        m_handedOver = true;
        m_takenBy = s;
        // The others let go of the touch they were watching.
        for (const WeakRef<Widget>& other : m_scrollers)
            if (Widget* o = other.get(); o && o != scroller) o->interceptChildTouch(TouchPhase::Cancelled, touch);
        touchCancelled(touch);
        return;
    }
    touchMoved(touch);
}

void Widget::handleEnded(const Touch& touch, bool cancelled) {
    Ref<Widget> keep(this);
    // The record is moved into locals and reset before any callback runs, so the callbacks find no
    // trace of the finished touch.
    const std::vector<WeakRef<Widget>> scrollers = std::move(m_scrollers);
    m_scrollers.clear();
    Widget* taker = m_takenBy.get();
    m_takenBy = WeakRef<Widget>();
    const bool handedOver = m_handedOver;
    m_handedOver = false;
    const TouchPhase phase = cancelled ? TouchPhase::Cancelled : TouchPhase::Ended;
    // The widget got touchCancelled at the takeover, so only the taker hears the end.
    if (handedOver) {
        if (taker) taker->interceptChildTouch(phase, touch);
        return;
    }
    for (const WeakRef<Widget>& s : scrollers)
        if (Widget* scroller = s.get()) scroller->interceptChildTouch(phase, touch);
    if (cancelled) touchCancelled(touch);
    else touchEnded(touch);
}

}  // namespace engine
