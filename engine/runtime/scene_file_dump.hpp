// --dump-file: one scene file's node tree and timeline length, as the text printed.
#pragma once

#include <optional>
#include <string>

namespace engine {

/// {"root": NODE, "timeline": {"duration": FRAMES} or null} and a newline, for the
/// scene file at path (a resource path or an absolute one). On failure answers nullopt
/// and puts the loader's message in error.
std::optional<std::string> sceneFileDump(const std::string& path, std::string& error);

}  // namespace engine
