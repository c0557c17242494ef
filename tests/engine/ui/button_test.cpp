/*
 * Sends simulated touches through a scene and checks how a button answers: when it clicks, which
 * touches it keeps from the nodes below, how it zooms and what it draws. The fixture puts a
 * listening node under the button, so a touch the button refuses shows up in a second counter.
 * Touches act at once, while the zoom needs step() to advance the frames. The last tests move the
 * same button into a clipping panel and a scrolling list.
 */
#include "engine/ui/button.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/input/touch.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/list_view.hpp"
#include "stage_fixture.hpp"

namespace engine {
namespace {

using testing_support::RecordingContext;
using testing_support::StageFixture;

// A 100 x 40 button centred at (500, 500), over a catch-all listener that counts the
// touches that reach it.
class ButtonTest : public StageFixture {
protected:
    // The base runs first because the pictures and the scene come from it. The node below is added
    // before the holder, which puts it under the button.
    void SetUp() override {
        StageFixture::SetUp();
        normal = writePicture("normal.png", 100, 40);
        pressed = writePicture("pressed.png", 100, 40);
        disabled = writePicture("disabled.png", 100, 40);
        below = Node::create();
        below->setContentSize(Size(1080, 1920));
        Ref<TouchListener> listener = TouchListener::create();
        listener->onTouchBegan = [this](const Touch&) {
            ++belowTouches;
            return true;
        };
        below->addTouchListener(listener);
        scene().addChild(below);
        // An extra parent for the button, so that a test can hide an ancestor without touching the
        // button itself.
        holder = Node::create();
        scene().addChild(holder);
        // Only two pictures are given; the disabled one is loaded later by the test that compares
        // the look with and without it.
        button = Button::create(normal, pressed);
        button->setPosition(500, 500);
        button->addClickEventListener([this](Node* sender) {
            ++clicks;
            EXPECT_EQ(sender, button.get());
        });
        holder->addChild(button);
    }

