/*
 * Walks a parsed JSON document with cursors that point at one value and, below the top, at the
 * cursor they came from. Stepping down with member(), optionalMember() or item() copies no JSON;
 * the typed readers then check a value's type and range before converting it. A failed check ends
 * in fail(), which only then follows the parent pointers to spell out the path and throws it with
 * the reason.
 */
#include "engine/scenefile/json_cursor.hpp"

#include <cmath>

#include "engine/base/log.hpp"

namespace engine {
namespace {

std::string rangeText(double min, double max) {
    // Limits are whole numbers; print them without a fraction.
    return formatText("%.0f..%.0f", min, max);
}

}  // namespace

// Recurses to the top, whose empty path adds no dot: "root", then "root.children",
// "root.children[2]" and "root.children[2].tag".
std::string JsonCursor::path() const {
    if (!m_parent) return "";
    std::string out = m_parent->path();
    if (!m_key) return out + formatText("[%zu]", m_index);
    return out.empty() ? std::string(m_key) : out + "." + m_key;
}

void JsonCursor::fail(std::string what) const { throw JsonFault{path(), std::move(what)}; }

void JsonCursor::expectObject() const {
    if (!m_value->is_object()) fail("expected an object");
}

JsonCursor JsonCursor::member(const char* key) const {
    std::optional<JsonCursor> found = optionalMember(key);
    // The absent member gets a cursor of its own over this object's value, just so that the
    // fault's path ends in key.
    if (!found) JsonCursor(*m_value, this, key, 0).fail("missing");
    return *found;
}

std::optional<JsonCursor> JsonCursor::optionalMember(const char* key, bool nullMeansAbsent) const {
    expectObject();
    auto it = m_value->find(key);
    if (it == m_value->end()) return std::nullopt;
    if (nullMeansAbsent && it->is_null()) return std::nullopt;
    return JsonCursor(*it, this, key, 0);
}

std::size_t JsonCursor::arraySize(std::size_t maxItems) const {
    if (!m_value->is_array()) fail("expected an array");
    if (m_value->size() > maxItems) fail(formatText("more than %zu items", maxItems));
    return m_value->size();
}

JsonCursor JsonCursor::item(std::size_t index) const {
    // index must be below the array's size, which callers check first.
    return JsonCursor((*m_value)[index], this, nullptr, index);
}

int JsonCursor::integer(long long min, long long max) const {
    long long v = 0;
    if (m_value->is_number_unsigned()) {
        auto u = m_value->get<unsigned long long>();
        // Compared while still unsigned: 18446744073709551615 would become -1 in the cast and pass
        // as a tag. The library calls unsigned values integers too, so this branch comes first.
        if (u > static_cast<unsigned long long>(max)) fail("out of range " + rangeText(double(min), double(max)));
        v = static_cast<long long>(u);
    } else if (m_value->is_number_integer()) {
        v = m_value->get<long long>();
    } else {
        fail("expected an integer");
    }
    if (v < min || v > max) fail("out of range " + rangeText(double(min), double(max)));
    return static_cast<int>(v);
}

float JsonCursor::number(double min, double max) const {
    if (!m_value->is_number()) fail("expected a number");
    double v = m_value->get<double>();
    // Checked as a double, before the value is narrowed to float.
    if (!std::isfinite(v) || v < min || v > max) fail("out of range " + rangeText(min, max));
    return static_cast<float>(v);
}

bool JsonCursor::boolean() const {
    if (!m_value->is_boolean()) fail("expected true or false");
    return m_value->get<bool>();
}

std::string JsonCursor::string() const {
    if (!m_value->is_string()) fail("expected a string");
    return m_value->get<std::string>();
}

Vec2 JsonCursor::pair(double min, double max) const {
    if (!m_value->is_array() || m_value->size() != 2) fail("expected an array of two numbers");
    return Vec2(item(0).number(min, max), item(1).number(min, max));
}

Color3B JsonCursor::color() const {
    if (!m_value->is_array() || m_value->size() != 3) fail("expected [r, g, b]");
    return Color3B{static_cast<std::uint8_t>(item(0).integer(0, 255)), static_cast<std::uint8_t>(item(1).integer(0, 255)),
                   static_cast<std::uint8_t>(item(2).integer(0, 255))};
}

}  // namespace engine
