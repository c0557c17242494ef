/*
 * Turns property list text into a SheetParseResult: parseSpriteSheet calls readSheet, which parses
 * the XML, indexes dictionaries with readDict and pulls typed values out of the resulting maps.
 * The helpers report trouble by throwing a Fault through fail, with the dotted place of the bad
 * value in front, and parseSpriteSheet turns that into the error string. The maps hold node
 * handles into the document that readSheet owns, so they must not outlive that call; what goes
 * into the record is copied out.
 */
#include "engine/sprites/sprite_sheet_parser.hpp"

#include <charconv>
#include <cmath>
#include <cstring>
#include <map>

#include <pugixml.hpp>

#include "engine/base/log.hpp"

namespace engine {
namespace {

// Well below 2^24, so an accepted coordinate converts to float exactly.
constexpr long long kMaxCoordinate = 100000;
constexpr double kMaxScale = 16;

// Not derived from std::exception, so the two handlers in parseSpriteSheet stay separate.
struct Fault {
    std::string message;
};

[[noreturn]] void fail(const std::string& where, const std::string& what) { throw Fault{where + ": " + what}; }

// The view points into the given text, so it lasts only as long as the document does. Blank text
// gives an empty view. Callers need the trimming because from_chars refuses leading white space: "
// 12\n" becomes "12".
std::string_view trimmed(const char* text) {
    std::string_view view(text);
    const auto first = view.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    return view.substr(first, view.find_last_not_of(" \t\r\n") - first + 1);
}

/// A dictionary's values by key, in the form <key>K</key><VALUE/> pairs.
std::map<std::string, pugi::xml_node> readDict(pugi::xml_node dict, const std::string& where) {
    std::map<std::string, pugi::xml_node> entries;
    for (pugi::xml_node node = dict.first_child(); node; node = node.next_sibling()) {
        if (node.type() != pugi::node_element) continue;
        // Each round starts at a key and ends on its value, so an element met here that is not a
        // key means the pairs are out of step.
        if (std::strcmp(node.name(), "key") != 0)
            fail(where, std::string("expected <key>, found <") + node.name() + ">");
        const std::string key = node.child_value();
        pugi::xml_node value = node.next_sibling();
        while (value && value.type() != pugi::node_element) value = value.next_sibling();
        // Two keys in a row mean that the first has no value; without this test the second key
        // would be taken as the value.
        if (!value || std::strcmp(value.name(), "key") == 0) fail(where + "." + key, "no value");
        // A repeated key keeps its last value.
        entries[key] = value;
        node = value;
    }
    return entries;
}

pugi::xml_node requireDict(const std::map<std::string, pugi::xml_node>& dict, const std::string& key,
                           const std::string& where) {
    auto found = dict.find(key);
    if (found == dict.end()) fail(where, "missing");
    if (std::strcmp(found->second.name(), "dict") != 0) fail(where, "expected a dictionary");
    return found->second;
}

long long readInteger(const std::map<std::string, pugi::xml_node>& dict, const std::string& key,
                      const std::string& where, long long min) {
    auto found = dict.find(key);
    if (found == dict.end()) fail(where, "missing");
    if (std::strcmp(found->second.name(), "integer") != 0) fail(where, "expected an integer");
    const std::string_view text = trimmed(found->second.child_value());
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up: "12.5" stops at the point and is refused, and so is a number
    // too large for long long.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) fail(where, "expected an integer");
    if (value < min || value > kMaxCoordinate) fail(where, formatText("%lld is outside %lld..%lld", value, min, kMaxCoordinate));
    return value;
}

float readScale(const std::map<std::string, pugi::xml_node>& metadata) {
    auto found = metadata.find("scale");
    if (found == metadata.end()) return 1;
    const char* kind = found->second.name();
    if (std::strcmp(kind, "real") != 0 && std::strcmp(kind, "integer") != 0)
        fail("metadata.scale", "expected a number");
    const std::string_view text = trimmed(found->second.child_value());
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) fail("metadata.scale", "expected a number");
    // Written as a negated range so that NaN, which from_chars accepts as text, fails it too.
    if (!(value > 0 && value <= kMaxScale) || !std::isfinite(value))
        fail("metadata.scale", formatText("expected a number above 0 and at most %g", kMaxScale));
    return static_cast<float>(value);
}

SheetFrame readFrame(const std::string& name, pugi::xml_node value) {
    const std::string where = "frames." + name;
    if (name.empty()) fail("frames", "a frame with an empty name");
    if (std::strcmp(value.name(), "dict") != 0) fail(where, "expected a dictionary");
    const auto fields = readDict(value, where);
    SheetFrame frame;
    frame.name = name;
    // Position may be 0 but width and height start at 1, so a frame always has an area.
    frame.rect = Rect(static_cast<float>(readInteger(fields, "x", where + ".x", 0)),
                      static_cast<float>(readInteger(fields, "y", where + ".y", 0)),
                      static_cast<float>(readInteger(fields, "w", where + ".w", 1)),
                      static_cast<float>(readInteger(fields, "h", where + ".h", 1)));
    return frame;
}

SheetRecord readSheet(const std::string& text, std::size_t maxFrames) {
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
    if (!parsed) fail("file", formatText("not XML (%s at byte %td)", parsed.description(), parsed.offset));
    // A missing plist gives a null node whose search also answers null, so the test below covers
    // both cases. Comments before the dictionary are skipped.
    pugi::xml_node top = doc.child("plist").find_child([](pugi::xml_node n) { return n.type() == pugi::node_element; });
    if (!top || std::strcmp(top.name(), "dict") != 0) fail("file", "expected <plist><dict>...</dict></plist>");
    const auto sheet = readDict(top, "file");

    SheetRecord record;
    const auto metadata = readDict(requireDict(sheet, "metadata", "metadata"), "metadata");
    auto texture = metadata.find("texture");
    if (texture == metadata.end()) fail("metadata.texture", "missing");
    if (std::strcmp(texture->second.name(), "string") != 0) fail("metadata.texture", "expected a string");
    record.texturePath = std::string(trimmed(texture->second.child_value()));
    if (record.texturePath.empty()) fail("metadata.texture", "empty");
    record.scale = readScale(metadata);

    pugi::xml_node frames = requireDict(sheet, "frames", "frames");
    // Count before reading: a huge list is refused without building it.
    std::size_t count = 0;
    for (pugi::xml_node key = frames.child("key"); key; key = key.next_sibling("key")) ++count;
    if (count > maxFrames) fail("frames", formatText("%zu frames, at most %zu", count, maxFrames));
    if (count == 0) fail("frames", "no frames");
    // The map is sorted by key, so frames come out in name order, not file order.
    for (const auto& [name, value] : readDict(frames, "frames")) record.frames.push_back(readFrame(name, value));
    return record;
}

}  // namespace

SheetParseResult parseSpriteSheet(const std::string& text, std::size_t maxFrames) {
    SheetParseResult result;
    try {
        // Assigned only when the whole sheet was read: after a failure the sheet keeps its
        // defaults, with no frames.
        result.sheet = readSheet(text, maxFrames);
    } catch (const Fault& fault) {
        result.error = fault.message;
    } catch (const std::exception& e) {   // pugixml or the standard library running out of memory
        result.error = std::string("file: cannot be read (") + e.what() + ")";
    }
    return result;
}

}  // namespace engine
