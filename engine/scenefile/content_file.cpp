/*
 * Loads a whole file as raw bytes, or returns early with a reason in error and text left empty.
 * The size limit is checked before the buffer is allocated, so an oversized file costs no memory.
 */
#include "engine/scenefile/content_file.hpp"

#include <fstream>
#include <system_error>
#include <filesystem>

#include "engine/base/log.hpp"
#include "engine/io/file_utils.hpp"

namespace engine {

ContentFileText readContentFile(const std::string& path, std::size_t maxBytes) {
    ContentFileText out;
    const std::string full = FileUtils::instance().fullPathForFilename(path);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(full, ec)) {
        out.error = "not found";
        return out;
    }
    const std::uintmax_t size = std::filesystem::file_size(full, ec);
    if (ec) {
        out.error = "cannot be read (" + ec.message() + ")";
        return out;
    }
    if (size > maxBytes) {
        out.error = maxBytes >= (1u << 20) ? formatText("larger than %zu MiB", maxBytes >> 20)
                                           : formatText("larger than %zu bytes", maxBytes);
        return out;
    }
    std::ifstream in(full, std::ios::binary);
    std::string text(static_cast<std::size_t>(size), '\0');
    // A file that shrank after it was measured gives a short read, which fails here instead of
    // returning text padded with zeros.
    if (!in || !in.read(text.data(), static_cast<std::streamsize>(text.size()))) {
        out.error = "cannot be read";
        return out;
    }
    out.text = std::move(text);
    return out;
}

}  // namespace engine
