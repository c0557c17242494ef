/*
 * Builds live node trees and timelines from scene files through SceneReader and compares them with
 * what the files say. The tests write their files first and then load them by path, looking nodes
 * up by tag. The reader keeps parsed records and the last error in shared state, so the fixture
 * purges the caches before each test, and a test that rewrites a file has to purge again to see
 * the change. Failures are checked through both lastError and captured log lines. One test also
 * runs a loaded timeline on its tree.
 */
#include "engine/scenefile/scene_reader.hpp"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "../ui/stage_fixture.hpp"
#include "engine/base/log.hpp"
#include "engine/particles/particle_system.hpp"
#include "engine/sprites/sprite.hpp"
#include "engine/sprites/sprite_frame_cache.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/list_view.hpp"
#include "engine/ui/page_view.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text_atlas.hpp"

namespace engine {
namespace {

using testing::HasSubstr;
using testing_support::StageFixture;

// The tags are what the checks below use to find the nodes, and the nodes inside the list and the
// pages extend their parent's tag, such as 140 under 14. The character map and the particle file
// do not exist, so the tree also has to be built around missing assets.
const char* kEveryKind = R"({
  "format": "mewlchime-scene", "version": 1,
  "root": {"type": "Node", "name": "root", "tag": 5, "children": [
    {"type": "Sprite", "id": "s", "tag": 10, "position": [1, 2], "z": 2, "opacity": 100, "color": [1, 2, 3],
     "flipX": true, "rotation": 30, "scale": [2, 3]},
    {"type": "Node", "tag": 11, "z": -1, "visible": false},
    {"type": "Button", "tag": 12, "button": {"zoom": 0.3, "enabled": false, "bright": false}},
    {"type": "Layout", "tag": 13, "size": [10, 20], "layout": {"backgroundColor": [9, 8, 7], "clip": true}},
    {"type": "ListView", "tag": 14, "size": [200, 300], "children": [
      {"type": "Node", "tag": 140, "size": [200, 500], "position": [0, 100]},
      {"type": "Node", "tag": 141, "size": [50, 50]}
    ]},
    {"type": "PageView", "tag": 15, "size": [500, 400], "children": [
      {"type": "Layout", "tag": 150}, {"type": "Layout", "tag": 151}, {"type": "Sprite", "tag": 152}
    ]},
    {"type": "Slider", "tag": 16, "slider": {"percent": 30}},
    {"type": "TextAtlas", "tag": 17, "textAtlas": {"text": "123", "charMap": "no/map.png", "itemWidth": 20,
                                                   "itemHeight": 30, "startChar": "0"}},
    {"type": "ScrollView", "tag": 19, "size": [100, 100], "list": {"innerSize": [100, 250], "bounce": false}},
    {"type": "Particles", "tag": 18, "particles": {"file": "no/such.plist"}}
  ]}
})";

// Parsed records would otherwise outlive a test. The base set-up runs first, and then both caches
// are emptied so that each test reads its own files.
class SceneReaderTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        SceneReader::purgeCache();
        ParticleSystem::purgeCache();
    }
};

// Gives null both when the tag is missing and when the node is of another kind, so a single
// ASSERT_TRUE on the result checks presence and type together. Subclasses of T pass too.
template <class T>
T* child(Node& root, int tag) {
    return dynamic_cast<T*>(root.getChildByTag(tag));
}

// Walks the tree depth first, parent before children, and names type and tag on failure, since a
// bare false would not tell which node broke the rule.
void expectCascadingEverywhere(const Node& node) {
    EXPECT_TRUE(node.isCascadeOpacityEnabled()) << node.typeName() << " tag " << node.tag();
    for (const Ref<Node>& c : node.children()) expectCascadingEverywhere(*c);
}

