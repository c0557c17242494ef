// The ad server's reply, read and kept: the ad's id, its picture and link addresses and
// the picture's size (as text; nothing draws by it). One instance for the process.
//
// The reply is a small object of five string members in a fixed order, written without
// blanks: {"uuid":"...","img_url":"...","link_url":"...","img_width":"...","img_height":"..."}.
// It is read by plain text search, not as JSON: each key is looked for from the start of
// the previous value, and a value runs to one character before the next "," (the last
// one to one before the "}"), so a comma inside a value cuts it short. Backslashes are
// dropped from the two addresses (the server escapes its slashes).
#pragma once

#include <cstddef>
#include <string>

class JsonJads {
public:
    /// The longest value kept (the values were always read into 1024-byte buffers).
    static constexpr std::size_t kMaxValueLength = 1023;

    /// The process's instance, made on the first call.
    static JsonJads* getInstance();

    /// Reads a reply into the five fields. A null text, a missing key or value, or a value
    /// longer than kMaxValueLength leaves every field as it was, logs one line and answers
    /// false: no ad.
    bool jsonToString(const char* text);

    std::string uuid;
    std::string imgUrl;
    std::string linkUrl;
    std::string imgWidth;
    std::string imgHeight;

private:
    JsonJads() = default;
};
