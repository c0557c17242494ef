/*
 * Scrolls a list by percentage and by touch and checks the y of its inner container. That y runs
 * from -500, showing the top of the content, up to 0, showing its bottom. The listener counts
 * movements, while coasting and springing back happen only as frames are stepped.
 */
#include "engine/ui/scroll_view.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/ui/list_view.hpp"
#include "stage_fixture.hpp"

namespace engine {
namespace {

using testing_support::StageFixture;

// A list of 300 x 400 over content 900 high, at (0, 0): d = 500.
class ListViewTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        list = ListView::create();
        list->setContentSize(Size(300, 400));
        list->setInnerContainerSize(Size(300, 900));
        // Attached after the sizes are set, so nothing that sizing does can be counted in events.
        list->addEventListener([this](Node* sender, int type) {
            EXPECT_EQ(sender, list.get());
            EXPECT_EQ(type, ScrollView::Scrolling);
            ++events;
        });
        scene().addChild(list);
    }

    float innerY() const { return list->innerContainer()->positionY(); }
    // What the game computes from the list (the slider follows it).
    float gamePercent() const {
        // The hidden height, 900 - 400 = 500. At inner y -440 the result is (-440 + 500) / 500 *
        // 100 = 12. It needs content taller than the view, or the division is by zero.
        const float d = list->innerContainerSize().height - list->contentSize().height;
        return (innerY() + d) / d * 100;
    }

    Ref<ListView> list;
    int events = 0;
};

TEST_F(ListViewTest, JumpToPercentAgreesWithTheGamesArithmetic) {
    EXPECT_FLOAT_EQ(innerY(), -500);   // starts at the top
    EXPECT_FLOAT_EQ(gamePercent(), 0);
    for (float percent : {0.0f, 12.0f, 50.0f, 99.0f, 100.0f}) {
        SCOPED_TRACE(percent);
        list->jumpToPercentVertical(percent);
        EXPECT_NEAR(gamePercent(), percent, 1e-4);
        // Truncation would turn 11.99999 into 11, so the small addition absorbs float error before
        // the cast.
        EXPECT_EQ(static_cast<int>(gamePercent() + 1e-4f), static_cast<int>(percent));
    }
    EXPECT_FLOAT_EQ(innerY(), 0);
    // Percentages outside 0 to 100 stop at the nearer end.
    list->jumpToPercentVertical(150);
    EXPECT_FLOAT_EQ(innerY(), 0);
    list->jumpToPercentVertical(-5);
    EXPECT_FLOAT_EQ(innerY(), -500);
    nlohmann::json described;
    list->describe(described);
    EXPECT_EQ(described["innerY"], -500);
}

TEST_F(ListViewTest, EveryMovementIsAScrollEvent) {
    list->jumpToPercentVertical(50);
    EXPECT_EQ(events, 1);
    list->jumpToPercentVertical(50);
    EXPECT_EQ(events, 1);   // no movement, no event
    events = 0;
    down(Vec2(150, 100));
    move(Vec2(150, 110));
    move(Vec2(150, 130));
    EXPECT_EQ(events, 2);
    // 50 percent is y -250, and the finger's 10 and 20 units add to it one for one.
    EXPECT_FLOAT_EQ(innerY(), -220);
    up(Vec2(150, 130));
}

TEST_F(ListViewTest, AFlickCoastsAndSlowsDown) {
    // Five moves of 20 units, one a frame, carry the content from -500 to -400 and give the
    // release its speed. The step before each move matters, since speed needs time between
    // touches.
    down(Vec2(150, 100));
    for (int i = 1; i <= 5; ++i) {
        step(1);
        move(Vec2(150, 100 + 20.0f * float(i)));
    }
    step(1);
    up(Vec2(150, 200));
    const float released = innerY();
    EXPECT_FLOAT_EQ(released, -400);
    step(1);
    const float first = innerY() - released;
    EXPECT_GT(first, 0);
    step(1);
    EXPECT_LT(innerY() - released - first, first);   // slower each frame
    // Five seconds are ample for coasting to end, and the content must not come to rest past the
    // bottom at 0.
    step(300);
    EXPECT_FALSE(list->isScrolling());
    EXPECT_LE(innerY(), 0);
}

TEST_F(ListViewTest, BeyondAnEndItSpringsBackOrStopsAtTheEnd) {
    struct Case {
        const char* name;
        bool bounce;
        float dragTo;   // from y 100; content top is at the top (y -500): dragging down pulls past it
        float whileHeld;
    };
    // The finger goes 40 units past the end. With bounce half of that shows, -500 - 20 = -520;
    // without it the content stays at -500.
    const Case cases[] = {{"bounce", true, 60, -520}, {"no bounce", false, 60, -500}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        list->jumpToPercentVertical(0);
        list->setBounceEnabled(c.bounce);
        down(Vec2(150, 100));
        move(Vec2(150, c.dragTo));
        EXPECT_FLOAT_EQ(innerY(), c.whileHeld);   // half the finger's way past the end
        up(Vec2(150, c.dragTo));
        step(60);
        EXPECT_FLOAT_EQ(innerY(), -500);
        EXPECT_FALSE(list->isScrolling());
    }
}

TEST_F(ListViewTest, ContentSmallerThanTheViewFillsIt) {
    // Both sides are raised to the view's 300 x 400. That leaves no hidden height, so a percentage
    // has nothing to move and y stays 0.
    list->setInnerContainerSize(Size(100, 100));
    EXPECT_EQ(list->innerContainerSize(), Size(300, 400));
    EXPECT_FLOAT_EQ(innerY(), 0);
    list->jumpToPercentVertical(30);
    EXPECT_FLOAT_EQ(innerY(), 0);
}

}  // namespace
}  // namespace engine