TEST_F(SceneReaderTest, BuildsTheTreeTheFileDescribes) {
    // The missing assets may be logged while the tree is built; this handler ignores whatever it
    // receives until the test ends.
    log::Capture quiet([](log::Level, std::string_view, std::string_view) {});
    Ref<Node> root = SceneReader::createNode(writeFile("every.csb", kEveryKind));
    ASSERT_TRUE(root) << SceneReader::lastError();
    EXPECT_EQ(SceneReader::lastError(), "");
    EXPECT_EQ(root->name(), "root");
    EXPECT_EQ(root->tag(), 5);
    EXPECT_EQ(root->anchorPoint(), Vec2(0, 0));
    expectCascadingEverywhere(*root);

    auto* sprite = child<Sprite>(*root, 10);
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->timelineId(), "s");
    EXPECT_EQ(sprite->position(), Vec2(1, 2));
    // The file gives no anchor here or on the root, so these are the defaults by kind: the centre
    // for a Sprite, the corner for a Node.
    EXPECT_EQ(sprite->anchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(sprite->localZOrder(), 2);
    EXPECT_EQ(sprite->opacity(), 100);
    EXPECT_EQ(sprite->color(), (Color3B{1, 2, 3}));
    EXPECT_TRUE(sprite->isFlippedX());
    EXPECT_FLOAT_EQ(sprite->rotation(), 30);
    EXPECT_FLOAT_EQ(sprite->scaleY(), 3);
    EXPECT_EQ(root->children().front()->tag(), 11);   // z -1 sorts first
    EXPECT_FALSE(root->getChildByTag(11)->isVisible());

    auto* button = child<Button>(*root, 12);
    ASSERT_TRUE(button);
    EXPECT_FLOAT_EQ(button->zoomScale(), 0.3f);
    EXPECT_FALSE(button->isEnabled());
    EXPECT_FALSE(button->isBright());

    auto* layout = child<Layout>(*root, 13);
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->contentSize(), Size(10, 20));
    EXPECT_EQ(layout->backgroundColor(), (Color3B{9, 8, 7}));
    EXPECT_TRUE(layout->isClippingEnabled());

    auto* list = child<ListView>(*root, 14);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->innerContainer()->childrenCount(), 2u);
    // The first child starts at y = 100 and is 500 high, so the extent is 600, twice the height of
    // the list itself.
    EXPECT_EQ(list->innerContainerSize(), Size(200, 600));   // the children's extent
    // With the top edges aligned, the container sits at 300 - 600 = -300.
    EXPECT_FLOAT_EQ(list->innerContainer()->positionY(), -300);   // shows the top
    EXPECT_TRUE(list->isBounceEnabled());

    auto* scroll = child<ScrollView>(*root, 19);
    ASSERT_TRUE(scroll);
    // The cast above would also accept a class derived from ScrollView, so the type name pins the
    // exact one.
    EXPECT_EQ(scroll->typeName(), "ScrollView");
    EXPECT_EQ(scroll->innerContainerSize(), Size(100, 250));
    EXPECT_FALSE(scroll->isBounceEnabled());

    auto* pages = child<PageView>(*root, 15);
    ASSERT_TRUE(pages);
    // Only the two Layouts become pages. The Sprite is kept as an ordinary child of the view, as
    // the last check of this group shows.
    ASSERT_EQ(pages->pageCount(), 2u);
    EXPECT_EQ(pages->page(1)->tag(), 151);
    // The pages have no size in the file and take that of the view, so page 1 starts one view
    // width along, at x = 500.
    EXPECT_EQ(pages->page(1)->contentSize(), Size(500, 400));
    EXPECT_FLOAT_EQ(pages->page(1)->positionX(), 500);
    EXPECT_TRUE(dynamic_cast<Sprite*>(pages->getChildByTag(152)));

    auto* slider = child<Slider>(*root, 16);
    ASSERT_TRUE(slider);
    EXPECT_EQ(slider->percent(), 30);

    auto* atlas = child<TextAtlas>(*root, 17);
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->string(), "123");
    // Three characters of 20 by 30 give 60 by 30, computed from the item size even though the
    // picture is missing.
    EXPECT_EQ(atlas->contentSize(), Size(60, 30));

    auto* particles = child<ParticleSystem>(*root, 18);
    ASSERT_TRUE(particles);   // its file is missing: an idle system holds its place
    EXPECT_FALSE(particles->isActive());
}

