// Reading and writing the plain values of the command line and of script files:
// whole numbers, decimals and coordinates. Strict: the whole text must be the value
// (no spaces, no trailing junk, nothing out of range); a failure answers nullopt and
// the caller says what was expected, where.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// A decimal integer in [minimum, maximum]: an optional '-' then digits ("007" reads as 7).
std::optional<long long> parseWholeNumber(std::string_view text, long long minimum, long long maximum);
/// A finite decimal number ("12", "-3.5", "1e3").
std::optional<double> parseDecimal(std::string_view text);
/// A finite number read as a float, exactly as the same text written by formatFloat.
std::optional<float> parseFloat(std::string_view text);
/// The shortest text that reads back as exactly value ("26", "0.1", "-3.25").
std::string formatFloat(float value);

}  // namespace engine
