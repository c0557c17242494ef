// A horizontal page view: pages (Layouts, each made the view's size) side by side, left
// to right, clipped to the view. A drag moves the pages with the finger; on release the
// view turns to the next or previous page when the drag went more than a fifth of the
// width, or when it was a quick flick (under 0.25 s and over 30 units), else it returns
// to the page it was on. Turning, and scrollToPage(), slide the pages over 0.3 s.
//
// The current page index changes as soon as a turn is decided; the listener then gets
// Turning (after every released drag, and after every scrollToPage). The pages stay
// children of the view (findable by tag), placed by the view.
#pragma once

#include <functional>

#include "engine/base/ref_vector.hpp"
#include "engine/ui/layout.hpp"

namespace engine {

class PageView : public Layout {
public:
    enum EventType { Turning = 0 };
    using EventHandler = std::function<void(Node* sender, int eventType)>;
    static constexpr float kTurnSeconds = 0.3f;

    static Ref<PageView> create();
    bool init() override;

    /// Adds page after the others (null or a page with a parent: logged and ignored).
    void addPage(Layout* page);
    void removeAllPages();
    std::size_t pageCount() const { return m_pages.size(); }
    Layout* page(std::size_t index) const { return m_pages.at(index); }

    /// Slides to page index (clamped to the pages there are).
    void scrollToPage(int index);
    /// Shows page index at once, without an event.
    void setCurrentPageIndex(int index);
    int currentPageIndex() const { return m_current; }

    /// Replaces the handler.
    void addEventListener(EventHandler handler) { m_onEvent = std::move(handler); }

    void setContentSize(Size size) override;
    void update(float dt) override;
    void describe(nlohmann::json& out) const override;

protected:
    PageView() = default;
    bool touchBegan(const Touch& touch) override;
    void touchMoved(const Touch& touch) override;
    void touchEnded(const Touch& touch) override;
    void touchCancelled(const Touch& touch) override;
    bool interceptsChildTouches() const override { return true; }
    bool interceptChildTouch(TouchPhase phase, const Touch& touch) override;

private:
    template <class T, class... Args>
    friend Ref<T> makeObject(Args&&... args);

    int clampIndex(int index) const;
    float offsetOf(int index) const { return -contentSize().width * static_cast<float>(index); }
    void placePages();
    void beginDrag(const Touch& touch);
    void dragTo(const Touch& touch);
    void releaseDrag(const Touch& touch);
    void slideTo(int index);
    void fireTurning();

    RefVector<Layout> m_pages;
    int m_current = 0;
    float m_offset = 0;            // x of page 0
    EventHandler m_onEvent;
    bool m_dragging = false;
    float m_lastFingerX = 0;
    float m_dragStartOffset = 0;
    double m_dragSeconds = 0;
    bool m_sliding = false;
    float m_slideFrom = 0, m_slideTo = 0;
    double m_slideSeconds = 0;
    bool m_intercepting = false;
    float m_childTouchStartX = 0;
};

}  // namespace engine
