/*
 * Checks how sprite sheets in plist form become named frames in the shared SpriteFrameCache. Small
 * helpers put together the plist text, which is written to a scratch folder and loaded by file
 * name, and the tests then look the frames up by name. The sheets share one 32 x 40 picture, so
 * their rectangles are chosen against that size. The frame cache and the texture cache outlive a
 * test, so both are emptied before and after each one.
 */
#include "engine/sprites/sprite_frame_cache.hpp"

#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/sprites/test_pictures.hpp"
#include "engine/sprites/texture.hpp"

namespace engine {
namespace {

using enginetest::LogLines;
using enginetest::ScratchDir;
using testing::HasSubstr;

// Each value is passed as a finished plist element, not as a number, so the failing cases can put
// a real or malformed text where an integer belongs.
std::string frameEntry(const std::string& name, const std::string& x, const std::string& y, const std::string& w,
                       const std::string& h) {
    return "<key>" + name + "</key><dict><key>x</key>" + x + "<key>y</key>" + y + "<key>w</key>" + w +
           "<key>h</key>" + h + "</dict>";
}
std::string integer(int v) { return "<integer>" + std::to_string(v) + "</integer>"; }

// Both arguments are the inside of their dictionary, a plain run of keys and values, so entries
// are joined by putting the strings together.
std::string sheet(const std::string& frames, const std::string& metadata) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>frames</key><dict>" + frames + "</dict>"
           "<key>metadata</key><dict>" + metadata + "</dict></dict></plist>";
}
const std::string kAtlas = "<key>texture</key><string>atlas.png</string>";
// Frame b.png ends at 20 + 12 = 32 and 10 + 30 = 40, exactly the far corner of the picture, so
// loading it also shows that a frame may touch the edge.
std::string twoFrames() {
    return frameEntry("a.png", integer(0), integer(0), integer(20), integer(10)) +
           frameEntry("b.png", integer(20), integer(10), integer(12), integer(30));
}

// Gives each test empty caches and a fresh resource folder that already holds atlas.png.
class SpriteFrameCacheTest : public testing::Test {
protected:
    void SetUp() override {
        cache().removeAll();
        // A texture left from another test could answer for the same name, although its file was
        // in a folder that is gone by now.
        TextureCache::instance().removeAll();
        ASSERT_TRUE(enginetest::writeSolidPng(m_dir.file("atlas.png"), 32, 40, enginetest::kRed));
    }
    // Runs before m_dir is destroyed, so the caches let go of their contents while the folder is
    // still the resource root.
    void TearDown() override {
        cache().removeAll();
        TextureCache::instance().removeAll();
    }
    static SpriteFrameCache& cache() { return SpriteFrameCache::instance(); }
    // As a member it exists before SetUp runs, and it is the resource root meanwhile, which is why
    // the tests can name files relative to it.
    ScratchDir m_dir;
};

TEST_F(SpriteFrameCacheTest, AddsEveryFrameOfASheetWithItsRectangleAndSize) {
    m_dir.write("s.plist", sheet(twoFrames(), kAtlas));
    ASSERT_TRUE(cache().addSpriteFramesWithFile("s.plist"));
    EXPECT_TRUE(cache().hasSheet("s.plist"));
    // The absolute path of the same file must count as the same sheet.
    EXPECT_TRUE(cache().hasSheet(m_dir.path() + "/s.plist"));
    SpriteFrame* b = cache().spriteFrameByName("b.png");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->pixelRect(), Rect(20, 10, 12, 30));
    EXPECT_EQ(b->originalSize(), Size(12, 30));
    // Compares pointers: the frame has to share the cached texture rather than load a copy of its
    // own.
    EXPECT_EQ(b->texture(), TextureCache::instance().addImage("atlas.png"));
    EXPECT_EQ(cache().spriteFrameByName("c.png"), nullptr);
}

TEST_F(SpriteFrameCacheTest, AHalfResolutionSheetDoublesItsFramesDesignSize) {
    // Scale is the number of design units per pixel: the 20 x 10 pixel frame gets the original
    // size 40 x 20, while its rectangle in the picture stays in pixels.
    m_dir.write("half.plist", sheet(twoFrames(), kAtlas + "<key>scale</key><real>2</real>"));
    ASSERT_TRUE(cache().addSpriteFramesWithFile("half.plist"));
    EXPECT_EQ(cache().spriteFrameByName("a.png")->originalSize(), Size(40, 20));
    EXPECT_EQ(cache().spriteFrameByName("a.png")->pixelRect(), Rect(0, 0, 20, 10));
}

TEST_F(SpriteFrameCacheTest, ASheetIsReadOnceAndALaterSheetReplacesAFrameOfTheSameName) {
    m_dir.write("s.plist", sheet(twoFrames(), kAtlas));
    ASSERT_TRUE(cache().addSpriteFramesWithFile("s.plist"));
    m_dir.write("s.plist", "broken now");   // not read again
    // The file on disk would no longer parse, so success here can only come from the sheet already
    // loaded.
    EXPECT_TRUE(cache().addSpriteFramesWithFile("s.plist"));

    m_dir.write("t.plist", sheet(frameEntry("a.png", integer(1), integer(2), integer(3), integer(4)), kAtlas));
    ASSERT_TRUE(cache().addSpriteFramesWithFile("t.plist"));
    EXPECT_EQ(cache().spriteFrameByName("a.png")->pixelRect(), Rect(1, 2, 3, 4));
    // The later sheet replaces only the name it shares; the rest of the first sheet stays.
    EXPECT_TRUE(cache().spriteFrameByName("b.png"));
}

