/*
 * Feeds scene file text to SceneFileParser::parse and checks either the record it returns or the
 * error text that replaces it. One complete sample document is the base: the first test reads it
 * back field by field, and the fault tests change one spot in a new copy and expect a message that
 * names the JSON path of that spot. Text that is not valid JSON goes in directly as strings and is
 * expected to fail with a position or a limit. The last test probes the limits on nodes, depth,
 * values and bytes, on both sides where that is cheap.
 */
#include "engine/scenefile/scene_file_parser.hpp"

#include <functional>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

using nlohmann::json;
using testing::HasSubstr;

// Builds a new document at each call, so a caller may change its copy freely. The order of the
// children and tracks matters: the tests address them by index, for instance children[5] for the
// TextAtlas, and the expected error paths contain the same numbers. Append new nodes at the end,
// and adjust the node and child counts in the first test.
json goodFile() {
    return json::parse(R"({
      "format": "mewlchime-scene", "version": 1,
      "sheets": ["drop/bell.plist"],
      "root": {"type": "Node", "name": "logo", "children": [
        {"type": "Sprite", "id": "bell", "tag": 1077, "position": [540, 200], "scale": [0.5, 2],
         "rotation": -15, "visible": false, "opacity": 128, "color": [10, 20, 30], "z": 3, "flipX": true,
         "sprite": {"frame": "bell1.png"}},
        {"type": "Button", "tag": 100, "position": [540, 700], "anchor": [0, 1],
         "button": {"normal": "button/start.png", "pressed": "button/start_down.png", "source": "frame",
                    "zoom": 0.2, "enabled": false, "bright": false}},
        {"type": "ListView", "size": [300, 400], "list": {"innerSize": [300, 900], "bounce": false}},
        {"type": "Slider", "slider": {"bar": "b.png", "ball": "ball.png", "percent": 40}},
        {"type": "Layout", "layout": {"backgroundColor": [1, 2, 3], "backgroundOpacity": 9, "clip": true}},
        {"type": "TextAtlas", "textAtlas": {"text": "120", "charMap": "num.png", "itemWidth": 20,
                                            "itemHeight": 30, "startChar": "0"}},
        {"type": "Particles", "scale": 3, "particles": {"file": "snow.plist"}}
      ]},
      "timeline": {"duration": 50, "tracks": [
        {"target": "bell", "property": "rotation",
         "keys": [{"frame": 0, "value": -10}, {"frame": 25, "value": 10, "tween": false}, {"frame": 50, "value": -10}]},
        {"target": "bell", "property": "frame", "keys": [{"frame": 5, "value": "bell2.png"}]},
        {"target": "bell", "property": "color", "keys": [{"frame": 5, "value": [1, 2, 3]}]}
      ]}
    })");
}

// Goes through text, so changed documents take the same route as a real file instead of handing
// the parser a ready-made tree.
SceneParseResult parseJson(const json& doc) { return SceneFileParser::parse(doc.dump()); }

