/*
 * Turns text into numbers and back with std::from_chars and std::to_chars, which ignore the
 * locale, so a decimal point is a '.' on every machine.
 */
#include "engine/runtime/value_text.hpp"

#include <charconv>
#include <cmath>

namespace engine {

std::optional<long long> parseWholeNumber(std::string_view text, long long minimum, long long maximum) {
    long long value = 0;
    const char* end = text.data() + text.size();
    auto [next, error] = std::from_chars(text.data(), end, value);
    // from_chars stops quietly at the first character it can't use: "12a" gives 12 with next at
    // the 'a', so only next == end proves the whole text was read. Overflow comes back in error.
    if (text.empty() || error != std::errc() || next != end) return std::nullopt;
    if (value < minimum || value > maximum) return std::nullopt;
    return value;
}

std::optional<double> parseDecimal(std::string_view text) {
    double value = 0;
    const char* end = text.data() + text.size();
    auto [next, error] = std::from_chars(text.data(), end, value);
    // from_chars also accepts "inf" and "nan", which the isfinite test turns away.
    if (text.empty() || error != std::errc() || next != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<float> parseFloat(std::string_view text) {
    float value = 0;
    const char* end = text.data() + text.size();
    auto [next, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || next != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::string formatFloat(float value) {
    if (value == 0) value = 0;   // no "-0"
    char buffer[32];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (error != std::errc()) return "0";
    return std::string(buffer, end);
}

}  // namespace engine
