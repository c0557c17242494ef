/*
 * Draws small solid-colour scenes into a RenderTexture and compares single pixels with the colours
 * their positions should have. The fixture gives each test an offscreen renderer, a scratch
 * directory of pictures and a three-sprite scene. Two kinds of image come back. readPixels returns
 * the texture at one pixel a unit with row 0 at the scene's bottom, while frameOf returns the
 * window's frame at half that scale with row 0 at the top. A test must therefore turn scene
 * coordinates into the rows of the image it reads.
 */
#include "engine/rendertex/render_texture.hpp"

#include <memory>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/render/renderer.hpp"
#include "engine/scene/scene.hpp"
#include "engine/sprites/sprite.hpp"
#include "engine/sprites/test_pictures.hpp"
#include "engine/sprites/texture.hpp"

namespace engine {
namespace {

using enginetest::kBlack;
using enginetest::kBlue;
using enginetest::kGreen;
using enginetest::kRed;
using enginetest::kWhite;
using enginetest::LogLines;
using enginetest::near;
using enginetest::ScratchDir;

// What the texture holds where nothing was drawn, unless it was begun with another clear colour.
constexpr Color4B kClear{0, 0, 0, 0};

/// A 120 x 200 unit scene (the window at scale 0.5: 60 x 100 pixels) whose top half is
/// red and bottom half green, with a blue square in the top-left corner.
class RenderTextureTest : public testing::Test {
protected:
    // Scene units, not window pixels. Keep both even, since the window takes exactly half of each.
    static constexpr int kW = 120, kH = 200;

    // The cache is emptied first so that no texture left by an earlier test is found under this
    // renderer. The pictures must be on disk before over() makes sprites of them, and blue is
    // added last because it has to be drawn on top of red.
    void SetUp() override {
        TextureCache::instance().removeAll();
        m_renderer = enginetest::makeOffscreenRenderer(kW / 2, kH / 2);
        ASSERT_TRUE(m_renderer);
        ASSERT_TRUE(enginetest::writeSolidPng(m_dir.file("red.png"), 4, 4, kRed));
        ASSERT_TRUE(enginetest::writeSolidPng(m_dir.file("green.png"), 4, 4, kGreen));
        ASSERT_TRUE(enginetest::writeSolidPng(m_dir.file("blue.png"), 4, 4, kBlue));
        m_scene = Scene::create();
        m_scene->addChild(over("green.png", Rect(0, 0, kW, kH / 2)));
        m_scene->addChild(over("red.png", Rect(0, kH / 2, kW, kH / 2)));
        m_scene->addChild(over("blue.png", Rect(0, kH - 20, 20, 20)));
    }
    // The scene, pooled objects and cached textures are let go while the renderer still exists,
    // and the renderer goes last. Keep this order, as textures hold handles made with it.
    void TearDown() override {
        m_scene.reset();
        AutoreleasePool::current().drain();
        TextureCache::instance().removeAll();
        m_renderer.reset();
    }
    // Covers the given rectangle with a picture that must be 4 x 4 pixels, because the scale is
    // the wanted size divided by 4: a 120 x 100 rectangle gives scales 30 and 25. The (0, 0)
    // anchor makes the rectangle's origin the sprite's lower left corner.
    static Ref<Sprite> over(const std::string& picture, Rect rect) {
        Ref<Sprite> sprite = Sprite::create(picture);
        sprite->setAnchorPoint(Vec2(0, 0));
        sprite->setPosition(rect.origin);
        sprite->setScale(rect.size.width / 4, rect.size.height / 4);
        return sprite;
    }
    // Draws the node as the root of one whole frame, with no parent transform and full opacity.
    // Scene point (10, 190) lands on pixel (5, 5): half of 10, and half of the 10 units left up to
    // the top edge.
    PixelImage frameOf(Node& node) {
        m_renderer->beginFrame(kW / 2, kH / 2, 0.5f, 0.5f);
        node.visit(*m_renderer, AffineTransform{}, 255);
        m_renderer->endFrame();
        PixelImage image;
        // EXPECT rather than ASSERT, because ASSERT can only be used in functions that return
        // void.
        EXPECT_TRUE(m_renderer->readFramePixels(image));
        return image;
    }