// What is shared between calls is the parsed record, never the nodes: moving a child of the first
// tree leaves the second alone. Writing the same name again replaces the file on disk, but the old
// record is served until purgeCache.
TEST_F(SceneReaderTest, EachCallBuildsAFreshTreeFromTheFileReadOnce) {
    const std::string path = writeFile("once.csb", R"({"format": "mewlchime-scene", "version": 1,
        "root": {"type": "Node", "tag": 1, "children": [{"type": "Node", "tag": 2}]}})");
    Ref<Node> first = SceneReader::createNode(path);
    Ref<Node> second = SceneReader::createNode(path);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first.get(), second.get());
    first->getChildByTag(2)->setPositionX(50);
    EXPECT_FLOAT_EQ(second->getChildByTag(2)->positionX(), 0);

    writeFile("once.csb", R"({"format": "mewlchime-scene", "version": 1, "root": {"type": "Node", "tag": 7}})");
    EXPECT_EQ(SceneReader::createNode(path)->tag(), 1);   // the record is cached
    SceneReader::purgeCache();
    EXPECT_EQ(SceneReader::createNode(path)->tag(), 7);
}

// Three different calls on the same broken file must leave one log line, so the later ones must
// fail without reporting the fault again. The message has the form path, colon, place, and the log
// line puts the tag in front of it.
TEST_F(SceneReaderTest, ABrokenFileGivesNullAndOneLogLineNamingFileAndPlace) {
    struct Case {
        const char* file;
        std::string text;
        const char* place;
    };
    // The first text is 11 characters long, so its end is reported at column 12. In the last one
    // the track has an unknown target and an empty key list, and the target is the fault that gets
    // reported.
    const Case cases[] = {
        {"syntax.csb", "{\"format\": ", "line 1, column 12: syntax error"},
        {"type.csb", R"({"format": "mewlchime-scene", "version": 1, "root": {"type": "Node", "children": [
             {"type": "Node"}, {"type": "Node"}, {"type": "Node", "tag": "x"}]}})",
         "root.children[2].tag: expected an integer"},
        {"format.csb", R"({"format": "other", "version": 1, "root": {"type": "Node"}})", "format: expected"},
        {"track.csb", R"({"format": "mewlchime-scene", "version": 1, "root": {"type": "Node", "id": "a"},
             "timeline": {"duration": 5, "tracks": [{"target": "b", "property": "position", "keys": []}]}})",
         "timeline.tracks[0].target: no node has the id 'b'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = writeFile(c.file, c.text);
        std::vector<std::string> lines;
        // The capture is local to the loop body, so each file starts with an empty list and its
        // own handler.
        log::Capture capture([&](log::Level, std::string_view tag, std::string_view message) {
            lines.push_back(std::string(tag) + ": " + std::string(message));
        });
        EXPECT_FALSE(SceneReader::createNode(path));
        // rfind with position 0 can only match at the very start, which makes this a starts-with
        // check.
        EXPECT_EQ(SceneReader::lastError().rfind(path + ": ", 0), 0u);   // names the file first
        EXPECT_THAT(SceneReader::lastError(), HasSubstr(c.place));
        EXPECT_FALSE(SceneReader::createTimeline(path));
        EXPECT_FALSE(SceneReader::loadFile(path));
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0], "scene-file: " + SceneReader::lastError());
    }
    std::vector<std::string> lines;
    log::Capture capture([&](log::Level, std::string_view, std::string_view m) { lines.emplace_back(m); });
    // A path that cannot be found is reported the same way as a file that cannot be parsed, with
    // one log line.
    EXPECT_FALSE(SceneReader::createNode("no/such/file.csb"));
    EXPECT_THAT(SceneReader::lastError(), HasSubstr("no/such/file.csb: not found"));
    EXPECT_EQ(lines.size(), 1u);
    const std::string good = writeFile("good.csb", R"({"format": "mewlchime-scene", "version": 1, "root": {"type": "Node"}})");
    EXPECT_TRUE(SceneReader::createNode(good));
    // A successful load clears the error left by the missing file, so lastError describes the
    // latest call and not an old failure.
    EXPECT_EQ(SceneReader::lastError(), "");
}

