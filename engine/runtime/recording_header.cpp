/*
 * Writes the options that make a run reproducible as '#' lines at the top of a recording, and
 * reads them back. The script format skips '#' lines, so the header and the events share one file.
 * formatRecordingHeader leaves out fields that are not set, and parseRecordingHeader passes each
 * "# NAME VALUE" line to readHeaderLine until the first event line. A new field needs a matching
 * name on both sides.
 */
#include "engine/runtime/recording_header.hpp"

#include <charconv>

#include "engine/runtime/value_text.hpp"

namespace engine {
namespace {

std::string formatSeconds(double seconds) {
    char buffer[40];
    // to_chars gives the shortest text that reads back as the same double, whatever the locale, so
    // the clock survives the round trip exactly.
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, seconds);
    return error == std::errc() ? std::string(buffer, end) : "0";
}

bool isStoreObject(const nlohmann::json& store) {
    if (!store.is_object()) return false;
    for (const auto& [key, value] : store.items())
        if (!value.is_number_integer() && !value.is_string()) return false;
    return true;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

/// Reads one "# NAME VALUE" line into header; answers what was wrong (empty: good or a comment).
std::string readHeaderLine(std::string_view name, std::string_view value, RecordingHeader& header) {
    if (name == "clock") {
        std::optional<double> seconds = parseDecimal(value);
        if (!seconds || *seconds < 0) return "expected '# clock SECONDS' with seconds since the epoch";
        header.clockSeconds = *seconds;
    } else if (name == "language") {
        // Runs the command line's own parser, so the header accepts the same values as the option,
        // and the code comes back in lower case.
        OptionsResult parsed = parseOptions(std::vector<std::string>{"--language", std::string(value)});
        if (!parsed.ok()) return "expected '# language CODE' with a two-letter code";
        header.languageCode = parsed.options.languageCode;
    } else if (name == "window") {
        OptionsResult parsed = parseOptions(std::vector<std::string>{"--window", std::string(value)});
        if (!parsed.ok()) return "expected '# window WIDTHxHEIGHT'";
        header.window = parsed.options.window;
    } else if (name == "store") {
        // With exceptions off, bad JSON yields a discarded value, which is not an object and so
        // fails the check below.
        nlohmann::json store = nlohmann::json::parse(value, nullptr, /*allow_exceptions=*/false);
        if (!isStoreObject(store)) return "expected '# store {JSON}' with an object of integers and strings";
        header.store = std::move(store);
    }
    // Unknown names end here without an error, which lets the title line and ordinary comments
    // pass.
    return {};
}

}  // namespace

std::string formatRecordingHeader(const RecordingHeader& header) {
    std::string text = "# mewlchime recording: play it back with mewlchime --replay FILE\n";
    if (header.clockSeconds) text += "# clock " + formatSeconds(*header.clockSeconds) + "\n";
    if (!header.languageCode.empty()) text += "# language " + header.languageCode + "\n";
    if (header.window)
        text += "# window " + std::to_string(header.window->width) + "x" + std::to_string(header.window->height) + "\n";
    if (header.store)
        text += "# store " + header.store->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    return text;
}

RecordingHeaderResult parseRecordingHeader(std::string_view text, const std::string& sourceName) {
    RecordingHeaderResult result;
    std::size_t lineNumber = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = trimmed(text.substr(start, end - start));
        start = end + 1;
        // Blank lines count as well, so the number in an error matches the file.
        ++lineNumber;
        if (line.empty()) continue;
        if (line.front() != '#') break;   // the events begin
        line = trimmed(line.substr(1));
        const std::size_t space = line.find_first_of(" \t");
        // A single word such as "# clock" has no value and passes as a comment.
        if (space == std::string_view::npos) continue;
        std::string wrong = readHeaderLine(line.substr(0, space), trimmed(line.substr(space)), result.header);
        if (!wrong.empty()) {
            result.error = sourceName + ":" + std::to_string(lineNumber) + ": " + wrong;
            return result;
        }
    }
    return result;
}

}  // namespace engine
