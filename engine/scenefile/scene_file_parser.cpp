/*
 * Turns scene-file text into a SceneFileRecord in stages, each relying on the one before. The
 * text's size is checked, then checkShape() scans it for nesting and value count, and only then is
 * the JSON built. The header is read next, then the sheets, the node tree and the timeline, which
 * needs the ids gathered from the finished tree. The node readers write into records that already
 * hold defaults, so an optional member left out keeps its default. A broken rule throws JsonFault
 * from any depth, and SceneFileParser::parse() catches it and answers with its message and no
 * record.
 */
#include "engine/scenefile/scene_file_parser.hpp"

#include <climits>
#include <set>

#include "engine/base/log.hpp"
#include "engine/scenefile/json_cursor.hpp"
#include "engine/scenefile/timeline_parser.hpp"

namespace engine {
namespace {

using Limits = SceneFileLimits;
constexpr double kMaxCoord = Limits::kMaxCoordinate;
// JSON levels per node level: the node's object and its children array.
constexpr int kMaxJsonDepth = 2 * Limits::kMaxDepth + 4;

struct KindName {
    const char* name;
    NodeKind kind;
};
// Names are matched exactly, case included; a kind without a row here cannot be named by a file.
constexpr KindName kKinds[] = {
    {"Node", NodeKind::Node},         {"Sprite", NodeKind::Sprite},         {"Button", NodeKind::Button},
    {"PageView", NodeKind::PageView}, {"ListView", NodeKind::ListView},     {"ScrollView", NodeKind::ScrollView},
    {"Slider", NodeKind::Slider},     {"Layout", NodeKind::Layout},         {"TextAtlas", NodeKind::TextAtlas},
    {"Particles", NodeKind::Particles},
};

NodeKind kindOf(const JsonCursor& at) {
    std::string name = at.string();
    for (const KindName& k : kKinds)
        if (name == k.name) return k.kind;
    at.fail("unknown node type '" + name + "'");
}

PictureSource sourceOf(const JsonCursor& at) {
    std::string name = at.string();
    if (name == "file") return PictureSource::File;
    if (name == "frame") return PictureSource::Frame;
    at.fail("expected \"file\" or \"frame\"");
}

// Leaves out alone when the member is absent. A null member is not absent: it fails as "expected a
// string".
void readString(const JsonCursor& at, const char* key, std::string& out) {
    if (auto v = at.optionalMember(key)) out = v->string();
}

void readBool(const JsonCursor& at, const char* key, bool& out) {
    if (auto v = at.optionalMember(key)) out = v->boolean();
}

// One parser serves one file: the node count and the id set run across the whole tree, so ids() is
// complete only after parse() has returned for the root.
class NodeParser {
public:
    int nodeCount() const { return m_nodes; }
    const std::set<std::string>& ids() const { return m_ids; }

    void parse(const JsonCursor& at, NodeRecord& out, int level) {
        at.expectObject();
        if (level > Limits::kMaxDepth) at.fail(formatText("nesting deeper than %d levels", Limits::kMaxDepth));
        // Counted on entry, parent before children: node 10000 passes and node 10001 fails,
        // wherever it sits in the tree.
        if (++m_nodes > Limits::kMaxNodes) at.fail(formatText("more than %d nodes", Limits::kMaxNodes));
        out.kind = kindOf(at.member("type"));
        readCommon(at, out);
        readSettings(at, out);
        if (auto children = at.optionalMember("children")) {
            // The size is capped before resize() makes the records; m_nodes still bounds the sum
            // over several arrays. The vector keeps its size from here on, so the references
            // handed to the recursion stay valid.
            std::size_t n = children->arraySize(std::size_t(Limits::kMaxNodes));
            out.children.resize(n);
            for (std::size_t i = 0; i < n; ++i) parse(children->item(i), out.children[i], level + 1);
        }
    }

private:
    void readCommon(const JsonCursor& at, NodeRecord& out) {
        if (auto v = at.optionalMember("id")) {
            out.id = v->string();
            // insert().second is false for an id already seen, so the fault names the later of the
            // two nodes. Empty ids are not registered and may repeat.
            if (!out.id.empty() && !m_ids.insert(out.id).second) v->fail("id '" + out.id + "' is used twice");
        }
        if (auto v = at.optionalMember("tag")) out.tag = v->integer(INT_MIN, INT_MAX);
        readString(at, "name", out.name);
        if (auto v = at.optionalMember("position")) out.position = v->pair(-kMaxCoord, kMaxCoord);
        if (auto v = at.optionalMember("anchor")) out.anchor = v->pair(-kMaxCoord, kMaxCoord);
        if (auto v = at.optionalMember("size")) {
            Vec2 s = v->pair(0, kMaxCoord);
            out.size = Size(s.x, s.y);
        }
        if (auto v = at.optionalMember("scale")) {
            // One number scales both axes: 2 gives 2 and 2, while [2, 0.5] gives each its own.
            // Anything else falls to pair(), which reports the wrong type.
            if (v->value().is_number()) {
                out.scaleX = out.scaleY = v->number(-kMaxCoord, kMaxCoord);
            } else {
                Vec2 s = v->pair(-kMaxCoord, kMaxCoord);
                out.scaleX = s.x;
                out.scaleY = s.y;
            }
        }
        if (auto v = at.optionalMember("rotation")) out.rotation = v->number(-kMaxCoord, kMaxCoord);
        readBool(at, "visible", out.visible);
        if (auto v = at.optionalMember("opacity")) out.opacity = static_cast<std::uint8_t>(v->integer(0, 255));
        if (auto v = at.optionalMember("color")) out.color = v->color();
        if (auto v = at.optionalMember("z")) out.z = v->integer(INT_MIN, INT_MAX);
        readBool(at, "flipX", out.flipX);
        readBool(at, "flipY", out.flipY);
    }

