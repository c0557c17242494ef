/*
 * Touches and sets a slider, then checks its percent, its change events and the quads it draws.
 * The percent comes from where the touch falls along the bar, so x 250 on a bar from 200 to 400
 * gives 25. Changes made by touch reach the listener and land in seen, whereas those made by
 * setPercent do not.
 */
#include "engine/ui/slider.hpp"

#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "stage_fixture.hpp"

namespace engine {
namespace {

using testing_support::RecordingContext;
using testing_support::StageFixture;

// A 200 x 20 bar centred at (300, 300): it spans x 200 to 400.
class SliderTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        slider = Slider::create(writePicture("bar.png", 200, 20), writePicture("ball.png", 30, 30));
        slider->loadProgressBarTexture(writePicture("progress.png", 200, 20));
        slider->setPosition(300, 300);
        slider->addEventListener([this](Node*, int type) {
            EXPECT_EQ(type, Slider::PercentChanged);
            seen.push_back(slider->percent());
        });
        scene().addChild(slider);
    }

    Ref<Slider> slider;
    std::vector<int> seen;
};

TEST_F(SliderTest, DraggingTheBallSetsThePercentAndReportsEachChange) {
    down(Vec2(250, 300));
    move(Vec2(250, 305));   // same place along the bar: no change
    move(Vec2(300, 290));
    move(Vec2(500, 300));   // past the end
    up(Vec2(500, 300));
    // Neither the move that only changed y nor the release at the last place adds an entry. The
    // touch at 500 lies beyond the bar and is held at 100.
    EXPECT_EQ(seen, (std::vector<int>{25, 50, 100}));
    EXPECT_EQ(slider->percent(), 100);
}

TEST_F(SliderTest, TakesTouchesAsFarFromTheBarAsItsBallReaches) {
    // The bar ends at y 310 and the ball at 315, so 313 is taken and 320 is not.
    down(Vec2(300, 313));   // above the 20-unit bar, on the 30-unit ball's height
    up(Vec2(300, 313));
    EXPECT_EQ(seen, std::vector<int>{50});
    tap(Vec2(300, 320));   // above the ball too
    EXPECT_EQ(seen.size(), 1u);
}

TEST_F(SliderTest, SetPercentClampsAndReportsNothing) {
    slider->setPercent(40);
    EXPECT_EQ(slider->percent(), 40);
    slider->setPercent(140);
    EXPECT_EQ(slider->percent(), 100);
    slider->setPercent(-3);
    EXPECT_EQ(slider->percent(), 0);
    EXPECT_TRUE(seen.empty());
    nlohmann::json described;
    slider->describe(described);
    EXPECT_EQ(described["percent"], 0);
}

TEST_F(SliderTest, ARotatedSliderFollowsTheFingerAlongItsBar) {
    slider->setRotation(-90);   // counter-clockwise: the bar runs from y 200 up to y 400
    // The touch is turned into the bar's own direction: (350 - 200) / 200 is 75 percent, though x
    // stays at the centre.
    down(Vec2(300, 350));
    EXPECT_EQ(slider->percent(), 75);
    up(Vec2(300, 350));
}

TEST_F(SliderTest, DrawsTheProgressUpToThePercentAndTheBallThere) {
    slider->setPercent(25);
    RecordingContext context;
    scene().visit(context, AffineTransform{}, 255);
    ASSERT_EQ(context.drawn.size(), 3u);   // bar, progress, ball
    const Quad& progress = context.drawn[1].quad;
    // The progress quad ends a quarter of the way along, 200 + 50, and its texture is cut at the
    // same fraction, so the picture is cropped rather than squeezed.
    EXPECT_FLOAT_EQ(progress.corners[1].x, 250);
    EXPECT_FLOAT_EQ(progress.uv[1].x, 0.25f);
    const Quad& ball = context.drawn[2].quad;
    // The middle of the ball's bottom edge, which sits exactly at the percent.
    EXPECT_FLOAT_EQ((ball.corners[0].x + ball.corners[1].x) / 2, 250);
}

}  // namespace
}  // namespace engine
