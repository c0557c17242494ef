/*
 * Checks that the shared TextureCache loads a picture once per file, remembers failures without
 * repeating their message, and gives pictures their design size from the density index in
 * textures.json. The tests write small files to a scratch resource folder, ask for them by name,
 * and compare the returned pointers, sizes and log lines. Emptying the cache also forgets the
 * index, so the order of writing files, emptying and asking matters here.
 */
#include "engine/sprites/texture.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/sprites/test_pictures.hpp"

namespace engine {
namespace {

using enginetest::LogLines;
using enginetest::ScratchDir;
using testing::HasSubstr;

// Starts and ends each test with an empty cache, because the cache is one shared instance and the
// tests reuse file names such as a.png.
class TextureCacheTest : public testing::Test {
protected:
    void SetUp() override { cache().removeAll(); }
    void TearDown() override { cache().removeAll(); }
    static TextureCache& cache() { return TextureCache::instance(); }
    // The resource root while the test runs, so relative names resolve inside it.
    ScratchDir m_dir;
};

TEST_F(TextureCacheTest, LoadsEachPictureOncePerFileWhicheverWayItIsNamed) {
    ASSERT_TRUE(enginetest::writeSolidPng(m_dir.file("ui/a.png"), 6, 4, enginetest::kRed));
    Texture* first = cache().addImage("ui/a.png");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->pixelsWide(), 6);
    EXPECT_EQ(first->pixelsHigh(), 4);
    EXPECT_EQ(first->contentSize(), Size(6, 4));
    EXPECT_EQ(first->path(), "ui/a.png");
    EXPECT_EQ(cache().addImage("ui/a.png"), first);
    EXPECT_EQ(cache().addImage(m_dir.path() + "/ui/a.png"), first);
    // Three asks under two names, yet the total is that of one picture: 6 * 4 pixels of 4 bytes,
    // 96 in all.
    EXPECT_EQ(cache().totalPixelBytes(), 6u * 4 * 4);
}

TEST_F(TextureCacheTest, APictureThatDoesNotLoadLogsOneLineUntilItsFileChanges) {
    m_dir.write("garbage.png", "this is not a picture");
    // A PNG header that claims 100000 x 100000 pixels: refused before any decoding.
    std::string huge("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\x01\x86\xa0\0\x01\x86\xa0\x08\x06\0\0\0", 29);
    // The header is built with an explicit length of 29 because it contains zero bytes, which
    // would otherwise end the string early.
    m_dir.write("huge.png", huge + std::string(64, '\0'));
    m_dir.write("empty.png", "");
    struct Case {
        const char* path;
        const char* why;
    };
    const Case cases[] = {{"missing.png", "no such file"},
                          {"garbage.png", "not a picture"},
                          {"huge.png", "too large"},
                          {"empty.png", "empty"}};
    // Each path is asked for twice but may log only once, so the cache has to remember the failure
    // as well.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        LogLines log;
        EXPECT_EQ(cache().addImage(c.path), nullptr);
        EXPECT_EQ(cache().addImage(c.path), nullptr);
        // An ASSERT rather than an EXPECT, since the checks below read lines()[0].
        ASSERT_EQ(log.lines().size(), 1u) << log.joined();
        EXPECT_THAT(log.lines()[0], HasSubstr(c.path));
        EXPECT_THAT(log.lines()[0], HasSubstr(c.why));
    }
    // The picture arrives (a download finished): the next ask loads it.
    ASSERT_TRUE(enginetest::writeSolidPng(m_dir.file("missing.png"), 2, 2, enginetest::kBlue));
    // The remembered failure must give way when the file changes, without anyone emptying the
    // cache.
    EXPECT_TRUE(cache().addImage("missing.png"));
}

TEST_F(TextureCacheTest, RemovingAPictureReadsItsFileAgainNextTime) {
    ASSERT_TRUE(enginetest::writeSolidPng(m_dir.file("p.png"), 2, 2, enginetest::kRed));
    // Held by a Ref so that the old texture survives removeImage and can be compared at the end.
    Ref<Texture> held = cache().addImage("p.png");
    ASSERT_TRUE(enginetest::writeSolidPng(m_dir.file("p.png"), 8, 2, enginetest::kRed));
    EXPECT_EQ(cache().addImage("p.png")->pixelsWide(), 2);   // still the cached one
    // Only this makes the cache look at the rewritten file: a loaded picture is not checked for
    // changes, unlike a failed one.
    cache().removeImage("p.png");
    Texture* again = cache().addImage("p.png");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->pixelsWide(), 8);
    EXPECT_EQ(held->pixelsWide(), 2);   // whoever held the old one still has it
}

TEST_F(TextureCacheTest, TheDensityIndexGivesHalfResolutionPicturesTheirDesignSize) {
    ASSERT_TRUE(enginetest::writeSolidPng(m_dir.file("bg/half.png"), 540, 960, enginetest::kBlue));
    ASSERT_TRUE(enginetest::writeSolidPng(m_dir.file("bg/full.png"), 10, 10, enginetest::kBlue));
    // Written before the first addImage, because the index is read once and then kept.
    m_dir.write("textures.json", R"({"density": {"bg/half.png": 2}})");
    Texture* half = cache().addImage("bg/half.png");
    ASSERT_TRUE(half);
    // The index holds design units per pixel, 2, while density() is the inverse, pixels per design
    // unit: 540 / 0.5 = 1080 and 960 / 0.5 = 1920.
    EXPECT_FLOAT_EQ(half->density(), 0.5f);
    EXPECT_EQ(half->contentSize(), Size(1080, 1920));
    // Found under its absolute path too, so the index entry and the cached texture belong to the
    // file, not to the spelling of its name.
    EXPECT_EQ(cache().addImage(m_dir.path() + "/bg/half.png"), half);
    EXPECT_EQ(cache().addImage("bg/full.png")->contentSize(), Size(10, 10));
}

// A bad index costs a picture only its density, not its loading: the size stays 4 x 4, one design
// unit per pixel.
TEST_F(TextureCacheTest, ABadDensityIndexIsLoggedAndPicturesStayAtFullResolution) {
    ASSERT_TRUE(enginetest::writeSolidPng(m_dir.file("a.png"), 4, 4, enginetest::kBlue));
    ASSERT_TRUE(enginetest::writeSolidPng(m_dir.file("b.png"), 4, 4, enginetest::kBlue));
    struct Case {
        const char* text;
        const char* line;
    };
    // The first two cases fail as a whole file; the others have the right shape but a value that
    // is no usable density, and the message names the entry.
    const Case cases[] = {
        {"{\"density\": ", "not JSON"},
        {"[1, 2]", "expected {\"density\""},
        {R"({"density": {"a.png": "2"}})", "density.a.png"},
        {R"({"density": {"a.png": -1}})", "density.a.png"},
        {R"({"density": {"a.png": 1000}})", "density.a.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Forgets the index of the previous case along with the pictures; otherwise the new text
        // would not be read.
        cache().removeAll();
        m_dir.write("textures.json", c.text);
        LogLines log;
        ASSERT_TRUE(cache().addImage("a.png"));
        EXPECT_EQ(cache().addImage("a.png")->contentSize(), Size(4, 4));
        ASSERT_TRUE(cache().addImage("b.png"));   // the index is read once, not per picture
        EXPECT_EQ(log.count({"textures.json", c.line}), 1) << log.joined();
        // Holds after three asks for two pictures, so neither a repeated ask nor another picture
        // reports the same bad index again.
        EXPECT_EQ(log.lines().size(), 1u) << log.joined();
    }
}

}  // namespace
}  // namespace engine
