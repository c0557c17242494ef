/*
 * Places the pages from one number, m_offset: drags, slides and jumps change it, and placePages()
 * lays the pages out from it. A touch runs beginDrag(), dragTo() and releaseDrag(), whether it
 * landed on the view or was taken over from a child by interceptChildTouch(). The release settles
 * m_current and starts a slide, which update() carries on frame by frame. Dragging and sliding
 * exclude each other, so a new drag catches moving pages where they are.
 */
#include "engine/ui/page_view.hpp"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/base/log.hpp"

namespace engine {
namespace {

constexpr float kTurnFraction = 0.2f;
constexpr double kFlickSeconds = 0.25;
constexpr float kFlickDistance = 30;
constexpr float kTakeOverDistance = 12;
constexpr float kEdgeDrag = 0.5f;   // before the first page and after the last the pages follow at half speed

float easeOut(float t) {
    // Fast at first and slow at the end: half the time covers 0.875 of the way.
    const float u = 1 - t;
    return 1 - u * u * u;
}

}  // namespace

Ref<PageView> PageView::create() { return makeObject<PageView>(); }

bool PageView::init() {
    if (!Layout::init()) return false;
    setTouchEnabled(true);
    setClippingEnabled(true);
    // update() times the drag and moves the slide, so neither works without it.
    scheduleUpdate();
    return true;
}

void PageView::addPage(Layout* page) {
    if (!page || page->parent()) {
        log::error("ui", "PageView::addPage: the page is null or already has a parent");
        return;
    }
    m_pages.pushBack(page);
    addChild(page);
    placePages();
}

void PageView::removeAllPages() {
    m_pages.forEachSafe([this](Layout* page) { removeChild(page); });
    m_pages.clear();
    m_current = 0;
    m_offset = 0;
    m_sliding = false;
}

int PageView::clampIndex(int index) const {
    if (m_pages.empty()) return 0;
    return std::clamp(index, 0, static_cast<int>(m_pages.size()) - 1);
}

void PageView::setContentSize(Size size) {
    Layout::setContentSize(size);
    m_sliding = false;
    // Offsets are counted in page widths, so the old one would show the wrong place after a
    // resize.
    m_offset = offsetOf(m_current);
    placePages();
}

void PageView::placePages() {
    const Size size = contentSize();
    for (std::size_t i = 0; i < m_pages.size(); ++i) {
        Layout* page = m_pages.at(i);
        page->setAnchorPoint(Vec2(0, 0));
        page->setContentSize(size);
        // With width 1000 and offset -1000, page 1 sits at x 0 and page 2 at 1000.
        page->setPosition(m_offset + size.width * static_cast<float>(i), 0);
    }
}

void PageView::scrollToPage(int index) {
    m_dragging = false;
    m_current = clampIndex(index);
    slideTo(m_current);
    fireTurning();
}

void PageView::setCurrentPageIndex(int index) {
    m_dragging = false;
    m_sliding = false;
    m_current = clampIndex(index);
    m_offset = offsetOf(m_current);
    placePages();
}

void PageView::slideTo(int index) {
    m_slideFrom = m_offset;
    m_slideTo = offsetOf(index);
    m_slideSeconds = 0;
    m_sliding = m_slideFrom != m_slideTo;
}

void PageView::fireTurning() {
    if (!m_onEvent) return;
    EventHandler handler = m_onEvent;
    // The handler may replace itself or drop the last reference to the view; the copy and this
    // reference keep both alive during the call.
    Ref<PageView> keep(this);
    handler(this, Turning);
}

bool PageView::touchBegan(const Touch& touch) {
    beginDrag(touch);
    return true;
}

void PageView::touchMoved(const Touch& touch) { dragTo(touch); }
void PageView::touchEnded(const Touch& touch) { releaseDrag(touch); }

void PageView::touchCancelled(const Touch&) {
    m_dragging = false;
    slideTo(m_current);
}

bool PageView::interceptChildTouch(TouchPhase phase, const Touch& touch) {
    switch (phase) {
        case TouchPhase::Began:
            m_intercepting = false;
            m_childTouchStartX = convertToNodeSpace(touch.location).x;
            return false;
        case TouchPhase::Moved:
            if (!m_intercepting) {
                // Up to 12 units the touch stays with the child, so a slightly unsteady tap still
                // reaches it.
                if (std::fabs(convertToNodeSpace(touch.location).x - m_childTouchStartX) <= kTakeOverDistance) return false;
                m_intercepting = true;
                // Starts from the finger's present place, so the pages don't jump by the distance
                // already gone.
                beginDrag(touch);
                return true;
            }
            dragTo(touch);
            return true;
        case TouchPhase::Ended:
        case TouchPhase::Cancelled:
            if (!m_intercepting) return false;
            m_intercepting = false;
            if (phase == TouchPhase::Ended) releaseDrag(touch);
            else touchCancelled(touch);
            return true;
    }
    return false;
}

void PageView::beginDrag(const Touch& touch) {
    m_dragging = true;
    m_sliding = false;
    m_lastFingerX = convertToNodeSpace(touch.location).x;
    m_dragStartOffset = m_offset;
    m_dragSeconds = 0;
}

void PageView::dragTo(const Touch& touch) {
    // scrollToPage() and setCurrentPageIndex() end a drag even while the finger is down; the next
    // move then begins a new one.
    if (!m_dragging) beginDrag(touch);
    const float finger = convertToNodeSpace(touch.location).x;
    const float dx = finger - m_lastFingerX;
    m_lastFingerX = finger;
    const float last = offsetOf(static_cast<int>(m_pages.size()) - 1);
    // A step that would finish past either end is halved whole: at offset 0, 10 units to the right
    // move the pages by 5.
    const bool beyond = m_offset + dx > 0 || m_offset + dx < last;
    m_offset += beyond ? dx * kEdgeDrag : dx;
    placePages();
}

void PageView::releaseDrag(const Touch& touch) {
    if (!m_dragging) return;
    dragTo(touch);
    m_dragging = false;
    const float moved = m_offset - m_dragStartOffset;   // < 0: dragged to the left, toward the next page
    const float width = contentSize().width;
    const bool far = std::fabs(moved) > width * kTurnFraction;
    const bool flick = m_dragSeconds < kFlickSeconds && std::fabs(moved) > kFlickDistance;
    // With width 1000, a drag from -1000 to -1250 moved -250, which is beyond 200, and turns from
    // page 1 to page 2. At the first or last page the clamp keeps the index, and the pages slide
    // back.
    if (far || flick) m_current = clampIndex(m_current + (moved < 0 ? 1 : -1));
    slideTo(m_current);
    fireTurning();
}

void PageView::update(float dt) {
    if (m_dragging) m_dragSeconds += dt;
    if (!m_sliding) return;
    m_slideSeconds += dt;
    const float t = static_cast<float>(std::min(1.0, m_slideSeconds / kTurnSeconds));
    m_offset = m_slideFrom + (m_slideTo - m_slideFrom) * easeOut(t);
    if (t >= 1) {
        // Lands on the exact offset, free of rounding.
        m_offset = m_slideTo;
        m_sliding = false;
    }
    placePages();
}

void PageView::describe(nlohmann::json& out) const {
    Layout::describe(out);
    out["page"] = m_current;
}

}  // namespace engine