    std::string normal, pressed, disabled;
    Ref<Node> below, holder;
    Ref<Button> button;
    int clicks = 0;
    int belowTouches = 0;
};

TEST_F(ButtonTest, ClicksWhenReleasedOnTheButtonOnly) {
    struct Case {
        const char* name;
        std::vector<Vec2> path;   // down, moves..., up
        int clicks;
    };
    // The button covers x 450 to 550 and y 480 to 520, so the "edge" case presses one corner and
    // releases on the opposite one, and both count as inside.
    const Case cases[] = {
        {"tap", {{500, 500}, {500, 500}}, 1},
        {"released outside", {{500, 500}, {700, 500}}, 0},
        {"out and back in", {{500, 500}, {700, 500}, {540, 515}, {540, 515}}, 1},
        {"began outside", {{700, 500}, {500, 500}}, 0},
        {"edge", {{450, 480}, {550, 520}}, 1},
    };
    EXPECT_EQ(button->contentSize(), Size(100, 40));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clicks = 0;
        down(c.path.front());
        // Only the points between the first and the last are moves. "released outside" has two
        // points and so no move at all: the place of the release alone must prevent the click.
        for (std::size_t i = 1; i + 1 < c.path.size(); ++i) move(c.path[i]);
        up(c.path.back());
        EXPECT_EQ(clicks, c.clicks);
        EXPECT_FALSE(button->isHighlighted());
    }
}

TEST_F(ButtonTest, SwallowsTheTouchesItTakes) {
    tap(Vec2(500, 500));
    EXPECT_EQ(belowTouches, 0);
    tap(Vec2(800, 800));
    EXPECT_EQ(belowTouches, 1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, HiddenOrDisabledTakesNoTouchButNotBrightStillClicks) {
    struct Case {
        const char* name;
        bool hideButton, hideHolder, disable, dim;
        int clicks;
    };
    const Case cases[] = {
        {"hidden", true, false, false, false, 0},
        {"hidden ancestor", false, true, false, false, 0},
        {"disabled", false, false, true, false, 0},
        {"not bright", false, false, false, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clicks = belowTouches = 0;
        // All four states are set in every case, so nothing carries over from the case before.
        button->setVisible(!c.hideButton);
        holder->setVisible(!c.hideHolder);
        button->setEnabled(!c.disable);
        button->setBright(!c.dim);
        tap(Vec2(500, 500));
        EXPECT_EQ(clicks, c.clicks);
        // Each tap must end in exactly one place: a click means the node below saw nothing, no
        // click means it got the touch.
        EXPECT_EQ(belowTouches, 1 - c.clicks);
    }
}

TEST_F(ButtonTest, PressedZoomScalesFromTheScaleItHadAndBack) {
    button->setPressedActionEnabled(true);
    button->setScale(2);
    down(Vec2(500, 500));
    step(3);   // 0.05 s
    // The zoom multiplies the scale: 2 grows by a tenth to 2.2.
    EXPECT_NEAR(button->scaleX(), 2.2f, 1e-5);
    EXPECT_NEAR(button->scaleY(), 2.2f, 1e-5);
    up(Vec2(500, 500));
    // One frame leaves the button part of the way back, between 2.2 and 2.
    step(1);
    // Pressed again on the way back: the target is still from the scale of the first press.
    down(Vec2(500, 500));
    step(3);
    // Had the second press started from that in-between scale, the result would be above 2.2, and
    // repeated quick presses would make the button grow.
    EXPECT_NEAR(button->scaleX(), 2.2f, 1e-5);
    up(Vec2(500, 500));
    step(3);
    EXPECT_NEAR(button->scaleX(), 2.0f, 1e-5);

    button->setScale(1.5f, 0.5f);   // the game gives it another scale: the zoom follows
    button->setZoomScale(0.2f);
    down(Vec2(500, 500));
    step(3);
    // Each axis grows from its own scale: 1.5 * 1.2 = 1.8 and 0.5 * 1.2 = 0.6.
    EXPECT_NEAR(button->scaleX(), 1.8f, 1e-5);
    EXPECT_NEAR(button->scaleY(), 0.6f, 1e-5);
    move(Vec2(900, 900));   // dragged off: back to the scale it had
    step(3);
    EXPECT_NEAR(button->scaleX(), 1.5f, 1e-5);
    up(Vec2(900, 900));
}

TEST_F(ButtonTest, ItsLookFollowsItsState) {
    // Draws the scene into a recorder and returns the one picture drawn; the two plain nodes add
    // none. EXPECT does not stop the test, so an empty recording gets a blank result instead of a
    // call to back() on nothing.
    auto shown = [this]() {
        RecordingContext context;
        scene().visit(context, AffineTransform{}, 255);
        EXPECT_EQ(context.drawn.size(), 1u);
        return context.drawn.empty() ? RecordingContext::Drawn{} : context.drawn.back();
    };
    const Texture* normalTexture = shown().texture;
    ASSERT_TRUE(normalTexture);
    // The lower left corner: half of 100 x 40 taken from (500, 500).
    EXPECT_EQ(shown().quad.corners[0], Vec2(450, 480));
    down(Vec2(500, 500));
    EXPECT_NE(shown().texture, normalTexture);   // the pressed picture
    up(Vec2(500, 500));
    button->setBright(false);
    EXPECT_EQ(shown().texture, normalTexture);
    // Without a disabled picture the normal one is drawn in half grey; once one is loaded it
    // replaces both the picture and the tint.
    EXPECT_EQ(shown().color, (Color4B{128, 128, 128, 255}));
    button->loadTextureDisabled(disabled);
    EXPECT_NE(shown().texture, normalTexture);
    EXPECT_EQ(shown().color, (Color4B{255, 255, 255, 255}));

    nlohmann::json described;
    button->describe(described);
    EXPECT_EQ(described["bright"], false);
    EXPECT_EQ(described["normal"], normal);
}

TEST_F(ButtonTest, AButtonClippedOutOfItsPanelTakesNoTouch) {
    Ref<Layout> panel = Layout::create();
    panel->setContentSize(Size(300, 300));
    panel->setClippingEnabled(true);
    // The fixture's Ref keeps the button alive while it has no parent.
    button->removeFromParent();
    panel->addChild(button);
    scene().addChild(panel);
    tap(Vec2(500, 500));   // the button is there, but outside its panel
    EXPECT_EQ(clicks, 0);
    button->setPosition(250, 250);
    tap(Vec2(250, 250));
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, ADragThatStartsOnAButtonInAListScrollsTheList) {
    Ref<ListView> list = ListView::create();
    list->setContentSize(Size(200, 200));
    // The 1000 high content in a 200 high window starts with its top showing, at 200 - 1000 =
    // -800.
    list->setInnerContainerSize(Size(200, 1000));
    button->removeFromParent();
    button->setPosition(100, 850);   // inner y is -800: the button shows at y 50
    list->innerContainer()->addChild(button);
    scene().addChild(list);
    step(1);
    down(Vec2(100, 50));
    move(Vec2(100, 55));   // not yet far enough for the list
    EXPECT_TRUE(button->isHighlighted());
    // Now 30 from where the touch began: the list takes the drag over and the button must let go
    // of its highlight.
    move(Vec2(100, 80));
    EXPECT_FALSE(button->isHighlighted());
    move(Vec2(100, 120));
    up(Vec2(100, 120));
    EXPECT_EQ(clicks, 0);
    // Only the way after the takeover scrolls: from 80 to 120 is 40, and -800 + 40 = -760. The
    // button follows to 850 - 760 = 90.
    EXPECT_FLOAT_EQ(list->innerContainer()->positionY(), -760);

    tap(Vec2(100, 90));   // the button now shows at y 90
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace engine
