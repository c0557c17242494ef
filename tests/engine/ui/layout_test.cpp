/*
 * Visits a scaled panel with one child through a recording context and checks the quads and clips
 * that come out. The same panel is visited as built, then with clipping on, then hidden. A fresh
 * context for each visit keeps the counts from adding up.
 */
#include "engine/ui/layout.hpp"

#include <gtest/gtest.h>

#include "stage_fixture.hpp"

namespace engine {
namespace {

using testing_support::RecordingContext;
using testing_support::StageFixture;

class LayoutTest : public StageFixture {};

TEST_F(LayoutTest, DrawsItsBackgroundAndClipsItsSubtree) {
    Ref<Layout> panel = Layout::create();
    panel->setContentSize(Size(100, 50));
    panel->setPosition(10, 20);
    panel->setScale(2);
    panel->setBackgroundColor(Color3B{1, 2, 3});
    panel->setBackgroundOpacity(128);
    panel->setOpacity(128);
    Ref<Layout> inner = Layout::create();
    inner->setContentSize(Size(10, 10));
    inner->setBackgroundColor(Color3B{4, 5, 6});
    panel->addChild(inner);
    scene().addChild(panel);

    RecordingContext context;
    scene().visit(context, AffineTransform{}, 255);
    ASSERT_EQ(context.drawn.size(), 2u);
    // The two opacities multiply: 128 * 128 / 255 is 64.25, kept as 64. The child below takes only
    // the panel's opacity, not its background opacity.
    EXPECT_EQ(context.drawn[0].color, (Color4B{1, 2, 3, 64}));
    // Corner 3 is the top right: 10 + 100 * 2 and 20 + 50 * 2.
    EXPECT_EQ(context.drawn[0].quad.corners[3], Vec2(210, 120));
    EXPECT_EQ(context.drawn[1].color, (Color4B{4, 5, 6, 128}));   // a layout cascades its opacity
    EXPECT_TRUE(context.clips.empty());

    panel->setClippingEnabled(true);
    RecordingContext clipped;
    scene().visit(clipped, AffineTransform{}, 255);
    ASSERT_EQ(clipped.clips.size(), 1u);
    EXPECT_EQ(clipped.clips[0], Rect(10, 20, 200, 100));
    EXPECT_EQ(clipped.pops, 1);

    panel->setVisible(false);
    RecordingContext hidden;
    scene().visit(hidden, AffineTransform{}, 255);
    EXPECT_TRUE(hidden.clips.empty());
    EXPECT_TRUE(hidden.drawn.empty());
}

}  // namespace
}  // namespace engine
