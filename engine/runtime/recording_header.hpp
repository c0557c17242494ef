// The '#' lines that head a --record file: the options that make its run come out the
// same again under --replay (the clock's start, the language, the window, and the
// store as it was when the run began). To a plain --script reader they are comments,
// so a recording is also a script.
//
//   # clock 1700000000
//   # language en
//   # window 540x960
//   # store {"BestScore":1200,"gameCount":3}
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/runtime/options.hpp"

namespace engine {

struct RecordingHeader {
    std::optional<double> clockSeconds;
    std::string languageCode;
    std::optional<WindowSize> window;
    /// Key -> integer or string, as --print-store prints it.
    std::optional<nlohmann::json> store;
};

struct RecordingHeaderResult {
    RecordingHeader header;
    /// Empty when good; else "FILE:LINE: what was expected".
    std::string error;
    bool ok() const { return error.empty(); }
};

/// The header as text, one '#' line each, ending with a newline.
std::string formatRecordingHeader(const RecordingHeader& header);
/// Reads the header lines ("# clock", "# language", "# window", "# store") among the
/// leading '#' and blank lines; other '#' lines are comments. Stops at the first event line.
RecordingHeaderResult parseRecordingHeader(std::string_view text, const std::string& sourceName);

}  // namespace engine
