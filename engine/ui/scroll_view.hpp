// A vertical scroll view: a clipping panel (the view) over an inner container (a Layout,
// anchor (0, 0), at least the view's size) that the finger drags up and down, with
// inertia after a flick and, when bounce is on, a spring back from beyond either end.
//
// Positions: the inner container's y runs from -(inner height - view height) (top of
// the content at the top of the view; where a new view starts) to 0 (bottom of the
// content at the bottom of the view). jumpToPercentVertical(p) puts it at
// -d + d x p / 100 with d = inner height - view height, so 0 is the top and 100 the bottom.
//
// Events: the listener gets Scrolling on every movement of the inner container (drag,
// inertia, bounce or jump), after the move. Children of the view's content go into
// innerContainer(); the view's own children are the container and whatever code adds.
// Motion runs from the view's own per-frame update, while it is in the running scene.
#pragma once

#include <functional>

#include "engine/ui/layout.hpp"

namespace engine {

class ScrollView : public Layout {
public:
    enum EventType { Scrolling = 0 };
    using EventHandler = std::function<void(Node* sender, int eventType)>;

    static Ref<ScrollView> create();
    bool init() override;

    Layout* innerContainer() const { return m_inner.get(); }
    /// The content's size; taken as at least the view's size. Keeps the distance scrolled
    /// from the top.
    void setInnerContainerSize(Size size);
    Size innerContainerSize() const { return m_inner->contentSize(); }
    void setBounceEnabled(bool enabled) { m_bounce = enabled; }
    bool isBounceEnabled() const { return m_bounce; }

    /// percent clamped to 0..100; stops any motion.
    void jumpToPercentVertical(float percent);
    void jumpToTop() { jumpToPercentVertical(0); }
    void jumpToBottom() { jumpToPercentVertical(100); }
    /// Dragged, coasting or springing back.
    bool isScrolling() const { return m_motion != Motion::None; }

    /// Replaces the handler.
    void addEventListener(EventHandler handler) { m_onEvent = std::move(handler); }

    void setContentSize(Size size) override;
    void update(float dt) override;
    void describe(nlohmann::json& out) const override;

protected:
    ScrollView() = default;
    bool touchBegan(const Touch& touch) override;
    void touchMoved(const Touch& touch) override;
    void touchEnded(const Touch& touch) override;
    void touchCancelled(const Touch& touch) override;
    bool interceptsChildTouches() const override { return true; }
    bool interceptChildTouch(TouchPhase phase, const Touch& touch) override;

private:
    template <class T, class... Args>
    friend Ref<T> makeObject(Args&&... args);

    enum class Motion { None, Dragging, Coasting, Bouncing };

    float lowestY() const;
    float localY(Vec2 worldPoint) const { return convertToNodeSpace(worldPoint).y; }
    void fitInner(Size inner, float fromTop);
    void setInnerY(float y);
    void beginDrag(const Touch& touch);
    void dragTo(const Touch& touch);
    void releaseDrag();

    Ref<Layout> m_inner;
    bool m_bounce = true;
    EventHandler m_onEvent;
    Motion m_motion = Motion::None;
    float m_lastFingerY = 0;
    float m_velocity = 0;          // units a second, while coasting
    float m_frameStartY = 0;       // inner y at the last frame, for the velocity
    float m_dragVelocity = 0;      // smoothed while dragging
    bool m_intercepting = false;
    float m_childTouchStartY = 0;
};

}  // namespace engine