TEST_F(SceneReaderTest, AddsItsSheetsToTheFrameCacheBeforeBuilding) {
    // With the cache emptied, the frames found below can only come from the sheet that the scene
    // file lists.
    SpriteFrameCache::instance().removeAll();
    // The sheet has to be written first, because its path is pasted into the scene text.
    const std::string sheet = writeSheet("kitty.plist", {"kittyAction01_01.png", "kittyAction01_02.png"}, 32);
    const std::string path = writeFile("kitty.csb", R"({"format": "mewlchime-scene", "version": 1, "sheets": [")" + sheet +
                                                        R"("], "root": {"type": "Node", "children": [
          {"type": "Sprite", "id": "cat", "tag": 1, "sprite": {"frame": "kittyAction01_01.png"}},
          {"type": "Button", "tag": 2, "button": {"normal": "kittyAction01_02.png", "source": "frame"}}]},
        "timeline": {"duration": 10, "tracks": [{"target": "cat", "property": "frame",
          "keys": [{"frame": 0, "value": "kittyAction01_01.png"}, {"frame": 5, "value": "kittyAction01_02.png"}]}]}})");
    Ref<Node> root = SceneReader::createNode(path);
    ASSERT_TRUE(root) << SceneReader::lastError();
    EXPECT_TRUE(SpriteFrameCache::instance().spriteFrameByName("kittyAction01_01.png"));
    auto* cat = child<Sprite>(*root, 1);
    ASSERT_TRUE(cat);
    EXPECT_EQ(cat->frameName(), "kittyAction01_01.png");
    // The node has no size in the file; it takes the 32 by 32 of its frame, which requires the
    // sheet to be in the cache before the sprite is built.
    EXPECT_EQ(cat->contentSize(), Size(32, 32));
    auto* button = child<Button>(*root, 2);
    ASSERT_TRUE(button);
    EXPECT_EQ(button->normalPictureName(), "kittyAction01_02.png");
    EXPECT_EQ(button->contentSize(), Size(32, 32));

    // The timeline comes from a separate call and knows its nodes only by id, so it has to run on
    // the root of a tree built from the same file to find "cat".
    Ref<Timeline> timeline = SceneReader::createTimeline(path);
    scene().addChild(root);
    timeline->gotoFrameAndPlay(0, 10, true);
    root->runAction(timeline);
    // Five steps reach the key at frame 5 and its second picture. Six more make 11, past the end
    // at 10, so the loop has started again and is still before that key.
    step(5);
    EXPECT_EQ(cat->frameName(), "kittyAction01_02.png");
    step(6);
    EXPECT_EQ(cat->frameName(), "kittyAction01_01.png");   // round two
}

// A missing sheet or frame does not fail the load, unlike a fault in the scene file itself.
TEST_F(SceneReaderTest, AFileWithABrokenSheetStillLoadsAndTheSheetLogsOnce) {
    const std::string path = writeFile("sheetless.csb", R"({"format": "mewlchime-scene", "version": 1,
        "sheets": ["no/such/sheet.plist"], "root": {"type": "Sprite", "sprite": {"frame": "gone.png"}}})");
    std::vector<std::string> lines;
    log::Capture capture([&](log::Level, std::string_view tag, std::string_view m) {
        lines.push_back(std::string(tag) + ": " + std::string(m));
    });
    EXPECT_TRUE(SceneReader::createNode(path));
    const std::size_t first = lines.size();   // the sheet, then the frame the sprite lacks
    EXPECT_GE(first, 1u);
    EXPECT_TRUE(SceneReader::createNode(path));
    ASSERT_GE(lines.size(), first);
    // The second load may complain about the missing frame again, so the number of new lines is
    // left open; only the sheet must not be mentioned a second time.
    for (std::size_t i = first; i < lines.size(); ++i) EXPECT_EQ(lines[i].find("no/such/sheet.plist"), std::string::npos);
}

}  // namespace
}  // namespace engine
