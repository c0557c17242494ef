/*
 * Picks default folders by trying candidates in a fixed order, from environment variables for the
 * records and from build-time paths and the executable's place for the resources. Nothing is
 * created here.
 */
#include "engine/runtime/runtime_paths.hpp"

#include <cstdlib>
#include <filesystem>

namespace engine {
namespace {

bool isDirectory(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

// An unset variable and an empty one both come back as an empty string, so callers need one test.
// It also keeps a null pointer out of std::string.
std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

std::string defaultDataDir() {
    const std::string xdg = environment("XDG_DATA_HOME");
    if (!xdg.empty() && xdg.front() == '/') return (std::filesystem::path(xdg) / "mewlchime").string();
    const std::string home = environment("HOME");
    if (!home.empty()) return (std::filesystem::path(home) / ".local/share/mewlchime").string();
    return {};
}

std::string builtInResourceDir() {
    if (isDirectory(MEWLCHIME_SOURCE_RESOURCES)) return MEWLCHIME_SOURCE_RESOURCES;
    if (isDirectory(MEWLCHIME_INSTALLED_RESOURCES)) return MEWLCHIME_INSTALLED_RESOURCES;
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return MEWLCHIME_INSTALLED_RESOURCES;
    // For a program at /opt/game/bin/play this gives /opt/game/share/mewlchime/resources;
    // lexically_normal() folds away the "..".
    return (program.parent_path() / ".." / "share" / "mewlchime" / "resources").lexically_normal().string();
}

}  // namespace engine
