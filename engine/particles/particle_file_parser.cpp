/*
 * Reads particle settings from the XML text of a property list and checks every value it uses.
 * parse loads the document, settingsDict finds the dictionary, and readSettings walks its key and
 * value elements in pairs, passing each pair to readPair, which looks the key up in two tables and
 * then in a chain of special cases. Any problem is thrown as a Fault from wherever it is found and
 * caught in parse, so the first one ends the reading and becomes the error text.
 */
#include "engine/particles/particle_file_parser.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <set>

#include <pugixml.hpp>

#include "engine/base/log.hpp"

namespace engine {
namespace {

using S = ParticleSettings;

// Used only to leave the nested readers; parse catches it, so callers do not see it.
struct Fault {
    std::string message;
};

// Ties a key to the float member it fills and the inclusive range it must lie in. A new plain
// number needs only a table row, not a new branch.
struct NumberKey {
    const char* name;
    float S::*field;
    double min, max;
};

constexpr double kBig = 100000;
constexpr double kMaxSeconds = 3600;
// endSize -1 keeps the start size, so its range starts at -1.
const NumberKey kNumberKeys[] = {
    {"emissionRate", &S::emissionRate, 0, kBig},
    {"life", &S::life, 0, kMaxSeconds},
    {"lifeVariance", &S::lifeVariance, 0, kMaxSeconds},
    {"startSize", &S::startSize, 0, kBig},
    {"startSizeVariance", &S::startSizeVariance, 0, kBig},
    {"endSize", &S::endSize, -1, kBig},
    {"endSizeVariance", &S::endSizeVariance, 0, kBig},
    {"speed", &S::speed, -kBig, kBig},
    {"speedVariance", &S::speedVariance, 0, kBig},
    {"angle", &S::angle, -kBig, kBig},
    {"angleVariance", &S::angleVariance, 0, kBig},
    {"startSpin", &S::startSpin, -kBig, kBig},
    {"startSpinVariance", &S::startSpinVariance, 0, kBig},
    {"endSpin", &S::endSpin, -kBig, kBig},
    {"endSpinVariance", &S::endSpinVariance, 0, kBig},
};

struct ColorKey {
    const char* name;
    ParticleColor S::*field;
};
// Colour components have no range here because colorOf holds each of them to 0..1.
const ColorKey kColorKeys[] = {
    {"startColor", &S::startColor},
    {"startColorVariance", &S::startColorVariance},
    {"endColor", &S::endColor},
    {"endColorVariance", &S::endColorVariance},
};

// Puts the key in front, as in "life: missing". Being noreturn, it lets callers go on as if the
// check had passed.
[[noreturn]] void fail(const std::string& key, const std::string& what) { throw Fault{key + ": " + what}; }

std::string trimmed(const char* text) {
    std::string_view s(text);
    std::size_t b = s.find_first_not_of(" \t\r\n");
    // Text of nothing but whitespace gives an empty string, and the subtraction below is not
    // reached with npos.
    if (b == std::string_view::npos) return {};
    std::size_t e = s.find_last_not_of(" \t\r\n");
    return std::string(s.substr(b, e - b + 1));
}

// Accepts <real> and <integer> elements alike and parses both as double.
double numberOf(const std::string& key, pugi::xml_node value) {
    const char* kind = value.name();
    if (std::strcmp(kind, "real") != 0 && std::strcmp(kind, "integer") != 0) fail(key, "expected a number");
    std::string text = trimmed(value.child_value());
    double v = 0;
    // from_chars ignores the locale, so the decimal separator is a point on every machine. It
    // stops at the first character it cannot use.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // Requires the whole text to be consumed, so "12px" fails even though 12 was read. from_chars
    // also accepts "inf" and "nan", which isfinite turns away.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty() || !std::isfinite(v))
        fail(key, "'" + text + "' is not a number");
    return v;
}

double numberIn(const std::string& key, pugi::xml_node value, double min, double max) {
    double v = numberOf(key, value);
    // Both ends are allowed: with a range of 0..1, 0 and 1 pass and 1.5 fails.
    if (v < min || v > max) fail(key, formatText("%g is out of range %g..%g", v, min, max));
    return v;
}

ParticleColor colorOf(const std::string& key, pugi::xml_node value) {
    if (std::strcmp(value.name(), "array") != 0) fail(key, "expected an array of four numbers");
    float parts[4];
    int n = 0;
    for (pugi::xml_node item = value.first_child(); item; item = item.next_sibling()) {
        // Anything between the items that is not an element is passed over without being counted.
        if (item.type() != pugi::node_element) continue;
        // Checked before the store, so a fifth item cannot write past the end of parts.
        if (n == 4) fail(key, "expected an array of four numbers");
        parts[n++] = static_cast<float>(numberIn(key, item, 0, 1));
    }
    if (n != 4) fail(key, "expected an array of four numbers");
    return ParticleColor{parts[0], parts[1], parts[2], parts[3]};
}

// Reads one key/value pair into settings; unknown keys are skipped.
void readPair(const std::string& key, pugi::xml_node value, ParticleSettings& out, bool& rateGiven) {
    for (const NumberKey& k : kNumberKeys) {
        if (key != k.name) continue;
        out.*k.field = static_cast<float>(numberIn(key, value, k.min, k.max));
        // Noted so that an explicit rate of 0 is kept and not replaced by the computed default in
        // readSettings.
        if (k.field == &S::emissionRate) rateGiven = true;
        return;
    }
    for (const ColorKey& k : kColorKeys)
        if (key == k.name) { out.*k.field = colorOf(key, value); return; }
    if (key == "totalParticles") {
        double v = numberIn(key, value, 1, S::kMaxParticles);
        // The range check has already run, so the value fits an int; this turns away fractions
        // such as 10.5, which the cast would cut to 10.
        if (v != std::floor(v)) fail(key, "expected a whole number");
        out.totalParticles = static_cast<int>(v);
    } else if (key == "duration") {
        out.duration = static_cast<float>(numberIn(key, value, -1, 1e6));
        // The range above lets -0.5 through, but -1 is the only negative value with a meaning.
        if (out.duration < 0 && out.duration != -1) fail(key, "expected -1 or a number of seconds");
    } else if (key == "gravityX") {
        out.gravity.x = static_cast<float>(numberIn(key, value, -kBig, kBig));
    } else if (key == "gravityY") {
        out.gravity.y = static_cast<float>(numberIn(key, value, -kBig, kBig));
    } else if (key == "positionVarianceX") {
        out.positionVariance.x = static_cast<float>(numberIn(key, value, 0, kBig));
    } else if (key == "positionVarianceY") {
        out.positionVariance.y = static_cast<float>(numberIn(key, value, 0, kBig));
    } else if (key == "texture") {
        if (std::strcmp(value.name(), "string") != 0) fail(key, "expected a string");
        out.texture = trimmed(value.child_value());
    } else if (key == "additive") {
        // A property list writes a boolean as the element itself, so the element's name is the
        // value and its content is not read.
        if (std::strcmp(value.name(), "true") == 0) out.additive = true;
        else if (std::strcmp(value.name(), "false") == 0) out.additive = false;
        else fail(key, "expected <true/> or <false/>");
    }
}

int lineOf(std::string_view text, std::ptrdiff_t offset) {
    offset = std::clamp<std::ptrdiff_t>(offset, 0, static_cast<std::ptrdiff_t>(text.size()));
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + offset, '\n'));
}

