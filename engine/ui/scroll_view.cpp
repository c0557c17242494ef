/*
 * Turns finger movement into the y of an inner container and keeps it moving after release.
 * Touches on the view itself and touches taken over from a child both lead to beginDrag, dragTo
 * and releaseDrag, which choose the motion state; update then measures the drag speed, coasts or
 * springs back frame by frame. Those moves and jumps pass through setInnerY, which calls the
 * listener, while resizing passes through fitInner, which does not.
 */
#include "engine/ui/scroll_view.hpp"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

namespace engine {
namespace {

constexpr float kTakeOverDistance = 12;    // units the finger moves before a list takes a child's touch
constexpr float kOvershootDrag = 0.5f;     // beyond either end the content follows the finger at half speed
constexpr float kFriction = 4;             // coasting slows by e^-4 a second
constexpr float kMinCoastSpeed = 30;       // units a second
constexpr float kSpring = 12;              // spring-back rate, per second
constexpr float kSnap = 0.5f;              // units from the end at which the spring stops

}  // namespace

Ref<ScrollView> ScrollView::create() { return makeObject<ScrollView>(); }

bool ScrollView::init() {
    if (!Layout::init()) return false;
    setTouchEnabled(true);
    setClippingEnabled(true);
    m_inner = Layout::create();
    addChild(m_inner);
    scheduleUpdate();
    return true;
}

float ScrollView::lowestY() const { return -(m_inner->contentSize().height - contentSize().height); }

void ScrollView::setContentSize(Size size) {
    // Measured before the resize, because lowestY() depends on the view's height. With content
    // 1000 high, a view of 400 and y at -500 this is 100; a view of 500 then puts y at -400.
    // m_inner is null until init() creates it.
    const float fromTop = m_inner ? m_inner->positionY() - lowestY() : 0;
    Layout::setContentSize(size);
    if (m_inner) fitInner(m_inner->contentSize(), fromTop);
}

void ScrollView::setInnerContainerSize(Size size) { fitInner(size, m_inner->positionY() - lowestY()); }

// The inner container is at least the view's size; the scrolled distance from the top stays.
void ScrollView::fitInner(Size inner, float fromTop) {
    const Size view = contentSize();
    // Set before lowestY() is read below. A height of at least the view's keeps lowestY() from
    // going above 0, as std::clamp needs ordered bounds.
    m_inner->setContentSize(Size(std::max(inner.width, view.width), std::max(inner.height, view.height)));
    m_inner->setPosition(0, std::clamp(lowestY() + fromTop, lowestY(), 0.0f));
}

void ScrollView::setInnerY(float y) {
    if (y == m_inner->positionY()) return;
    m_inner->setPositionY(y);
    if (m_onEvent) {
        // Runs from a copy because the handler may replace m_onEvent, and holds a reference in
        // case the handler drops the last one.
        EventHandler handler = m_onEvent;
        Ref<ScrollView> keep(this);
        handler(this, Scrolling);
    }
}

void ScrollView::jumpToPercentVertical(float percent) {
    m_motion = Motion::None;
    const float d = -lowestY();
    setInnerY(-d + d * std::clamp(percent, 0.0f, 100.0f) / 100);
}

bool ScrollView::touchBegan(const Touch& touch) {
    beginDrag(touch);
    return true;
}

void ScrollView::touchMoved(const Touch& touch) { dragTo(touch); }
void ScrollView::touchEnded(const Touch&) { releaseDrag(); }
void ScrollView::touchCancelled(const Touch&) { releaseDrag(); }

bool ScrollView::interceptChildTouch(TouchPhase phase, const Touch& touch) {
    switch (phase) {
        case TouchPhase::Began:
            if (m_motion == Motion::Coasting) m_motion = Motion::None;   // a finger on the list stops it
            m_intercepting = false;
            m_childTouchStartY = localY(touch.location);
            return false;
        case TouchPhase::Moved:
            if (!m_intercepting) {
                if (std::fabs(localY(touch.location) - m_childTouchStartY) <= kTakeOverDistance) return false;
                m_intercepting = true;
                // The drag starts from the present finger position, so the content doesn't jump by
                // the detection distance: going from 100 to 113 moves nothing, and going on to 118
                // moves it by 5.
                beginDrag(touch);
                return true;
            }
            dragTo(touch);
            return true;
        case TouchPhase::Ended:
        case TouchPhase::Cancelled:
            if (!m_intercepting) return false;
            m_intercepting = false;
            releaseDrag();
            return true;
    }
    return false;
}

void ScrollView::beginDrag(const Touch& touch) {
    m_motion = Motion::Dragging;
    m_lastFingerY = localY(touch.location);
    m_frameStartY = m_inner->positionY();
    m_dragVelocity = 0;
}

void ScrollView::dragTo(const Touch& touch) {
    // A jump in mid-drag resets the motion; starting again here makes this step zero.
    if (m_motion != Motion::Dragging) beginDrag(touch);
    const float finger = localY(touch.location);
    const float dy = finger - m_lastFingerY;
    m_lastFingerY = finger;
    float y = m_inner->positionY();
    // Judged by the full step, which is then halved as a whole: from y -4 a step of 10 would pass
    // 0, so y becomes 1.
    const bool beyond = y + dy > 0 || y + dy < lowestY();
    if (!m_bounce) y = std::clamp(y + dy, lowestY(), 0.0f);
    else y += beyond ? dy * kOvershootDrag : dy;
    setInnerY(y);
}

void ScrollView::releaseDrag() {
    if (m_motion != Motion::Dragging) return;
    const float y = m_inner->positionY();
    if (y > 0 || y < lowestY()) {
        m_motion = m_bounce ? Motion::Bouncing : Motion::None;
        if (!m_bounce) setInnerY(std::clamp(y, lowestY(), 0.0f));
    } else if (std::fabs(m_dragVelocity) >= kMinCoastSpeed) {
        m_velocity = m_dragVelocity;
        m_motion = Motion::Coasting;
    } else {
        m_motion = Motion::None;
    }
}

void ScrollView::update(float dt) {
    if (dt <= 0) return;
    const float y = m_inner->positionY();
    switch (m_motion) {
        case Motion::None: break;
        // A finger held still halves the speed each frame: 400 falls to 25 in four frames, too
        // slow to coast on release.
        case Motion::Dragging:
            // The finger's speed, smoothed over the last few frames.
            m_dragVelocity = 0.5f * m_dragVelocity + 0.5f * (y - m_frameStartY) / dt;
            break;
        case Motion::Coasting: {
            float next = y + m_velocity * dt;
            m_velocity *= std::exp(-kFriction * dt);
            if (next > 0 || next < lowestY()) {
                if (m_bounce) {
                    m_motion = Motion::Bouncing;
                } else {
                    next = std::clamp(next, lowestY(), 0.0f);
                    m_motion = Motion::None;
                }
            } else if (std::fabs(m_velocity) < kMinCoastSpeed) {
                m_motion = Motion::None;
            }
            // m_motion is settled before this call, so a jump made by the handler is not
            // overwritten afterwards.
            setInnerY(next);
            break;
        }
        case Motion::Bouncing: {
            const float target = std::clamp(y, lowestY(), 0.0f);
            // The cap at 1 stops a long frame from overshooting the end. At 100 beyond it, a dt of
            // 0.05 covers 0.6 of the way and leaves 40.
            float next = y + (target - y) * std::min(1.0f, kSpring * dt);
            if (std::fabs(target - next) < kSnap) {
                next = target;
                m_motion = Motion::None;
            }
            setInnerY(next);
            break;
        }
    }
    m_frameStartY = m_inner->positionY();
}

void ScrollView::describe(nlohmann::json& out) const {
    Layout::describe(out);
    out["innerY"] = m_inner->positionY();
}

}  // namespace engine