    // Members are destroyed in reverse order, so the directory outlives the renderer and the
    // scene.
    ScratchDir m_dir;
    std::unique_ptr<Renderer> m_renderer;
    Ref<Scene> m_scene;
};

TEST_F(RenderTextureTest, HoldsWhatWasDrawnUpsideDownOneUnitAPixel) {
    Ref<RenderTexture> shot = RenderTexture::create(kW, kH);
    ASSERT_TRUE(shot->texture()->handle());
    shot->begin();
    shot->renderNode(*m_scene);
    shot->end();
    PixelImage pixels;
    ASSERT_TRUE(shot->readPixels(pixels));
    ASSERT_EQ(pixels.width, kW);
    ASSERT_EQ(pixels.height, kH);
    // Stored upside down: row 0 is the bottom of the scene.
    EXPECT_TRUE(near(pixels.at(60, 10), kGreen)) << pixels.at(60, 10);
    EXPECT_TRUE(near(pixels.at(60, kH - 10), kRed)) << pixels.at(60, kH - 10);
    EXPECT_TRUE(near(pixels.at(10, kH - 10), kBlue)) << pixels.at(10, kH - 10);
    // This point is 30 units from the left and from the top, so it misses the blue square on both
    // axes.
    EXPECT_TRUE(near(pixels.at(30, kH - 30), kRed)) << pixels.at(30, kH - 30);   // outside the 20-unit square
}

TEST_F(RenderTextureTest, ASnapshotFlippedBackCoversTheWindowAsTheSceneDid) {
    // Taken before the render texture exists, as the reference for the comparison below.
    const PixelImage original = frameOf(*m_scene);
    Ref<RenderTexture> shot = RenderTexture::create(kW, kH);
    shot->renderNode(*m_scene);   // begins and ends by itself

    // The pause screen's way: a sprite of the texture, anchor (1, 1) at the window's top
    // right, flipped vertically.
    Ref<Sprite> backdrop = Sprite::createWithTexture(shot->sprite()->texture());
    backdrop->setAnchorPoint(Vec2(1, 1));
    backdrop->setPosition(kW, kH);
    // The texture is stored bottom row first, so without this flip the green half would show at
    // the top.
    backdrop->setFlippedY(true);
    const PixelImage fromSnapshot = frameOf(*backdrop);
    // Window pixels: (5, 5) falls on the blue square, (30, 5) and (30, 30) on red, and (30, 80) on
    // green.
    for (auto [x, y] : {std::pair{5, 5}, std::pair{30, 5}, std::pair{30, 30}, std::pair{30, 80}})
        EXPECT_TRUE(near(fromSnapshot.at(x, y), original.at(x, y), 8))
            << x << "," << y << ": " << fromSnapshot.at(x, y) << " vs " << original.at(x, y);
    // Comparing two frames would also succeed if both were equally wrong, so one pixel is checked
    // against a fixed colour.
    EXPECT_TRUE(near(fromSnapshot.at(5, 5), kBlue));

    // The render texture node itself shows the picture the right way up.
    const PixelImage fromNode = frameOf(*shot);
    EXPECT_TRUE(near(fromNode.at(5, 5), kBlue)) << fromNode.at(5, 5);
    EXPECT_TRUE(near(fromNode.at(30, 80), kGreen)) << fromNode.at(30, 80);
}

TEST_F(RenderTextureTest, ANodeIsDrawnWhereItStandsInTheWorld) {
    Ref<Node> holder = Node::create();
    holder->setPosition(50, 100);
    m_scene->addChild(holder);
    Ref<Sprite> square = over("blue.png", Rect(0, 0, 10, 10));
    holder->addChild(square);
    Ref<RenderTexture> shot = RenderTexture::create(kW, kH);
    // The scene is not drawn, yet the holder's position still counts: the square covers 50 to 60
    // across and 100 to 110 up.
    shot->renderNode(*square);   // just the square, at (50, 100) in the world
    PixelImage pixels;
    ASSERT_TRUE(shot->readPixels(pixels));
    EXPECT_TRUE(near(pixels.at(55, 105), kBlue)) << pixels.at(55, 105);
    EXPECT_TRUE(near(pixels.at(45, 105), kClear)) << pixels.at(45, 105);   // the rest stays transparent
}

TEST_F(RenderTextureTest, DrawingIntoItDuringAFrameLeavesTheFrameAlone) {
    Ref<RenderTexture> shot = RenderTexture::create(kW, kH);
    m_renderer->beginFrame(kW / 2, kH / 2, 0.5f, 0.5f);
    over("blue.png", Rect(0, 0, kW, kH))->visit(*m_renderer, AffineTransform{}, 255);   // the frame: blue all over
    shot->beginWithClear(kWhite);
    // Between begin and end this adds to the open drawing. Had it begun anew, the white would be
    // lost.
    shot->renderNode(*over("green.png", Rect(0, 0, 10, 10)));
    shot->end();
    m_renderer->pushClip(Rect(0, 0, kW, kH / 2));   // the frame's own clip still applies after
    // Red is drawn over the full area, so only the clip to the lower half keeps the frame's top
    // blue. If the shot were still the target, this red would also cover the green and white
    // checked below.
    over("red.png", Rect(0, 0, kW, kH))->visit(*m_renderer, AffineTransform{}, 255);
    m_renderer->popClip();
    m_renderer->endFrame();
    PixelImage frame, pixels;
    ASSERT_TRUE(m_renderer->readFramePixels(frame));
    ASSERT_TRUE(shot->readPixels(pixels));
    EXPECT_TRUE(near(frame.at(30, 10), kBlue)) << frame.at(30, 10);
    EXPECT_TRUE(near(frame.at(30, 90), kRed)) << frame.at(30, 90);
    EXPECT_TRUE(near(pixels.at(5, 5), kGreen)) << pixels.at(5, 5);
    EXPECT_TRUE(near(pixels.at(50, 50), kWhite)) << pixels.at(50, 50);
}

TEST_F(RenderTextureTest, WithNoRendererItHasItsSizeAndDrawsNothing) {
    // Must come before create, so that the texture is made with no renderer present. TearDown
    // resets the same pointer again, which does nothing on an empty one.
    m_renderer.reset();
    LogLines log;
    Ref<RenderTexture> shot = RenderTexture::create(kW, kH);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->contentSize(), Size(kW, kH));
    EXPECT_EQ(shot->sprite()->contentSize(), Size(kW, kH));
    shot->begin();
    shot->renderNode(*m_scene);
    shot->end();
    PixelImage pixels;
    EXPECT_FALSE(shot->readPixels(pixels));
    EXPECT_GE(log.lines().size(), 1u);
}

TEST_F(RenderTextureTest, AnUnusableSizeIsClampedNotRefused) {
    LogLines log;
    // Both sides become 1, and the log names the size asked for, exactly once.
    Ref<RenderTexture> shot = RenderTexture::create(0, -5);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->pixelsWide(), 1);
    EXPECT_EQ(shot->pixelsHigh(), 1);
    EXPECT_EQ(log.count({"0 x -5"}), 1) << log.joined();
}

}  // namespace
}  // namespace engine
