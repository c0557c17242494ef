// Reads a content file (scene file, particle file) whole, with a size cap, so that the
// loader can log one line of its own naming the file and the fault.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace engine {

struct ContentFileText {
    std::optional<std::string> text;
    /// When text is empty: why ("not found", "larger than 8 MiB", ...).
    std::string error;
};

/// path: a resource path or an absolute path. Never throws.
ContentFileText readContentFile(const std::string& path, std::size_t maxBytes);

}  // namespace engine
