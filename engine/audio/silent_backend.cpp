/*
 * Answers load and play requests by one shared check that the file can be read, remembering the
 * files that passed.
 */
#include "engine/audio/silent_backend.hpp"

#include <filesystem>
#include <fstream>

#include "engine/base/log.hpp"

namespace engine {

bool SilentBackend::check(const std::string& file, const char* what) {
    if (m_loaded.count(file)) return true;
    // With an error code passed in, is_regular_file reports a failure by answering false instead
    // of throwing.
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error) || !std::ifstream(file, std::ios::binary)) {
        log::warn("audio", formatText("cannot load the %s '%s': no readable file", what, file.c_str()));
        return false;
    }
    // Only successes are remembered, so a missing file is looked for, and warned about, on each
    // request.
    m_loaded.insert(file);
    return true;
}

bool SilentBackend::loadMusic(const std::string& file) { return check(file, "music"); }
bool SilentBackend::playMusic(const std::string& file, bool) { return check(file, "music"); }
bool SilentBackend::loadEffect(const std::string& file) { return check(file, "effect"); }
bool SilentBackend::playEffect(const std::string& file, const EffectPlay&) { return check(file, "effect"); }

}  // namespace engine