    // Needs out.kind to be set. Only the block of that kind is looked at, so a "button" block on a
    // sprite is ignored. textAtlas and particles must be there; the other blocks may be left out.
    void readSettings(const JsonCursor& at, NodeRecord& out) {
        switch (out.kind) {
            case NodeKind::Sprite: readSprite(at, out.sprite); break;
            case NodeKind::Button: readButton(at, out.button); break;
            case NodeKind::PageView:
                if (auto v = at.optionalMember("pageView")) v->expectObject();
                break;
            case NodeKind::ListView:
            case NodeKind::ScrollView: readList(at, out.list); break;
            case NodeKind::Slider: readSlider(at, out.slider); break;
            case NodeKind::Layout: readLayout(at, out.layout); break;
            case NodeKind::TextAtlas: readTextAtlas(at.member("textAtlas"), out.textAtlas); break;
            // Each cursor points at the one before; these temporaries last to the end of the
            // statement, long enough for string() to spell a path.
            case NodeKind::Particles: out.particles.file = at.member("particles").member("file").string(); break;
            case NodeKind::Node: break;
        }
    }

    static void readSprite(const JsonCursor& node, SpriteSettings& out) {
        auto at = node.optionalMember("sprite");
        if (!at) return;
        readString(*at, "frame", out.frame);
        readString(*at, "file", out.file);
        // makeSprite() would take the frame and drop the file unnoticed, so both together are
        // refused. An empty string counts as not given.
        if (!out.frame.empty() && !out.file.empty()) at->fail("give a frame or a file, not both");
    }

    static void readButton(const JsonCursor& node, ButtonSettings& out) {
        auto at = node.optionalMember("button");
        if (!at) return;
        readString(*at, "normal", out.normal);
        readString(*at, "pressed", out.pressed);
        readString(*at, "disabled", out.disabled);
        if (auto v = at->optionalMember("source")) out.source = sourceOf(*v);
        if (auto v = at->optionalMember("zoom")) out.zoom = v->number(-1, 10);
        readBool(*at, "enabled", out.enabled);
        readBool(*at, "bright", out.bright);
    }

    static void readList(const JsonCursor& node, ListSettings& out) {
        auto at = node.optionalMember("list");
        if (!at) return;
        if (auto v = at->optionalMember("innerSize")) {
            Vec2 s = v->pair(0, kMaxCoord);
            out.innerSize = Size(s.x, s.y);
        }
        readBool(*at, "bounce", out.bounce);
    }

    static void readSlider(const JsonCursor& node, SliderSettings& out) {
        auto at = node.optionalMember("slider");
        if (!at) return;
        readString(*at, "bar", out.bar);
        readString(*at, "progress", out.progress);
        readString(*at, "ball", out.ball);
        if (auto v = at->optionalMember("source")) out.source = sourceOf(*v);
        if (auto v = at->optionalMember("percent")) out.percent = v->integer(0, 100);
    }

    static void readLayout(const JsonCursor& node, LayoutSettings& out) {
        auto at = node.optionalMember("layout");
        if (!at) return;
        if (auto v = at->optionalMember("backgroundColor")) out.backgroundColor = v->color();
        if (auto v = at->optionalMember("backgroundOpacity"))
            out.backgroundOpacity = static_cast<std::uint8_t>(v->integer(0, 255));
        readBool(*at, "clip", out.clip);
    }

