/*
 * Renames a damaged database and its log to a name found free by freeName, then removes the index
 * file. The database goes first, so if that rename fails its companions are untouched.
 */
#include "engine/store/damaged_file.hpp"

#include <filesystem>
#include <system_error>

namespace engine {
namespace fs = std::filesystem;

namespace {
std::string freeName(const std::string& path, std::time_t time) {
    const std::string base = path + ".corrupt-" + std::to_string(static_cast<long long>(time));
    std::error_code error;
    std::string candidate = base;
    // The log's name must be free too, because it takes the same suffix: if "x.corrupt-100"
    // exists, "x.corrupt-100-2" is tried next.
    for (int n = 2; fs::exists(candidate, error) || fs::exists(candidate + "-wal", error); ++n)
        candidate = base + "-" + std::to_string(n);
    return candidate;
}
}  // namespace

MovedAside moveDamagedDatabaseAside(const std::string& path, std::time_t time) {
    MovedAside result;
    const std::string target = freeName(path, time);
    std::error_code error;
    fs::rename(path, target, error);
    if (error) {
        result.error = error.message();
        return result;
    }
    result.moved = true;
    result.newPath = target;
    // A stale log left beside a new empty database would be replayed into it.
    if (fs::exists(path + "-wal", error)) {
        fs::rename(path + "-wal", target + "-wal", error);
        if (error) fs::remove(path + "-wal", error);
    }
    fs::remove(path + "-shm", error);
    return result;
}

}  // namespace engine
