/*
 * Resolves resource names against a configured root and reads and writes whole files. Reads go
 * through fullPathForFilename, while a write under a relative name goes to the writable folder, so
 * the two may mean different files for the same name. Both folders are plain text prefixes held by
 * the one shared instance. Read and write failures are logged and come back as nullopt or false.
 */
#include "engine/io/file_utils.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/base/log.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;
const char* const kTag = "file";

// Keeps a lone "/" because stripping it would turn the root folder into an empty path: "/data//"
// becomes "/data", but "/" stays.
std::string withoutTrailingSlashes(std::string dir) {
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}

bool isAbsolute(const std::string& path) { return !path.empty() && path.front() == '/'; }

/// Why path cannot be read as a whole file, or "" when it can be opened.
std::string whyUnreadable(const std::string& fullPath) {
    // The error_code overload keeps the check from throwing, so a failure to look up the path
    // becomes an answer like the others.
    std::error_code error;
    const fs::file_status status = fs::status(fullPath, error);
    if (error || !fs::exists(status)) return "no such file";
    if (fs::is_directory(status)) return "it is a folder";
    return "";
}

}  // namespace

FileUtils& FileUtils::instance() {
    static FileUtils utils;
    return utils;
}

void FileUtils::setResourceRoot(const std::string& dir) { m_resourceRoot = withoutTrailingSlashes(dir); }

std::string FileUtils::fullPathForFilename(const std::string& path) const {
    // With no root set, a relative path is returned as it is and so depends on the process's
    // working directory.
    if (path.empty() || isAbsolute(path) || m_resourceRoot.empty()) return path;
    // A root of "/" already ends in the separator. With root "/game", "ui/a.png" gives
    // "/game/ui/a.png".
    return m_resourceRoot == "/" ? "/" + path : m_resourceRoot + "/" + path;
}

bool FileUtils::isFileExist(const std::string& path) const {
    if (path.empty()) return false;
    std::error_code error;
    // A folder answers false here, and so does a path whose lookup fails.
    return fs::is_regular_file(fullPathForFilename(path), error);
}

void FileUtils::setWritablePath(const std::string& dir) {
    if (dir.empty()) {
        m_writablePath.clear();
        return;
    }
    // The new path stays set even if the folder cannot be made; later writes then report their own
    // errors.
    m_writablePath = withoutTrailingSlashes(dir);
    if (m_writablePath != "/") m_writablePath += '/';
    std::error_code error;
    fs::create_directories(m_writablePath, error);
    if (error) log::error(kTag, "cannot make the writable folder '" + m_writablePath + "': " + error.message());
}

std::optional<std::string> FileUtils::readFile(const std::string& path) const {
    // The largest size_t serves as "no cap", since no string can grow past it.
    return readFile(path, static_cast<std::size_t>(-1));
}

std::optional<std::string> FileUtils::readFile(const std::string& path, std::size_t maxBytes) const {
    if (path.empty()) {
        log::warn(kTag, "cannot read a file with an empty name");
        return std::nullopt;
    }
    const std::string full = fullPathForFilename(path);
    if (std::string why = whyUnreadable(full); !why.empty()) {
        log::warn(kTag, "cannot read '" + full + "': " + why);
        return std::nullopt;
    }
    std::ifstream in(full, std::ios::binary);
    if (!in) {
        log::warn(kTag, "cannot read '" + full + "': " + std::strerror(errno));
        return std::nullopt;
    }
    std::string bytes;
    char chunk[64 * 1024];
    // Read in chunks rather than trusting the size on disk: a file may grow while it is read.
    while (in) {
        in.read(chunk, sizeof chunk);
        const auto got = static_cast<std::size_t>(in.gcount());
        // Tested before appending, so the string never holds more than maxBytes. A file of exactly
        // maxBytes passes.
        if (bytes.size() + got > maxBytes) {
            log::warn(kTag, formatText("cannot read '%s': larger than %zu bytes", full.c_str(), maxBytes));
            return std::nullopt;
        }
        // The last read usually comes up short and sets the fail bit, but its gcount bytes still
        // count, so they are appended before the loop tests the stream again.
        bytes.append(chunk, got);
    }
    // Reaching the end also sets the fail bit, so only bad() tells a real read error from a normal
    // finish.
    if (in.bad()) {
        log::warn(kTag, "cannot read '" + full + "': read error");
        return std::nullopt;
    }
    return bytes;
}

bool FileUtils::writeFile(const std::string& absolutePath, const std::string& bytes) const {
    if (absolutePath.empty()) {
        log::error(kTag, "cannot write a file with an empty name");
        return false;
    }
    const std::string path = isAbsolute(absolutePath) ? absolutePath : m_writablePath + absolutePath;
    // Write beside the file, then rename over it: a failed write never leaves half a file.
    const std::string temporary = path + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) {
            log::error(kTag, "cannot write '" + path + "': " + std::strerror(errno));
            return false;
        }
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes the buffered bytes, so an error such as a full disk shows in the stream
        // state before the rename can replace the old file.
        out.close();
        if (!out) {
            std::remove(temporary.c_str());
            log::error(kTag, "cannot write '" + path + "': write error");
            return false;
        }
    }
    std::error_code error;
    fs::rename(temporary, path, error);
    if (error) {
        // The target has not been replaced at this point; only the temporary file has to go.
        std::remove(temporary.c_str());
        log::error(kTag, "cannot write '" + path + "': " + error.message());
        return false;
    }
    return true;
}

}  // namespace engine
