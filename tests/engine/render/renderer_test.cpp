/*
 * Draws small frames through both the OpenGL and the software renderer and checks the pixels read
 * back, so the two must agree with the same expectations. frame() brackets a drawing callback with
 * the begin, end and read calls; spriteOver() and quad() place things in design units, while the
 * checks sample in pixels counted from the top left. Some tests also read the statistics of the
 * latest frame to see how quads were batched, and others cover clips, logging, saving and pictures
 * that outlive a renderer.
 */
#include "engine/render/renderer.hpp"

#include <SDL_image.h>

#include <functional>
#include <memory>
#include <random>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/scene/node.hpp"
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
using testing::HasSubstr;

// A 100 x 100 pixel frame at scale 0.5: the design window is 200 x 200 units.
constexpr int kPixels = 100;
// A design point (x, y) falls on pixel (x * 0.5, 100 - y * 0.5): design (50, 50) is pixel (25,
// 75).
constexpr float kScale = 0.5f;
constexpr Color4B kYellow{255, 255, 0, 255};

enum class Backend { OpenGL, Software };
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Backend.
void PrintTo(Backend backend, std::ostream* out) { *out << (backend == Backend::OpenGL ? "OpenGL" : "Software"); }

std::unique_ptr<Renderer> makeRenderer(Backend backend, int w, int h) {
    return backend == Backend::OpenGL ? enginetest::makeOffscreenRenderer(w, h) : Renderer::createSoftware(w, h);
}

class RendererTest : public testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        // Picture names repeat from test to test, so a cached texture must not stand in for the
        // files written below.
        TextureCache::instance().removeAll();
        m_renderer = makeRenderer(GetParam(), kPixels, kPixels);
        ASSERT_TRUE(m_renderer);
        // The off-screen factory can come back with a different backend. Running on would then
        // test that one under the OpenGL name, so the test is skipped.
        if (GetParam() == Backend::OpenGL && m_renderer->backendName() != "opengl")
            GTEST_SKIP() << "no OpenGL off screen here (" << m_renderer->backendName() << ")";
        for (auto [name, colour] : {std::pair{"red.png", kRed}, std::pair{"green.png", kGreen}})
            ASSERT_TRUE(enginetest::writeSolidPng(m_dir.file(name), 4, 4, colour));
        ASSERT_TRUE(enginetest::writeQuadrantPng(m_dir.file("quad.png"), 20, 20));
    }
    void TearDown() override {
        // Goes from users to owner: the pool lets go of its objects, then the cache of its
        // textures, and the renderer goes last.
        AutoreleasePool::current().drain();
        TextureCache::instance().removeAll();
        m_renderer.reset();
    }

    /// A sprite of the picture covering the design rectangle (x, y, w, h).
    static Ref<Sprite> spriteOver(const std::string& picture, Rect rect) {
        Ref<Sprite> sprite = Sprite::create(picture);
        sprite->setAnchorPoint(Vec2(0, 0));
        sprite->setPosition(rect.origin);
        // The scale is the wanted size over the picture's own: the 20 pixel quad.png over 200
        // units gets 10, the 4 pixel red.png gets 50. The picture must have loaded with a size
        // above zero.
        sprite->setScale(rect.size.width / sprite->contentSize().width, rect.size.height / sprite->contentSize().height);
        return sprite;
    }
    /// One frame drawing what draw() draws; answers the frame's pixels.
    PixelImage frame(const std::function<void(Renderer&)>& draw) {
        m_renderer->beginFrame(kPixels, kPixels, kScale, kScale);
        draw(*m_renderer);
        m_renderer->endFrame();
        PixelImage image;
        // An ASSERT cannot be used here, because it returns without a value and this method has to
        // return an image.
        EXPECT_TRUE(m_renderer->readFramePixels(image));
        return image;
    }
    static void quad(Renderer& r, Rect rect, Color4B colour) {
        // The corners run bottom left, bottom right, top left, top right, in rows and not round
        // the rim.
        const Vec2 corners[4] = {rect.origin, Vec2(rect.origin.x + rect.size.width, rect.origin.y),
                                 Vec2(rect.origin.x, rect.origin.y + rect.size.height),
                                 Vec2(rect.origin.x + rect.size.width, rect.origin.y + rect.size.height)};
        r.drawColoredQuad(corners, colour);
    }
    static void draw(Renderer& r, Node& node) { node.visit(r, AffineTransform{}, 255); }

    ScratchDir m_dir;
    std::unique_ptr<Renderer> m_renderer;
};

