/*
 * Checks what a Sprite takes from its picture or sheet frame and what it hands to the renderer. No
 * real drawing takes place: a recording DrawContext collects the quads, and the tests compare
 * corners, texture coordinates, colour and blend mode with values worked out by hand. Sprites are
 * made by file or frame name, so the fixture first fills a scratch resource folder and loads one
 * sheet into the shared caches. Corners and texture coordinates share one order: bottom left,
 * bottom right, top left, top right.
 */
#include "engine/sprites/sprite.hpp"

#include <cmath>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/scene/director.hpp"
#include "engine/sprites/sprite_frame_cache.hpp"
#include "engine/sprites/test_pictures.hpp"
#include "engine/sprites/texture.hpp"

namespace engine {
namespace {

using enginetest::LogLines;
using enginetest::ScratchDir;
using testing::HasSubstr;

/// Keeps every textured quad handed to it.
class QuadRecorder : public DrawContext {
public:
    // The arguments of one draw call. The texture is a plain pointer to what the sprite passed in,
    // so it must not be followed once that texture may be gone.
    struct Drawn {
        Texture* texture;
        Quad quad;
        Color4B color;
        BlendMode blend;
    };
    void drawTexturedQuad(Texture& texture, const Quad& quad, Color4B color, BlendMode blend) override {
        drawn.push_back({&texture, quad, color, blend});
    }
    // The other calls must exist for the class to be usable, but they leave no trace, so drawn
    // holds textured quads alone, in drawing order.
    void drawColoredQuad(const Vec2[4], Color4B) override {}
    void pushClip(const Rect&) override {}
    void popClip() override {}
    std::vector<Drawn> drawn;
};

// Allows a small difference because rotations and divisions in float do not land exactly on the
// expected numbers.
void expectNear(Vec2 got, Vec2 want) {
    EXPECT_NEAR(got.x, want.x, 1e-3) << "x";
    EXPECT_NEAR(got.y, want.y, 1e-3) << "y";
}

// Provides two pictures and one sheet frame, f.png, and empties both shared caches around each
// test.
class SpriteTest : public testing::Test {
protected:
    void SetUp() override {
        TextureCache::instance().removeAll();
        SpriteFrameCache::instance().removeAll();
        ASSERT_TRUE(enginetest::writeSolidPng(m_dir.file("pic.png"), 40, 20, enginetest::kRed));
        // At 100 x 100 a pixel position divided by 100 is the texture coordinate, which keeps the
        // expected values easy to read.
        ASSERT_TRUE(enginetest::writeSolidPng(m_dir.file("atlas.png"), 100, 100, enginetest::kRed));
        m_dir.write("s.plist",
                    "<plist><dict><key>frames</key><dict><key>f.png</key><dict>"
                    "<key>x</key><integer>10</integer><key>y</key><integer>20</integer>"
                    "<key>w</key><integer>50</integer><key>h</key><integer>25</integer></dict></dict>"
                    "<key>metadata</key><dict><key>texture</key><string>atlas.png</string></dict></dict></plist>");
        // Must come after atlas.png is written, since a sheet whose picture does not load is
        // refused.
        ASSERT_TRUE(SpriteFrameCache::instance().addSpriteFramesWithFile("s.plist"));
    }
    void TearDown() override {
        // Drained first, so that objects still waiting in the pool are released before the caches
        // they may refer to are emptied.
        AutoreleasePool::current().drain();
        TextureCache::instance().removeAll();
        SpriteFrameCache::instance().removeAll();
    }
    // Visits the sprite with an identity transform and full opacity, so the quad shows the
    // sprite's own settings only. The recorded list is returned by value and outlives the
    // recorder.
    std::vector<QuadRecorder::Drawn> drawAlone(Sprite& sprite) {
        QuadRecorder recorder;
        sprite.visit(recorder, AffineTransform{}, 255);
        return recorder.drawn;
    }
    ScratchDir m_dir;
};

TEST_F(SpriteTest, TakesItsSizeFromThePictureOrTheFrame) {
    Ref<Sprite> picture = Sprite::create("pic.png");
    EXPECT_EQ(picture->contentSize(), Size(40, 20));
    EXPECT_EQ(picture->anchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(picture->textureRect(), Rect(0, 0, 40, 20));

    Ref<Sprite> framed = Sprite::createWithSpriteFrameName("f.png");
    EXPECT_EQ(framed->contentSize(), Size(50, 25));
    EXPECT_EQ(framed->textureRect(), Rect(10, 20, 50, 25));
    EXPECT_EQ(framed->frameName(), "f.png");

    // setTextPicture's way: a new picture, and its full size as the texture rectangle.
    framed->setTexture("pic.png");
    // The old frame's rectangle, 10, 20, 50 x 25, must not carry over to the new picture, which is
    // only 40 x 20.
    EXPECT_EQ(framed->textureRect(), Rect(0, 0, 40, 20));
    EXPECT_EQ(framed->contentSize(), Size(40, 20));
    EXPECT_EQ(framed->frameName(), "");
    EXPECT_EQ(framed->picturePath(), "pic.png");
}

TEST_F(SpriteTest, AHalfResolutionPictureKeepsItsDesignSizeThroughTextureRects) {
    m_dir.write("textures.json", R"({"density": {"pic.png": 2}})");
    // SetUp has already loaded a picture, and the index is read only once until the cache is
    // emptied, so without this the new textures.json would go unnoticed.
    TextureCache::instance().removeAll();
    Ref<Sprite> sprite = Sprite::create("pic.png");
    EXPECT_EQ(sprite->contentSize(), Size(80, 40));
    sprite->setTextureRect(Rect(0, 0, 10, 10));
    // The rectangle is given in pixels and the size follows in design units: 10 pixels at density
    // 2 make 20.
    EXPECT_EQ(sprite->contentSize(), Size(20, 20));
}

// Creation by an unknown name gives a sprite without a texture and with size zero instead of null,
// so callers can go on using it.
TEST_F(SpriteTest, WhatCannotBeFoundGivesAnEmptySpriteThatDrawsNothing) {
    struct Case {
        const char* name;
        std::function<Ref<Sprite>()> make;
        const char* line;
    };
    const Case cases[] = {
        {"missing picture", [] { return Sprite::create("nope.png"); }, "nope.png"},
        {"unknown frame", [] { return Sprite::createWithSpriteFrameName("nope.png"); }, "nope.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogLines log;
        Ref<Sprite> sprite = c.make();
        ASSERT_TRUE(sprite);
        EXPECT_EQ(sprite->texture(), nullptr);
        EXPECT_EQ(sprite->contentSize(), Size());
        EXPECT_TRUE(drawAlone(*sprite).empty());
        // Counted after the drawing, so an empty sprite must not log again when it is visited.
        EXPECT_EQ(log.lines().size(), 1u) << log.joined();
        EXPECT_EQ(log.count({c.line}), 1);
    }
    // A failed change leaves the sprite as it was.
    Ref<Sprite> sprite = Sprite::create("pic.png");
    LogLines log;
    // Tries both ways to change the picture; the size and path checked below must still be those
    // of pic.png.
    sprite->setTexture("nope.png");
    sprite->setSpriteFrame("nope.png");
    EXPECT_EQ(sprite->contentSize(), Size(40, 20));
    EXPECT_EQ(sprite->picturePath(), "pic.png");
}

TEST_F(SpriteTest, DrawsItsRectangleWithTheFullWorldTransform) {
    Ref<Node> parent = Node::create();
    parent->setPosition(100, 50);
    parent->setScale(2);
    Ref<Sprite> sprite = Sprite::create("pic.png");   // 40 x 20, anchor in the middle
    sprite->setRotation(90);                          // clockwise
    // Scale applies along the sprite's own axes, before the rotation: 40 x 20 becomes 40 x 10, and
    // the parent doubles it to 80 x 20. After the quarter turn it reaches 10 to each side of the
    // centre and 40 up and down.
    sprite->setScale(1, 0.5f);
    sprite->setPosition(10, 0);
    parent->addChild(sprite);
    QuadRecorder recorder;
    parent->visit(recorder, AffineTransform{}, 255);
    ASSERT_EQ(recorder.drawn.size(), 1u);
    const Quad& q = recorder.drawn[0].quad;
    // The quad has to agree with the transform the node itself reports, and then with numbers that
    // do not depend on that code, so a mistake shared by both is still caught.
    const AffineTransform world = sprite->nodeToWorldTransform();
    expectNear(q.corners[0], world.apply(Vec2(0, 0)));
    expectNear(q.corners[3], world.apply(Vec2(40, 20)));
    // Worked out by hand: the centre lands at 100 + 2 * 10; rotated a quarter turn
    // clockwise, the sprite's bottom-left corner goes to the top left.
    expectNear(q.corners[0], Vec2(120 - 10, 50 + 40));
    // Bottom right lies 40 to the right and 10 below the centre before the turn; clockwise that
    // becomes 10 to the left and 40 below, so (110, 10).
    expectNear(q.corners[1], Vec2(120 - 10, 50 - 40));
    expectNear(q.corners[2], Vec2(120 + 10, 50 + 40));
}

TEST_F(SpriteTest, FlipsSwapTheTextureCoordinatesOfItsFrame) {
    struct Case {
        bool flipX, flipY;
        // v grows downward from the top of the picture, so the unflipped top edge has the smaller
        // value, 0.2 against 0.45.
        float left, right, top, bottom;   // u of the left edge, u of the right edge, v of top and bottom
    };
    // Frame f.png: x 10..60 of 100, y 20..45 of 100.
    const Case cases[] = {{false, false, 0.1f, 0.6f, 0.2f, 0.45f},
                          {true, false, 0.6f, 0.1f, 0.2f, 0.45f},
                          {false, true, 0.1f, 0.6f, 0.45f, 0.2f},
                          {true, true, 0.6f, 0.1f, 0.45f, 0.2f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flipX " << c.flipX << " flipY " << c.flipY);
        Ref<Sprite> sprite = Sprite::createWithSpriteFrameName("f.png");
        sprite->setFlippedX(c.flipX);
        sprite->setFlippedY(c.flipY);
        // A flip moves only the texture coordinates. They must swap within the frame's own
        // rectangle, not across the atlas, or neighbouring frames would show.
        const auto drawn = drawAlone(*sprite);
        ASSERT_EQ(drawn.size(), 1u);
        const Quad& q = drawn[0].quad;
        expectNear(q.uv[0], Vec2(c.left, c.bottom));    // bottom left
        expectNear(q.uv[1], Vec2(c.right, c.bottom));   // bottom right
        expectNear(q.uv[2], Vec2(c.left, c.top));       // top left
        expectNear(q.uv[3], Vec2(c.right, c.top));      // top right
    }
}

TEST_F(SpriteTest, DrawsWithItsColourItsShownOpacityAndBlendMode) {
    Ref<Node> parent = Node::create();
    // Without this the parent's opacity would stay its own and the sprite would be drawn at 128.
    parent->setCascadeOpacityEnabled(true);
    parent->setOpacity(128);
    Ref<Sprite> sprite = Sprite::create("pic.png");
    sprite->setOpacity(128);
    sprite->setColor(Color3B{10, 20, 30});
    sprite->setBlendMode(BlendMode::Additive);
    parent->addChild(sprite);
    QuadRecorder recorder;
    parent->visit(recorder, AffineTransform{}, 255);
    ASSERT_EQ(recorder.drawn.size(), 1u);
    // The two opacities multiply: 128 * 128 / 255 is 64.25, drawn as 64. The sprite's colour
    // passes through unchanged.
    EXPECT_EQ(recorder.drawn[0].color, (Color4B{10, 20, 30, 64}));
    EXPECT_EQ(recorder.drawn[0].blend, BlendMode::Additive);
}

// A sprite describes itself by its frame or by its picture file, never by both, and an empty one
// names neither.
TEST_F(SpriteTest, DescribesWhatItWasMadeFrom) {
    nlohmann::json framed, picture, empty;
    Sprite::createWithSpriteFrameName("f.png")->describe(framed);
    Sprite::create("pic.png")->describe(picture);
    Sprite::create()->describe(empty);
    // value() throws on a json that is not an object, so this also needs describe() to have
    // written into the null value it was given.
    EXPECT_EQ(framed.value("frame", ""), "f.png");
    EXPECT_FALSE(framed.contains("texture"));
    EXPECT_EQ(picture.value("texture", ""), "pic.png");
    EXPECT_FALSE(empty.contains("frame") || empty.contains("texture"));
}

}  // namespace
}  // namespace engine