// Each case breaks one thing in an otherwise complete sheet. The message must give the path to the
// bad value, such as frames.a.png.w, so that someone can find it in a large file.
TEST_F(SpriteFrameCacheTest, ABadSheetLogsOneLineNamingTheFileAndWhatIsWrong) {
    const std::string good = frameEntry("ok.png", integer(0), integer(0), integer(4), integer(4));
    std::string many;
    // The loop runs up to and including kMaxFrames, which makes one frame too many: 10001 against
    // a limit of 10000.
    for (int i = 0; i <= static_cast<int>(SpriteFrameCache::kMaxFrames); ++i)
        many += frameEntry("f" + std::to_string(i), integer(0), integer(0), integer(1), integer(1));
    // what is a fragment of the expected log line; name only labels the case in the test output.
    struct Case {
        const char* name;
        std::string text;
        const char* what;
    };
    // The values sit just past what is accepted. The frame outside the picture starts inside it
    // but ends at 30 + 4 = 34, beyond the width of 32, and the huge width does not fit a 64-bit
    // integer, so it must be refused rather than wrapped.
    const Case cases[] = {
        {"not xml", "<plist><dict>", "not XML"},
        {"no dictionary", "<plist><array/></plist>", "expected <plist><dict>"},
        {"no frames", "<plist><dict><key>metadata</key><dict>" + kAtlas + "</dict></dict></plist>", "frames: missing"},
        {"frames not a dictionary",
         "<plist><dict><key>frames</key><array/><key>metadata</key><dict>" + kAtlas + "</dict></dict></plist>",
         "frames: expected a dictionary"},
        {"no metadata", "<plist><dict><key>frames</key><dict>" + good + "</dict></dict></plist>", "metadata: missing"},
        {"no texture", sheet(good, "<key>scale</key><real>1</real>"), "metadata.texture: missing"},
        {"texture not a string", sheet(good, "<key>texture</key><integer>3</integer>"),
         "metadata.texture: expected a string"},
        {"scale zero", sheet(good, kAtlas + "<key>scale</key><real>0</real>"), "metadata.scale"},
        {"scale text", sheet(good, kAtlas + "<key>scale</key><string>2</string>"), "metadata.scale: expected a number"},
        {"real width", sheet(frameEntry("a.png", integer(0), integer(0), "<real>4.5</real>", integer(4)), kAtlas),
         "frames.a.png.w: expected an integer"},
        {"width not a number", sheet(frameEntry("a.png", integer(0), integer(0), "<integer>4a</integer>", integer(4)),
                                     kAtlas),
         "frames.a.png.w: expected an integer"},
        {"missing height", sheet("<key>a.png</key><dict><key>x</key>" + integer(0) + "<key>y</key>" + integer(0) +
                                     "<key>w</key>" + integer(4) + "</dict>",
                                 kAtlas),
         "frames.a.png.h: missing"},
        {"negative x", sheet(frameEntry("a.png", integer(-1), integer(0), integer(4), integer(4)), kAtlas),
         "frames.a.png.x"},
        {"zero width", sheet(frameEntry("a.png", integer(0), integer(0), integer(0), integer(4)), kAtlas),
         "frames.a.png.w"},
        {"huge width", sheet(frameEntry("a.png", integer(0), integer(0), "<integer>99999999999999999999</integer>",
                                        integer(4)),
                             kAtlas),
         "frames.a.png.w"},
        {"outside the picture", sheet(frameEntry("a.png", integer(30), integer(0), integer(4), integer(4)), kAtlas),
         "outside the picture 'atlas.png' (32 x 40)"},
        {"frame not a dictionary", sheet("<key>a.png</key><string>x</string>", kAtlas),
         "frames.a.png: expected a dictionary"},
        {"key without value", sheet(good + "<key>dangling</key>", kAtlas), "frames.dangling: no value"},
        {"too many frames", sheet(many, kAtlas), "10001 frames, at most 10000"},
        {"picture missing", sheet(good, "<key>texture</key><string>nowhere.png</string>"),
         "its picture 'nowhere.png' does not load: no such file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same file name serves every case. That works only because a sheet that failed is not
        // remembered as loaded, which hasSheet() confirms below.
        m_dir.write("bad.plist", c.text);
        LogLines log;
        EXPECT_FALSE(cache().addSpriteFramesWithFile("bad.plist"));
        EXPECT_FALSE(cache().hasSheet("bad.plist"));
        EXPECT_EQ(log.count({"bad.plist", c.what}), 1) << log.joined();
        // Together with the count above: the one matching line is also the only line, so a fault
        // does not set off further messages.
        EXPECT_EQ(log.lines().size(), 1u) << log.joined();
        // In the case of the dangling key, ok.png is a valid frame in a bad sheet, so this fails
        // if frames are added before the whole sheet has been checked.
        EXPECT_EQ(cache().spriteFrameByName("ok.png"), nullptr);
        EXPECT_EQ(cache().spriteFrameByName("a.png"), nullptr);   // a bad sheet adds none of its frames
    }
}

TEST_F(SpriteFrameCacheTest, AFailedSheetKeepsTheFramesOfEarlierSheets) {
    m_dir.write("s.plist", sheet(twoFrames(), kAtlas));
    ASSERT_TRUE(cache().addSpriteFramesWithFile("s.plist"));
    LogLines log;
    EXPECT_FALSE(cache().addSpriteFramesWithFile("missing.plist"));
    EXPECT_EQ(log.count({"missing.plist", "no such file"}), 1);
    // The failed load must not clear or replace what the cache already held.
    EXPECT_TRUE(cache().spriteFrameByName("a.png"));
}

}  // namespace
}  // namespace engine