TEST_P(RendererTest, MapsDesignUnitsToPixelsWithYUp) {
    // The 100 unit square covers pixel columns 0 to 49 and rows 50 to 99.
    const PixelImage image = frame([](Renderer& r) { quad(r, Rect(0, 0, 100, 100), kRed); });
    ASSERT_EQ(image.width, kPixels);
    ASSERT_EQ(image.height, kPixels);
    EXPECT_TRUE(near(image.at(25, 75), kRed)) << image.at(25, 75);      // the design's bottom left is the bottom left
    EXPECT_TRUE(near(image.at(25, 25), kBlack)) << image.at(25, 25);
    EXPECT_TRUE(near(image.at(75, 75), kBlack)) << image.at(75, 75);
    EXPECT_TRUE(near(image.at(49, 51), kRed)) << image.at(49, 51);      // the edge lands on pixel 50
    EXPECT_TRUE(near(image.at(50, 49), kBlack)) << image.at(50, 49);
}

TEST_P(RendererTest, DrawsPicturesTheRightWayUpAndFlipped) {
    struct Case {
        bool flipX, flipY;
        Color4B topLeft, bottomRight;
    };
    // Unflipped, the picture has red and green on top, blue and white below. Flipping in x brings
    // green to the top left and blue to the bottom right; flipping both ways swaps red and white.
    const Case cases[] = {{false, false, kRed, kWhite},
                          {true, false, kGreen, kBlue},
                          {false, true, kBlue, kGreen},
                          {true, true, kWhite, kRed}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flipX " << c.flipX << " flipY " << c.flipY);
        Ref<Sprite> sprite = spriteOver("quad.png", Rect(0, 0, 200, 200));
        sprite->setFlippedX(c.flipX);
        sprite->setFlippedY(c.flipY);
        const PixelImage image = frame([&](Renderer& r) { draw(r, *sprite); });
        // The samples sit in the middle of a quadrant, away from the seams where filtering could
        // mix colours.
        EXPECT_TRUE(near(image.at(25, 25), c.topLeft)) << image.at(25, 25);
        EXPECT_TRUE(near(image.at(75, 75), c.bottomRight)) << image.at(75, 75);
    }
}

TEST_P(RendererTest, DrawsARotatedSpriteWhereItsTransformPutsIt) {
    // A 200 x 40 bar through the middle, turned a quarter: it now stands upright.
    Ref<Sprite> bar = Sprite::create("red.png");
    // The 4 x 4 picture becomes 200 x 40. No anchor is set, unlike in spriteOver(), so the
    // position is the bar's centre.
    bar->setScale(50, 10);
    bar->setPosition(100, 100);
    bar->setRotation(90);
    const PixelImage image = frame([&](Renderer& r) { draw(r, *bar); });
    // Upright, the bar covers pixel columns 40 to 59 over the full height, so the top and bottom
    // samples are red and the left and right ones black.
    EXPECT_TRUE(near(image.at(50, 5), kRed)) << image.at(50, 5);
    EXPECT_TRUE(near(image.at(50, 95), kRed)) << image.at(50, 95);
    EXPECT_TRUE(near(image.at(5, 50), kBlack)) << image.at(5, 50);
    EXPECT_TRUE(near(image.at(95, 50), kBlack)) << image.at(95, 50);
}