// Finds the dictionary that must be the first element inside <plist>. A missing node needs no
// check of its own: pugixml gives a null node an empty name, which fails the comparison.
pugi::xml_node settingsDict(const pugi::xml_document& doc) {
    pugi::xml_node plist = doc.document_element();
    if (std::strcmp(plist.name(), "plist") != 0) throw Fault{"expected a <plist> document"};
    pugi::xml_node dict = plist.find_child([](pugi::xml_node n) { return n.type() == pugi::node_element; });
    if (std::strcmp(dict.name(), "dict") != 0) throw Fault{"expected a <dict> in the <plist>"};
    return dict;
}

ParticleSettings readSettings(pugi::xml_node dict) {
    ParticleSettings out;
    bool rateGiven = false, totalGiven = false, lifeGiven = false;
    // Holds unknown keys too, so a repeated key is an error even when its value would be skipped.
    std::set<std::string> seen;
    pugi::xml_node node = dict.first_child();
    auto nextElement = [](pugi::xml_node n) {
        while (n && n.type() != pugi::node_element) n = n.next_sibling();
        return n;
    };
    for (node = nextElement(node); node; node = nextElement(node.next_sibling())) {
        if (std::strcmp(node.name(), "key") != 0) throw Fault{formatText("expected a <key>, found <%s>", node.name())};
        std::string key = trimmed(node.child_value());
        pugi::xml_node value = nextElement(node.next_sibling());
        // Catches a last key with nothing after it as well as two keys in a row.
        if (!value || std::strcmp(value.name(), "key") == 0) fail(key, "has no value");
        if (!seen.insert(key).second) fail(key, "given twice");
        totalGiven |= key == "totalParticles";
        lifeGiven |= key == "life";
        readPair(key, value, out, rateGiven);
        // Steps onto the value, so that the loop's advance lands on the next key.
        node = value;
    }
    // These two have no usable default, so a file without them is refused. The check waits until
    // the end because keys may come in any order.
    if (!totalGiven) fail("totalParticles", "missing");
    if (!lifeGiven) fail("life", "missing");
    // Without a given rate, emission is set to fill the total over one lifetime: 200 particles
    // with a life of 4 give 50. A life of 0 would divide by zero, so the total itself is used.
    if (!rateGiven) out.emissionRate = out.life > 0 ? static_cast<float>(out.totalParticles) / out.life : float(out.totalParticles);
    return out;
}

}  // namespace

ParticleParseResult ParticleFileParser::parse(std::string_view text) {
    ParticleParseResult result;
    // Checked before parsing, so an oversized text costs no XML work.
    if (text.size() > kMaxFileBytes) {
        result.error = formatText("larger than %zu MiB", kMaxFileBytes >> 20);
        return result;
    }
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!parsed) {
        // Only XML errors carry a line number, as the parser reports an offset for them; faults in
        // the settings name the key instead.
        result.error = formatText("line %d: XML error: %s", lineOf(text, parsed.offset), parsed.description());
        return result;
    }
    try {
        // Assigned only once everything has been read, so after a fault the settings keep their
        // initial value and are not half filled.
        result.settings = readSettings(settingsDict(doc));
    } catch (const Fault& fault) {
        result.error = fault.message;
    }
    return result;
}

}  // namespace engine
