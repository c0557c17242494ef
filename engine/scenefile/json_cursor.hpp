// Typed reading of one place in a parsed JSON document, for the content parsers. A
// cursor knows its path ("root.children[2].tag"); every reader checks the JSON type and
// range and, on a fault, throws JsonFault naming the path and what was wrong. The
// parsers catch JsonFault at their entry, so it never leaves them.
//
// A cursor made by member() or item() refers to the cursor it came from (the path is
// only spelled out for a fault): keep it no longer than that one.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/base/geometry.hpp"

namespace engine {

struct JsonFault {
    std::string where;   // empty: the whole document
    std::string what;
    /// "where: what", or just what for the whole document.
    std::string message() const { return where.empty() ? what : where + ": " + what; }
};

class JsonCursor {
public:
    /// The cursor of a whole document; it borrows value, which must outlive it.
    explicit JsonCursor(const nlohmann::json& value) : m_value(&value) {}

    const nlohmann::json& value() const { return *m_value; }
    /// "root.children[2].tag"; "" for the whole document.
    std::string path() const;

    /// Throws unless the value is an object.
    void expectObject() const;
    /// A member that must be there (and not null).
    JsonCursor member(const char* key) const;
    /// A member that may be left out; a null member counts as left out only when
    /// nullMeansAbsent is set.
    std::optional<JsonCursor> optionalMember(const char* key, bool nullMeansAbsent = false) const;
    /// The item count of an array of at most maxItems items.
    std::size_t arraySize(std::size_t maxItems) const;
    JsonCursor item(std::size_t index) const;

    /// An integer within [min, max] (a number with a fraction is not an integer).
    int integer(long long min, long long max) const;
    /// A finite number within [min, max].
    float number(double min, double max) const;
    bool boolean() const;
    std::string string() const;
    /// [a, b], each within [min, max].
    Vec2 pair(double min, double max) const;
    /// [r, g, b], each 0..255.
    Color3B color() const;

    [[noreturn]] void fail(std::string what) const;

private:
    JsonCursor(const nlohmann::json& value, const JsonCursor* parent, const char* key, std::size_t index)
        : m_value(&value), m_parent(parent), m_key(key), m_index(index) {}

    const nlohmann::json* m_value;
    const JsonCursor* m_parent = nullptr;
    const char* m_key = nullptr;   // null: an item of an array, at m_index
    std::size_t m_index = 0;
};

}  // namespace engine