TEST_P(RendererTest, BatchesQuadsOfOneTextureAndBlendModeWithoutChangingWhatShows) {
    struct Case {
        const char* name;
        std::function<void(Node&)> fill;
        int drawCalls, quads;
    };
    const Case cases[] = {
        {"one texture",
         [](Node& root) {
             // Steps of 2 units with sprites 4 units wide make neighbours overlap.
             for (int i = 0; i < 50; ++i) root.addChild(spriteOver("red.png", Rect(i * 2.0f, 0, 4, 4)));
         },
         1, 50},
        {"alternating textures",
         [](Node& root) {
             // Here the overlap matters: grouping the quads by texture would change which colour
             // ends up on top, so each one needs its own call.
             for (int i = 0; i < 50; ++i)
                 root.addChild(spriteOver(i % 2 ? "green.png" : "red.png", Rect(i * 2.0f, 0, 4, 4)));
         },
         50, 50},
        {"alternating textures that do not touch",   // order cannot show: two calls
         [](Node& root) {
             // A grid of 10 columns and 5 rows with cells of 20 units keeps the 8 unit sprites
             // apart; sprite 13 sits at (60, 20). All the red ones can share one call and all the
             // green ones another.
             for (int i = 0; i < 50; ++i)
                 root.addChild(spriteOver(i % 2 ? "green.png" : "red.png", Rect((i % 10) * 20.0f, (i / 10) * 20.0f, 8, 8)));
         },
         2, 50},
        {"blend mode changes",
         [](Node& root) {
             for (int i = 0; i < 10; ++i) {
                 Ref<Sprite> s = spriteOver("red.png", Rect(i * 2.0f, 0, 4, 4));
                 // Five normal sprites followed by five additive ones mean a single change of
                 // mode, hence two calls.
                 if (i >= 5) s->setBlendMode(BlendMode::Additive);
                 root.addChild(s);
             }
         },
         2, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<Node> root = Node::create();
        c.fill(*root);
        // The pixels are not needed here; the frame is drawn for its statistics.
        frame([&](Renderer& r) { draw(r, *root); });
        EXPECT_EQ(m_renderer->lastFrameStats().drawCalls, c.drawCalls);
        EXPECT_EQ(m_renderer->lastFrameStats().quads, c.quads);
    }
    // Red, then green over it, then red again over the left half: the last one drawn shows,
    // so the two red quads must not be merged into one call.
    Ref<Node> root = Node::create();
    root->addChild(spriteOver("red.png", Rect(0, 0, 200, 200)));
    root->addChild(spriteOver("green.png", Rect(0, 0, 200, 200)));
    root->addChild(spriteOver("red.png", Rect(0, 0, 100, 200)));
    const PixelImage image = frame([&](Renderer& r) { draw(r, *root); });
    EXPECT_TRUE(near(image.at(25, 50), kRed)) << image.at(25, 50);
    EXPECT_TRUE(near(image.at(75, 50), kGreen)) << image.at(75, 50);
    EXPECT_EQ(m_renderer->lastFrameStats().drawCalls, 3);
}

TEST_P(RendererTest, BatchingDrawsExactlyWhatDrawingQuadByQuadDraws) {
    // Many quads of three pictures and two blend modes, some overlapping, some rotated.
    std::mt19937 random(12345);
    // Gives a number from 0 to n - 1, so n must be above zero. The fixed seed repeats the same
    // sequence of numbers on each run.
    auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    Ref<Node> root = Node::create();
    const char* pictures[] = {"red.png", "green.png", "quad.png"};
    for (int i = 0; i < 120; ++i) {
        // Origins run from 0 to 189 and sizes from 4 to 33, so many quads overlap and some reach
        // past the 200 unit window.
        Ref<Sprite> s = spriteOver(pictures[pick(3)], Rect(float(pick(190)), float(pick(190)), 4.0f + pick(30), 4.0f + pick(30)));
        if (pick(4) == 0) s->setRotation(float(pick(360)));
        if (pick(5) == 0) s->setBlendMode(BlendMode::Additive);
        // Opacity from 128 to 255 makes most overlaps mix, so a wrong order shows in the colours
        // and not just at the edges.
        s->setOpacity(static_cast<std::uint8_t>(128 + pick(128)));
        root->addChild(s);
    }
    /// Sends each quad on its own: a clip change flushes the queue.
    class OneByOne : public DrawContext {
    public:
        explicit OneByOne(Renderer& r) : m_r(r) {}
        void drawTexturedQuad(Texture& t, const Quad& q, Color4B c, BlendMode b) override {
            // The clip spans -1000 to 2000 on both axes, well beyond the window, so it cuts
            // nothing off.
            m_r.pushClip(Rect(-1000, -1000, 3000, 3000));
            m_r.drawTexturedQuad(t, q, c, b);
            m_r.popClip();
        }
        void drawColoredQuad(const Vec2 corners[4], Color4B c) override { m_r.drawColoredQuad(corners, c); }
        void pushClip(const Rect& rect) override { m_r.pushClip(rect); }
        void popClip() override { m_r.popClip(); }

    private:
        Renderer& m_r;
    };
    const PixelImage batched = frame([&](Renderer& r) { draw(r, *root); });
    // Must be read now, because the next frame replaces the statistics.
    const int batchedCalls = m_renderer->lastFrameStats().drawCalls;
    const PixelImage single = frame([&](Renderer& r) {
        OneByOne oneByOne(r);
        // The draw() helper takes a Renderer, so the wrapper is handed to the visit directly, with
        // the same transform and opacity.
        root->visit(oneByOne, AffineTransform{}, 255);
    });
    EXPECT_EQ(m_renderer->lastFrameStats().drawCalls, 120);
    // Shows that the first frame did merge quads; otherwise the comparison below would pit one
    // drawing method against itself.
    EXPECT_LT(batchedCalls, 120);
    int differing = 0;
    // Pixels are compared for equality, without the tolerance of near(), since both frames draw
    // the same quads.
    for (int y = 0; y < kPixels; ++y)
        for (int x = 0; x < kPixels; ++x) differing += !(batched.at(x, y) == single.at(x, y));
    EXPECT_EQ(differing, 0);
}

TEST_P(RendererTest, DrawsChildrenInZOrderAndAddedOrder) {
    Ref<Sprite> parent = spriteOver("red.png", Rect(0, 0, 200, 200));
    Ref<Sprite> below = Sprite::create("green.png");   // z -1: under its parent
    below->setAnchorPoint(Vec2(0, 0));
    parent->addChild(below, -1);
    Ref<Sprite> above = Sprite::create("green.png");   // z 0, added after: over the parent
    above->setAnchorPoint(Vec2(0, 0));
    // Children inherit the parent's scale of 50, so a 4 unit picture spans all 200 units and half
    // the width covers pixel columns 0 to 49.
    above->setScaleX(0.5f);
    parent->addChild(above, 0);
    const PixelImage image = frame([&](Renderer& r) { draw(r, *parent); });
    EXPECT_TRUE(near(image.at(10, 50), kGreen)) << image.at(10, 50);
    // If the child at z -1 were drawn after its parent, this pixel would be green.
    EXPECT_TRUE(near(image.at(90, 50), kRed)) << image.at(90, 50);
}

TEST_P(RendererTest, BlendsByOpacityAndAddsInAdditiveMode) {
    Ref<Sprite> half = spriteOver("red.png", Rect(0, 0, 100, 200));
    // White leaves the picture's own red unchanged, so only the opacity matters.
    half->setColor(Color3B{255, 255, 255});
    half->setOpacity(128);
    Ref<Sprite> redAdd = spriteOver("red.png", Rect(100, 0, 100, 200));
    Ref<Sprite> greenAdd = spriteOver("green.png", Rect(100, 0, 100, 200));
    greenAdd->setBlendMode(BlendMode::Additive);
    const PixelImage image = frame([&](Renderer& r) {
        draw(r, *half);
        draw(r, *redAdd);
        draw(r, *greenAdd);
    });
    // Red at opacity 128 over black keeps 255 * 128 / 255 = 128.
    EXPECT_TRUE(near(image.at(25, 50), Color4B{128, 0, 0, 255})) << image.at(25, 50);
    // Red and green add up to yellow; normal blending would leave only the green drawn last.
    EXPECT_TRUE(near(image.at(75, 50), kYellow)) << image.at(75, 50);
}

TEST_P(RendererTest, ClipsToTheIntersectionOfNestedClips) {
    const PixelImage image = frame([](Renderer& r) {
        r.pushClip(Rect(0, 0, 100, 200));     // the left half
        r.pushClip(Rect(0, 100, 200, 100));   // and the top half: the top-left quarter
        quad(r, Rect(0, 0, 200, 200), kRed);
        r.popClip();
        quad(r, Rect(0, 0, 200, 100), kGreen);   // the bottom half, clipped to the left half again
        r.pushClip(Rect(150, 0, 50, 50));        // disjoint from the left half: nothing
        quad(r, Rect(0, 0, 200, 200), kBlue);
        r.popClip();
        r.popClip();
        quad(r, Rect(150, 150, 50, 50), kWhite);   // no clip any more
    });
    EXPECT_TRUE(near(image.at(25, 25), kRed)) << image.at(25, 25);
    // This pixel lies in the inner clip but outside the outer one. It would be red if a new clip
    // replaced the old one instead of narrowing it.
    EXPECT_TRUE(near(image.at(60, 25), kBlack)) << image.at(60, 25);
    EXPECT_TRUE(near(image.at(25, 75), kGreen)) << image.at(25, 75);
    // Design point (180, 20) is inside the third clip, so black shows that an empty intersection
    // draws nothing and is not taken for no clip at all.
    EXPECT_TRUE(near(image.at(90, 90), kBlack)) << image.at(90, 90);
    EXPECT_TRUE(near(image.at(90, 10), kWhite)) << image.at(90, 10);
}

TEST_P(RendererTest, AnUnmatchedPopClipIsLoggedAndIgnored) {
    LogLines log;
    const PixelImage image = frame([](Renderer& r) {
        r.popClip();
        quad(r, Rect(0, 0, 200, 200), kRed);
    });
    EXPECT_EQ(log.count({"popClip"}), 1);
    // Drawing after the stray pop still fills the window, so the clip state is not upset.
    EXPECT_TRUE(near(image.at(50, 50), kRed));
}

TEST_P(RendererTest, SavesTheLastFrameAsAPngOfTheFrameSize) {
    const std::string path = m_dir.file("shot.png");
    {
        LogLines log;
        // No frame has been drawn yet, so there is nothing to save; the refusal must be logged
        // with the path.
        EXPECT_FALSE(m_renderer->saveFramePng(path));
        EXPECT_EQ(log.count({path, "no frame"}), 1) << log.joined();
    }
    frame([](Renderer& r) { quad(r, Rect(0, 0, 100, 200), kRed); });
    m_renderer->present();   // shown (a no-op off screen): still there to save
    ASSERT_TRUE(m_renderer->saveFramePng(path));
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_TRUE(loaded);
    // Converting fixes the byte order as red, green, blue, alpha whatever format the loader chose.
    // The result is a new surface, so the loaded one can be freed straight away.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    EXPECT_EQ(rgba->w, kPixels);
    EXPECT_EQ(rgba->h, kPixels);
    // Rows are pitch bytes apart, which may be more than width * 4. This is pixel (10, 50), inside
    // the red left half.
    const auto* p = static_cast<const std::uint8_t*>(rgba->pixels) + 50 * rgba->pitch + 10 * 4;
    EXPECT_TRUE(near(Color4B{p[0], p[1], p[2], p[3]}, kRed));
    SDL_FreeSurface(rgba);

    LogLines log;
    // Saving into a folder that does not exist must fail with one log line naming the file.
    EXPECT_FALSE(m_renderer->saveFramePng(m_dir.path() + "/no/such/folder/shot.png"));
    EXPECT_EQ(log.count({"no/such/folder/shot.png"}), 1) << log.joined();
}

TEST_P(RendererTest, PicturesLoadedWithoutARendererAreDrawnByTheNextOnes) {
    // Both the renderer and the cached textures have to go before the sprite is made, so that its
    // picture loads with no renderer present.
    m_renderer.reset();
    TextureCache::instance().removeAll();
    Ref<Sprite> sprite = spriteOver("quad.png", Rect(0, 0, 200, 200));   // decoded, not uploaded
    // The same sprite is drawn by two renderers in turn, so its texture must survive the loss of
    // the first one.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        m_renderer = makeRenderer(GetParam(), kPixels, kPixels);   // the second one reads the file again
        const PixelImage image = frame([&](Renderer& r) { draw(r, *sprite); });
        EXPECT_TRUE(near(image.at(25, 25), kRed)) << image.at(25, 25);
        EXPECT_TRUE(near(image.at(75, 75), kWhite)) << image.at(75, 75);
        // Leaves the pointer empty after the last round, which TearDown() accepts, since resetting
        // an empty unique_ptr does nothing.
        m_renderer.reset();
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, RendererTest, testing::Values(Backend::OpenGL, Backend::Software),
                         [](const testing::TestParamInfo<Backend>& info) {
                             // GoogleTest builds the test names from this text, so it must be
                             // unique for each value and made of letters, digits or underscores.
                             return info.param == Backend::OpenGL ? "OpenGL" : "Software";
                         });

}  // namespace
}  // namespace engine
