/*
 * Drives a three-page view with timed touches and direct calls, then checks the current page, the
 * reported events and where the pages lie. The listener stores the index it reads at the moment of
 * the event, so the expected lists also show that the index changes before the event goes out.
 * Sliding needs frames to pass, so page positions are compared after enough steps for the slide to
 * end.
 */
#include "engine/ui/page_view.hpp"

#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/ui/button.hpp"
#include "stage_fixture.hpp"

namespace engine {
namespace {

using testing_support::RecordingContext;
using testing_support::StageFixture;

// Three pages of 400 x 300, the view at (100, 100).
class PageViewTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        view = PageView::create();
        view->setContentSize(Size(400, 300));
        view->setPosition(100, 100);
        // The pages get no size here; the view, sized beforehand, gives them its own. Tags 10 to
        // 12 let a page be looked up as a child of the view.
        for (int i = 0; i < 3; ++i) {
            Ref<Layout> page = Layout::create();
            page->setTag(10 + i);
            view->addPage(page);
        }
        view->addEventListener([this](Node* sender, int type) {
            EXPECT_EQ(sender, view.get());
            EXPECT_EQ(type, PageView::Turning);
            events.push_back(view->currentPageIndex());
        });
        scene().addChild(view);
    }

    // Spreads the way evenly over framesBetween + 1 frames, so that count sets the speed: 450 to
    // 400 with 2 frames between moves about 16.7 units a frame, with 30 only about 1.6. The last
    // stretch arrives with the release, not with a move.
    void drag(float fromX, float toX, int framesBetween) {
        down(Vec2(fromX, 250));
        const float stepX = (toX - fromX) / float(framesBetween + 1);
        for (int i = 1; i <= framesBetween; ++i) {
            step(1);
            move(Vec2(fromX + stepX * float(i), 250));
        }
        step(1);
        up(Vec2(toX, 250));
    }

    float pageX(int index) const { return view->page(std::size_t(index))->positionX(); }

    Ref<PageView> view;
    std::vector<int> events;
};

TEST_F(PageViewTest, LaysItsPagesSideBySideAtItsSize) {
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(pageX(i), 400.0f * float(i));
        EXPECT_EQ(view->page(std::size_t(i))->contentSize(), Size(400, 300));
    }
    EXPECT_EQ(view->getChildByTag(11), view->page(1));
}

TEST_F(PageViewTest, ASwipeTurnsThePageAndAShortDragDoesNot) {
    struct Case {
        const char* name;
        float fromX, toX;
        int frames;
        int page;
    };
    // The rows share one view and depend on their order: each starts on the page the row before
    // left, here 0, 1, 1, 2, 2, 1. A fifth of the width is 80 units, so the 50-unit drags can turn
    // the page only by their speed.
    const Case cases[] = {
        {"long slow drag left", 450, 300, 30, 1},   // 150 units: more than a fifth of 400
        {"short slow drag left", 450, 400, 30, 1},  // 50 units, slow: stays
        {"quick flick left", 450, 400, 2, 2},       // 50 units in 3 frames
        {"flick at the last page", 450, 380, 2, 2},
        {"long drag right", 200, 450, 30, 1},
        {"tiny quick move", 300, 310, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        drag(c.fromX, c.toX, c.frames);
        EXPECT_EQ(view->currentPageIndex(), c.page);
        // One event comes per drag, even when the page stays the same.
        EXPECT_EQ(events, std::vector<int>{c.page});
        step(20);   // the slide is over
        EXPECT_FLOAT_EQ(pageX(c.page), 0);
    }
}

TEST_F(PageViewTest, ASwipeThatStartsOnAButtonOfAPageTurnsThePageAndClicksNothing) {
    Ref<Button> button = Button::create(writePicture("prop.png", 100, 100));
    int clicks = 0;
    button->addClickEventListener([&](Node*) { ++clicks; });
    button->setPosition(200, 150);   // world (300, 250)
    view->page(0)->addChild(button);
    // The press lands on the button, but the 150 units of travel make it a swipe. The later tap at
    // the same point shows that the button still works once its page is back.
    drag(300, 150, 30);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(view->currentPageIndex(), 1);
    step(20);
    view->scrollToPage(0);
    step(20);
    tap(Vec2(300, 250));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(view->currentPageIndex(), 0);
}

TEST_F(PageViewTest, ScrollToPageSlidesOverAShortTime) {
    view->scrollToPage(2);
    EXPECT_EQ(view->currentPageIndex(), 2);
    EXPECT_EQ(events, std::vector<int>{2});
    step(9);
    // Page 2 starts at x 800, so a steady slide would be at 400 after half of the 18 frames. Being
    // below that means the slide runs faster at its start.
    EXPECT_LT(pageX(2), 400);
    EXPECT_GT(pageX(2), 0);
    step(9);   // 0.3 s
    EXPECT_FLOAT_EQ(pageX(2), 0);
    EXPECT_FLOAT_EQ(pageX(0), -800);

    view->scrollToPage(7);
    EXPECT_EQ(view->currentPageIndex(), 2);
    // An index below the range goes to the first page; 7 above left the last page current.
    view->scrollToPage(-1);
    EXPECT_EQ(view->currentPageIndex(), 0);
    view->setCurrentPageIndex(1);
    // No step in between: this call places the pages at once, even with the slide to page 0 just
    // begun.
    EXPECT_FLOAT_EQ(pageX(1), 0);
    nlohmann::json described;
    view->describe(described);
    EXPECT_EQ(described["page"], 1);
}

TEST_F(PageViewTest, ClipsToItsRectangle) {
    RecordingContext context;
    scene().visit(context, AffineTransform{}, 255);
    ASSERT_EQ(context.clips.size(), 1u);
    EXPECT_EQ(context.clips[0], Rect(100, 100, 400, 300));
    EXPECT_EQ(context.pops, 1);
}

}  // namespace
}  // namespace engine