TEST(SceneFileParser, ReadsEveryFieldOfAGoodFile) {
    SceneParseResult r = parseJson(goodFile());
    // This must stop the test on failure, because the next line dereferences the file. The
    // reference f points into r, which has to outlive it.
    ASSERT_TRUE(r.file) << r.error;
    const SceneFileRecord& f = *r.file;
    EXPECT_EQ(f.sheets, std::vector<std::string>{"drop/bell.plist"});
    // The count includes the root: one root and seven children.
    EXPECT_EQ(f.nodeCount, 8);
    EXPECT_EQ(f.root.name, "logo");
    ASSERT_EQ(f.root.children.size(), 7u);

    const NodeRecord& bell = f.root.children[0];
    EXPECT_EQ(bell.kind, NodeKind::Sprite);
    EXPECT_EQ(bell.id, "bell");
    EXPECT_EQ(bell.tag, 1077);
    EXPECT_EQ(bell.position, Vec2(540, 200));
    // A missing anchor stays unset instead of turning into a number, which leaves the default to
    // whoever builds the node. The reader's tests show that it differs by kind: (0, 0) for a Node
    // and (0.5, 0.5) for a Sprite.
    EXPECT_FALSE(bell.anchor.has_value());
    EXPECT_FLOAT_EQ(bell.scaleX, 0.5f);
    EXPECT_FLOAT_EQ(bell.scaleY, 2);
    EXPECT_FLOAT_EQ(bell.rotation, -15);
    EXPECT_FALSE(bell.visible);
    EXPECT_EQ(bell.opacity, 128);
    EXPECT_EQ(bell.color, (Color3B{10, 20, 30}));
    EXPECT_EQ(bell.z, 3);
    EXPECT_TRUE(bell.flipX);
    EXPECT_EQ(bell.sprite.frame, "bell1.png");

    const ButtonSettings& b = f.root.children[1].button;
    EXPECT_EQ(f.root.children[1].anchor, Vec2(0, 1));
    EXPECT_EQ(b.normal, "button/start.png");
    EXPECT_EQ(b.pressed, "button/start_down.png");
    EXPECT_EQ(b.source, PictureSource::Frame);
    EXPECT_FLOAT_EQ(b.zoom, 0.2f);
    EXPECT_FALSE(b.enabled);
    EXPECT_FALSE(b.bright);

    const NodeRecord& list = f.root.children[2];
    EXPECT_EQ(list.size, Size(300, 400));
    EXPECT_EQ(list.list.innerSize, Size(300, 900));
    EXPECT_FALSE(list.list.bounce);
    EXPECT_EQ(f.root.children[3].slider.percent, 40);
    EXPECT_EQ(f.root.children[4].layout.backgroundColor, (Color3B{1, 2, 3}));
    EXPECT_EQ(f.root.children[4].layout.backgroundOpacity, 9);
    EXPECT_TRUE(f.root.children[4].layout.clip);
    const TextAtlasSettings& atlas = f.root.children[5].textAtlas;
    EXPECT_EQ(atlas.text, "120");
    EXPECT_EQ(atlas.itemWidth, 20);
    EXPECT_EQ(atlas.startChar, '0');
    EXPECT_EQ(f.root.children[6].particles.file, "snow.plist");
    // A single number for the scale applies to both axes, whereas the bell's pair [0.5, 2] sets
    // them separately.
    EXPECT_FLOAT_EQ(f.root.children[6].scaleY, 3);

    ASSERT_TRUE(f.timeline);
    EXPECT_EQ(f.timeline->duration, 50);
    ASSERT_EQ(f.timeline->tracks.size(), 3u);
    const TimelineTrack& rot = f.timeline->tracks[0];
    EXPECT_EQ(rot.property, TrackProperty::Rotation);
    ASSERT_EQ(rot.keys.size(), 3u);
    EXPECT_EQ(rot.keys[1].frame, 25);
    EXPECT_FLOAT_EQ(rot.keys[1].numbers[0], 10);
    EXPECT_FALSE(rot.keys[1].tween);
    // The last key does not mention tween, so this is the default; the key before it switches it
    // off explicitly.
    EXPECT_TRUE(rot.keys[2].tween);
    EXPECT_EQ(f.timeline->tracks[1].keys[0].frameName, "bell2.png");
    // Picture names have no values in between, so a frame track is stepped even though its key
    // does not say "tween": false.
    EXPECT_TRUE(f.timeline->tracks[1].isStepped());
}

// The smallest accepted document: format, version and a root with a type. An explicit null
// timeline counts as no timeline, which the limits test below relies on as well.
TEST(SceneFileParser, DefaultsAndOptionalParts) {
    SceneParseResult r = SceneFileParser::parse(
        R"({"format": "mewlchime-scene", "version": 1, "root": {"type": "Node"}, "timeline": null})");
    ASSERT_TRUE(r.file) << r.error;
    EXPECT_TRUE(r.file->sheets.empty());
    EXPECT_FALSE(r.file->timeline);
    const NodeRecord& n = r.file->root;
    EXPECT_EQ(n.tag, -1);
    EXPECT_TRUE(n.visible);
    EXPECT_EQ(n.opacity, 255);
    EXPECT_EQ(n.color, Color3B{});
    EXPECT_FALSE(n.size);
    EXPECT_TRUE(n.children.empty());
}

// Returns a chain of single children that is `levels` nodes deep, counting the outermost. The loop
// starts at 1 because the innermost node already exists, so nested(3) wraps twice. Each round
// copies the chain so far into a new parent, and json::array makes the children an array whatever
// the braces would deduce.
json nested(int levels) {
    json node = {{"type", "Node"}};
    for (int i = 1; i < levels; ++i) node = {{"type", "Node"}, {"children", json::array({node})}};
    return node;
}

