/*
 * Checks how a View turns a frame in pixels into design units, and when it has a real SDL window
 * behind it. The size tests use headless views and need no video at all. ViewWindow starts SDL's
 * offscreen video driver, and its tear-down has to release the autoreleased views before it quits
 * video.
 */
#include "engine/app/view.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

using namespace engine;

namespace {
/// Views are autoreleased: each test lets go of its own.
class ViewTest : public testing::Test {
protected:
    void TearDown() override { AutoreleasePool::current().drain(); }
};
using ViewDesignSize = ViewTest;
using ViewNoVideo = ViewTest;
}  // namespace

// The scale is the frame width over 1080 and the design height is the frame height over that
// scale, rounded up, so the 1920 asked for gives way. For 720 x 1600 that is 1600 * 1080 / 720 =
// 2400; for 768 x 1024 it is only 1440.
TEST_F(ViewDesignSize, FixedWidthKeeps1080AcrossAndCoversTheHeight) {
    struct Case { float w, h; float designHeight; float scale; };
    const Case cases[] = {{540, 960, 1920, 0.5f},   {720, 1600, 2400, 720.0f / 1080},
                          {1080, 1920, 1920, 1.0f}, {1080, 2340, 2340, 1.0f},
                          {480, 854, 1922, 480.0f / 1080},  // 1921.5 rounds up
                          {768, 1024, 1440, 768.0f / 1080}, {360, 640, 1920, 360.0f / 1080}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        Ref<View> view = View::createHeadless(Size(c.w, c.h));
        view->setDesignResolutionSize(1080, 1920, ResolutionPolicy::FixedWidth);
        EXPECT_EQ(view->designSize(), Size(1080, c.designHeight));
        EXPECT_EQ(view->visibleSize(), view->designSize());
        EXPECT_FLOAT_EQ(view->scaleX(), c.scale);
        // The vertical scale follows the width even when the height was rounded.
        EXPECT_FLOAT_EQ(view->scaleY(), c.scale);
    }
}

// At scale 0.5 a pixel is two units and y is turned over: 10,950 becomes 20 and 1920 - 1900 = 20.
TEST_F(ViewDesignSize, PixelsAndDesignUnitsConvertBothWays) {
    Ref<View> view = View::createHeadless(Size(540, 960));
    view->setDesignResolutionSize(1080, 1920, ResolutionPolicy::FixedWidth);
    struct Case { Vec2 pixel, design; };
    const Case cases[] = {{{0, 0}, {0, 1920}}, {{540, 960}, {1080, 0}}, {{270, 480}, {540, 960}}, {{10, 950}, {20, 20}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pixel.x << "," << c.pixel.y);
        EXPECT_EQ(view->pixelToDesign(c.pixel), c.design);
        EXPECT_EQ(view->designToPixel(c.design), c.pixel);
    }
}

TEST_F(ViewDesignSize, UnusableSizesAreRefused) {
    Ref<View> view = View::createHeadless(Size(0, -5));
    EXPECT_EQ(view->frameSize(), Size(1, 1));
    view = View::createHeadless(Size(540, 960));
    // A design width of zero leaves no usable scale, so the call must change nothing.
    view->setDesignResolutionSize(0, 1920, ResolutionPolicy::FixedWidth);
    EXPECT_EQ(view->designSize(), Size(540, 960));   // unchanged: the frame at scale 1
    EXPECT_EQ(view->window(), nullptr);
}

class ViewWindow : public testing::Test {
protected:
    void SetUp() override {
        // SDL picks its driver during initialisation, so the variables have to be set first.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no offscreen video: " << SDL_GetError();
    }
    void TearDown() override {
        AutoreleasePool::current().drain();   // windows go before the video they live in
        View::setFrameSizeOverride(0, 0);
        // Tear-down also runs after a skipped set-up, when video may never have started.
        if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

TEST_F(ViewWindow, MakesAWindowOfTheZoomedSizeOrOfTheOverride) {
    struct Case { const char* name; int overrideW, overrideH; float zoom; int w, h; };
    const Case cases[] = {{"as asked", 0, 0, 1.0f, 540, 960}, {"zoomed", 0, 0, 1.5f, 810, 1440},
                          {"--window 720x1600", 720, 1600, 1.0f, 720, 1600}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Has to be set before the view is made; 0 x 0 means no override.
        View::setFrameSizeOverride(c.overrideW, c.overrideH);
        Ref<View> view = View::createWithRect("Mewlchime", Rect(0, 0, 540, 960), c.zoom);
        ASSERT_NE(view->window(), nullptr);
        int w = 0, h = 0;
        SDL_GetWindowSize(static_cast<SDL_Window*>(view->window()), &w, &h);
        EXPECT_EQ(w, c.w);
        EXPECT_EQ(h, c.h);
        EXPECT_EQ(view->frameSize(), Size(float(c.w), float(c.h)));
        EXPECT_STREQ(SDL_GetWindowTitle(static_cast<SDL_Window*>(view->window())), "Mewlchime");
    }
}

TEST_F(ViewNoVideo, WithoutSdlVideoThereIsNoWindowButTheSizesHold) {
    // Other tests in the same program may have video running, and then a window would be made.
    if (SDL_WasInit(SDL_INIT_VIDEO)) GTEST_SKIP() << "SDL video is up in this program";
    Ref<View> view = View::createWithRect("Mewlchime", Rect(0, 0, 540, 960), 1.0f);
    EXPECT_EQ(view->window(), nullptr);
    EXPECT_EQ(view->frameSize(), Size(540, 960));
}
