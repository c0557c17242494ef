// Scene-file text (docs/formats.md) to a plain record, with every rule and limit of the
// format checked. Pure: no files, no engine objects, no log lines; the caller names the
// file and logs. Safe on any input: hostile text gives an error, never a crash, and the
// work and memory are bounded by the limits below.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "engine/scenefile/scene_record.hpp"

namespace engine {

struct SceneFileLimits {
    static constexpr int kMaxDepth = 64;              // levels of nodes, the root being level 1
    static constexpr int kMaxNodes = 10000;
    static constexpr std::size_t kMaxTracks = 1000;
    static constexpr std::size_t kMaxKeys = 10000;    // keys of one track
    static constexpr int kMaxFrame = 100000;
    static constexpr double kMaxCoordinate = 100000;  // every number but colours and opacities
    static constexpr std::size_t kMaxSheets = 100;
    static constexpr std::size_t kMaxFileBytes = 8u << 20;
    static constexpr std::size_t kMaxJsonValues = 1000000;
};

struct SceneParseResult {
    /// The record; null when the text breaks a rule.
    std::shared_ptr<const SceneFileRecord> file;
    /// When file is null: where and what, e.g. "root.children[2].tag: expected an integer"
    /// or "line 3, column 7: syntax error ...".
    std::string error;
};

class SceneFileParser {
public:
    static SceneParseResult parse(std::string_view text);
};

}  // namespace engine
