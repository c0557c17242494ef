#include "ads/json_jads.hpp"

#include <algorithm>
#include <optional>
#include <string_view>

#include "engine/base/log.hpp"

namespace {
const char* const kTag = "ads";

struct Member {
    const char* key;
    char end;           // the character the value stops one short of
    bool dropsBackslashes;
};

// The reply's members in order; a value starts after the key, its closing quote, the
// colon and its opening quote.
constexpr Member kMembers[5] = {{"uuid", ',', false},
                                {"img_url", ',', true},
                                {"link_url", ',', true},
                                {"img_width", ',', false},
                                {"img_height", '}', false}};

struct Value {
    std::size_t start;
    std::string text;
};

/// The member's value, searched from `from`; nullopt (logged) when it is not there whole.
std::optional<Value> readMember(std::string_view reply, std::size_t from, const Member& member) {
    const std::string_view key = member.key;
    const std::size_t keyAt = reply.find(key, from);
    if (keyAt == std::string_view::npos) {
        engine::log::warn(kTag, engine::formatText("ad reply: no \"%s\"", member.key));
        return std::nullopt;
    }
    const std::size_t start = keyAt + key.size() + 3;
    const std::size_t endMark = start <= reply.size() ? reply.find(member.end, start) : std::string_view::npos;
    if (endMark == std::string_view::npos) {
        engine::log::warn(kTag, engine::formatText("ad reply: the \"%s\" value has no '%c' after it", member.key,
                                                   member.end));
        return std::nullopt;
    }
    // A mark right at the start leaves nothing (not a negative length).
    const std::size_t end = endMark > start ? endMark - 1 : start;
    std::string text(reply.substr(start, end - start));
    if (member.dropsBackslashes) text.erase(std::remove(text.begin(), text.end(), '\\'), text.end());
    if (text.size() > JsonJads::kMaxValueLength) {
        engine::log::warn(kTag, engine::formatText("ad reply: the \"%s\" value is %zu characters (at most %zu)",
                                                   member.key, text.size(), JsonJads::kMaxValueLength));
        return std::nullopt;
    }
    return Value{start, std::move(text)};
}
}  // namespace

JsonJads* JsonJads::getInstance() {
    static JsonJads* instance = new JsonJads();   // lives as long as the process
    return instance;
}

bool JsonJads::jsonToString(const char* text) {
    if (!text) {
        engine::log::warn(kTag, "ad reply: no text");
        return false;
    }
    const std::string_view reply(text);
    std::string values[5];
    std::size_t from = 0;
    for (int i = 0; i < 5; ++i) {
        std::optional<Value> value = readMember(reply, from, kMembers[i]);
        if (!value) return false;
        from = value->start;
        values[i] = std::move(value->text);
    }
    uuid = std::move(values[0]);
    imgUrl = std::move(values[1]);
    linkUrl = std::move(values[2]);
    imgWidth = std::move(values[3]);
    imgHeight = std::move(values[4]);
    return true;
}
