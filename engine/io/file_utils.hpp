// Where files are: the resource root (read-only game content) and the writable
// directory (the data dir). Resource paths are relative to the root; absolute paths
// pass through unchanged.
#pragma once

#include <optional>
#include <string>

namespace engine {

class FileUtils {
public:
    static FileUtils& instance();

    void setResourceRoot(const std::string& dir);
    const std::string& resourceRoot() const { return m_resourceRoot; }
    /// The absolute path of a resource path (absolute paths unchanged).
    std::string fullPathForFilename(const std::string& path) const;
    bool isFileExist(const std::string& path) const;

    /// The writable directory, ending with '/'. Created when set (a failure is logged).
    void setWritablePath(const std::string& dir);
    const std::string& writablePath() const { return m_writablePath; }

    /// Whole file (resource or absolute path); logs one line naming the path and why on failure.
    std::optional<std::string> readFile(const std::string& path) const;
    /// Same, with a size cap: a larger file logs and answers nullopt.
    std::optional<std::string> readFile(const std::string& path, std::size_t maxBytes) const;
    /// Writes a whole file (binary, replacing it through a temporary file beside it, so a
    /// failed write leaves the old file whole); a relative path is taken in the writable
    /// directory. Logs and answers false on failure.
    bool writeFile(const std::string& absolutePath, const std::string& bytes) const;

private:
    std::string m_resourceRoot;
    std::string m_writablePath;
};

}  // namespace engine