TEST(SceneFileParser, NamesThePlaceOfEachFault) {
    // `change` damages one spot of a good document, and `error` only has to occur somewhere in the
    // message, so wording around it may vary.
    struct Case {
        const char* name;
        std::function<void(json&)> change;
        const char* error;
    };
    // Several cases sit right at a border. 4294967296 is 2^32, which a 32-bit tag would wrap to 0,
    // so it must be refused instead. Setting the third key to frame 25 repeats the second key's
    // frame, which shows that frames must strictly increase. nested(65) is one level over the
    // limit. It also drops the node "bell" that the tracks target, so the depth error has to be
    // reported ahead of the unknown target.
    const Case cases[] = {
        {"not an object", [](json& d) { d = json::array(); }, "expected a JSON object"},
        {"wrong format", [](json& d) { d["format"] = "other"; }, "format: expected \"mewlchime-scene\""},
        {"no version", [](json& d) { d.erase("version"); }, "version: missing"},
        {"new version", [](json& d) { d["version"] = 2; }, "version: unsupported version 2"},
        {"no root", [](json& d) { d.erase("root"); }, "root: missing"},
        {"root not object", [](json& d) { d["root"] = 5; }, "root: expected an object"},
        {"no type", [](json& d) { d["root"].erase("type"); }, "root.type: missing"},
        {"unknown type", [](json& d) { d["root"]["children"][2]["type"] = "Teapot"; },
         "root.children[2].type: unknown node type 'Teapot'"},
        {"tag not integer", [](json& d) { d["root"]["children"][2]["tag"] = "7"; }, "root.children[2].tag: expected an integer"},
        {"tag with fraction", [](json& d) { d["root"]["children"][0]["tag"] = 1.5; }, "root.children[0].tag: expected an integer"},
        {"tag too big", [](json& d) { d["root"]["tag"] = 4294967296LL; }, "root.tag: out of range"},
        {"opacity out of range", [](json& d) { d["root"]["opacity"] = 300; }, "root.opacity: out of range 0..255"},
        {"position of three", [](json& d) { d["root"]["position"] = {1, 2, 3}; }, "root.position: expected an array of two numbers"},
        {"position far away", [](json& d) { d["root"]["position"] = {1, 1e9}; }, "root.position[1]: out of range"},
        {"negative size", [](json& d) { d["root"]["size"] = {-1, 2}; }, "root.size[0]: out of range 0..100000"},
        {"colour of two", [](json& d) { d["root"]["color"] = {1, 2}; }, "root.color: expected [r, g, b]"},
        {"visible as number", [](json& d) { d["root"]["visible"] = 1; }, "root.visible: expected true or false"},
        {"children not array", [](json& d) { d["root"]["children"] = json::object(); }, "root.children: expected an array"},
        {"child not object", [](json& d) { d["root"]["children"][1] = "x"; }, "root.children[1]: expected an object"},
        {"id used twice", [](json& d) { d["root"]["children"][1]["id"] = "bell"; }, "root.children[1].id: id 'bell' is used twice"},
        {"sprite with both", [](json& d) { d["root"]["children"][0]["sprite"]["file"] = "a.png"; },
         "root.children[0].sprite: give a frame or a file, not both"},
        {"bad source", [](json& d) { d["root"]["children"][1]["button"]["source"] = "disk"; },
         "root.children[1].button.source: expected \"file\" or \"frame\""},
        {"atlas without map", [](json& d) { d["root"]["children"][5]["textAtlas"].erase("charMap"); },
         "root.children[5].textAtlas.charMap: missing"},
        {"atlas item width 0", [](json& d) { d["root"]["children"][5]["textAtlas"]["itemWidth"] = 0; },
         "root.children[5].textAtlas.itemWidth: out of range 1..100000"},
        {"atlas start of two", [](json& d) { d["root"]["children"][5]["textAtlas"]["startChar"] = "01"; },
         "root.children[5].textAtlas.startChar: expected one character"},
        {"particles without file", [](json& d) { d["root"]["children"][6]["particles"] = json::object(); },
         "root.children[6].particles.file: missing"},
        {"slider percent", [](json& d) { d["root"]["children"][3]["slider"]["percent"] = 101; },
         "root.children[3].slider.percent: out of range 0..100"},
        {"sheet not string", [](json& d) { d["sheets"][0] = 3; }, "sheets[0]: expected a string"},
        {"too deep", [](json& d) { d["root"] = nested(65); }, "nesting deeper than 64 levels"},
        {"much too deep", [](json& d) { d["root"] = nested(300); }, "nesting deeper than 64 levels"},
        {"timeline not object", [](json& d) { d["timeline"] = 3; }, "timeline: expected an object"},
        {"no duration", [](json& d) { d["timeline"].erase("duration"); }, "timeline.duration: missing"},
        {"duration too long", [](json& d) { d["timeline"]["duration"] = 100001; }, "timeline.duration: out of range 0..100000"},
        {"unknown target", [](json& d) { d["timeline"]["tracks"][0]["target"] = "bel"; },
         "timeline.tracks[0].target: no node has the id 'bel'"},
        {"unknown property", [](json& d) { d["timeline"]["tracks"][0]["property"] = "skew"; },
         "timeline.tracks[0].property: unknown property 'skew'"},
        {"keys out of order", [](json& d) { d["timeline"]["tracks"][0]["keys"][2]["frame"] = 25; },
         "timeline.tracks[0].keys[2].frame: frame 25 does not come after frame 25"},
        {"no keys", [](json& d) { d["timeline"]["tracks"][0]["keys"] = json::array(); },
         "timeline.tracks[0].keys: expected at least one key"},
        {"key value of wrong type", [](json& d) { d["timeline"]["tracks"][0]["keys"][0]["value"] = "x"; },
         "timeline.tracks[0].keys[0].value: expected a number"},
        {"frame name empty", [](json& d) { d["timeline"]["tracks"][1]["keys"][0]["value"] = ""; },
         "timeline.tracks[1].keys[0].value: expected a frame name"},
        {"negative frame", [](json& d) { d["timeline"]["tracks"][0]["keys"][0]["frame"] = -1; },
         "timeline.tracks[0].keys[0].frame: out of range 0..100000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new copy for each case keeps one case's damage out of the next one.
        json doc = goodFile();
        c.change(doc);
        SceneParseResult r = parseJson(doc);
        // A fault yields no file at all, not a partly filled record.
        EXPECT_FALSE(r.file);
        EXPECT_THAT(r.error, HasSubstr(c.error));
    }
}

// These inputs cannot be made by changing a json value, because dump() would always write
// well-formed text.
TEST(SceneFileParser, RefusesBrokenText) {
    struct Case {
        const char* name;
        std::string text;
        const char* error;
    };
    const Case cases[] = {
        {"empty", "", "line 1, column 1"},
        {"truncated", R"({"format": "mewlchime-scene", "version": 1)", "unexpected end of input"},
        {"second line", "{\n  \"format\": }", "line 2, column 13"},
        {"deep arrays", std::string(100000, '['), "nesting deeper than 64 levels"},
        {"huge number", R"({"format": "mewlchime-scene", "version": 1, "root": {"type": "Node", "rotation": 1e999}})",
         "number overflow"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneParseResult r = SceneFileParser::parse(c.text);
        EXPECT_FALSE(r.file);
        EXPECT_THAT(r.error, HasSubstr(c.error));
    }
}

TEST(SceneFileParser, KeepsToItsCounts) {
    json doc = goodFile();
    json many = json::array();
    // kMaxNodes children make 10001 nodes with the root, and the one that exceeds the limit is the
    // last, index 9999.
    for (int i = 0; i < SceneFileLimits::kMaxNodes; ++i) many.push_back({{"type", "Node"}});
    doc["root"]["children"] = many;   // with the root, one node too many
    SceneParseResult r = parseJson(doc);
    EXPECT_FALSE(r.file);
    EXPECT_THAT(r.error, HasSubstr("root.children[9999]: more than 10000 nodes"));

    // One child fewer gives 9999 + 1 = 10000 nodes, exactly the limit, which must still load.
    doc["root"]["children"].erase(doc["root"]["children"].begin());
    // The sample's tracks target "bell", which went away with the old children. Left in place, the
    // timeline would fail the parse for a reason unrelated to the count.
    doc["timeline"] = nullptr;
    EXPECT_TRUE(parseJson(doc).file);
    // 64 levels are the deepest accepted chain, the counterpart of the 65 refused above.
    doc["root"] = nested(SceneFileLimits::kMaxDepth);
    EXPECT_TRUE(parseJson(doc).file);

    // The loop runs one time more than the limit, and the closing "0]" adds another number, so the
    // array holds the limit plus two. The value limit applies to the raw JSON, before its meaning
    // is looked at: an array would otherwise be refused for not being an object.
    std::string wide = "[";
    for (std::size_t i = 0; i <= SceneFileLimits::kMaxJsonValues; ++i) wide += "0,";
    EXPECT_THAT(SceneFileParser::parse(wide + "0]").error, HasSubstr("more than 1000000 values"));
    // Blank text would be a syntax error by itself, so getting the size message shows that the
    // length is checked before parsing.
    EXPECT_THAT(SceneFileParser::parse(std::string(SceneFileLimits::kMaxFileBytes + 1, ' ')).error,
                HasSubstr("larger than 8 MiB"));
}

}  // namespace
}  // namespace engine