    static void readTextAtlas(const JsonCursor& at, TextAtlasSettings& out) {
        readString(at, "text", out.text);
        if (out.text.size() > kMaxAtlasText) at.member("text").fail(formatText("longer than %zu characters", kMaxAtlasText));
        out.charMap = at.member("charMap").string();
        if (auto v = at.optionalMember("source")) out.source = sourceOf(*v);
        out.itemWidth = at.member("itemWidth").integer(1, static_cast<long long>(kMaxCoord));
        out.itemHeight = at.member("itemHeight").integer(1, static_cast<long long>(kMaxCoord));
        JsonCursor start = at.member("startChar");
        std::string s = start.string();
        // size() counts UTF-8 bytes and startChar holds a single one, so "0" passes while "é", two
        // bytes, is refused.
        if (s.size() != 1) start.fail("expected one character");
        out.startChar = s[0];
    }

    static constexpr std::size_t kMaxAtlasText = 1000;
    int m_nodes = 0;
    std::set<std::string> m_ids;
};

void readHeader(const JsonCursor& doc) {
    JsonCursor format = doc.member("format");
    if (format.string() != "mewlchime-scene") format.fail("expected \"mewlchime-scene\"");
    JsonCursor version = doc.member("version");
    // Read over the whole int range so that a version 2 is reported as "unsupported version 2",
    // not as out of range.
    int v = version.integer(INT_MIN, INT_MAX);
    if (v != 1) version.fail(formatText("unsupported version %d", v));
}

std::vector<std::string> readSheets(const JsonCursor& doc) {
    std::vector<std::string> sheets;
    if (auto at = doc.optionalMember("sheets")) {
        std::size_t n = at->arraySize(Limits::kMaxSheets);
        for (std::size_t i = 0; i < n; ++i) {
            std::string s = at->item(i).string();
            if (s.empty()) at->item(i).fail("expected a sheet path");
            sheets.push_back(std::move(s));
        }
    }
    return sheets;
}

// Bounds the document before it is built: one pass over the text (outside strings)
// measures its nesting and counts its values, so deep or huge hostile files are refused
// before the parser allocates anything for them.
void checkShape(std::string_view text) {
    int depth = 0;
    // Starts at 1 for the top value; each opening bracket stands for a first item and each comma
    // for one more. {"a":[1,2]} gives 1 + 2 + 1 = 4: the object, the array and two numbers. An
    // empty array counts one too many, so the count errs high.
    std::size_t values = 1;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            // An escaped character is skipped, so the inner quote in "a\"b" does not end the
            // string and later brackets are not miscounted.
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        switch (c) {
            case '"': inString = true; break;
            case '[':
            case '{':
                // The limit is 2 * 64 + 4 = 132. The document is depth 1, the root 2 and a node of
                // level n 2n, so level 64 sits at 128 with 4 to spare for its settings and arrays.
                // A node of level 65, at 130, still passes here and is refused by NodeParser with
                // its path.
                if (++depth > kMaxJsonDepth) throw JsonFault{"", formatText("nesting deeper than %d levels", Limits::kMaxDepth)};
                [[fallthrough]];
            case ',':
                if (++values > Limits::kMaxJsonValues)
                    throw JsonFault{"", formatText("more than %zu values", Limits::kMaxJsonValues)};
                break;
            case ']':
            // A stray closer can take depth below zero, but the JSON parser stops at it, so
            // nothing nested after it is built.
            case '}': --depth; break;
            default: break;
        }
    }
}

nlohmann::json parseJson(std::string_view text) {
    checkShape(text);
    try {
        return nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& e) {
        // "[json.exception.parse_error.101] parse error at line 1, column 2: ..." -> "line 1, ...".
        std::string what = e.what();
        if (std::size_t id = what.find("] "); id != std::string::npos) what.erase(0, id + 2);
        const std::string lead = "parse error at ";
        if (what.rfind(lead, 0) == 0) what.erase(0, lead.size());
        throw JsonFault{"", what};
    }
}

}  // namespace

SceneParseResult SceneFileParser::parse(std::string_view text) {
    SceneParseResult result;
    if (text.size() > Limits::kMaxFileBytes) {
        result.error = formatText("larger than %zu MiB", Limits::kMaxFileBytes >> 20);
        return result;
    }
    try {
        nlohmann::json doc = parseJson(text);
        JsonCursor top(doc);
        if (!doc.is_object()) top.fail("expected a JSON object");
        readHeader(top);
        auto file = std::make_shared<SceneFileRecord>();
        file->sheets = readSheets(top);
        NodeParser nodes;
        nodes.parse(top.member("root"), file->root, 1);
        file->nodeCount = nodes.nodeCount();
        if (auto timeline = top.optionalMember("timeline", true)) file->timeline = TimelineParser::parse(*timeline, nodes.ids());
        // Handed over last, so a fault in any stage leaves result.file null instead of half
        // filled.
        result.file = std::move(file);
    } catch (const JsonFault& fault) {
        result.error = fault.message();
    }
    return result;
}

}  // namespace engine
