/*
 * Holds one C file handle that open sets, record appends to and close clears. A null handle means
 * not recording, which lets record and close be called at any time, also twice.
 */
#include "engine/runtime/input_recorder.hpp"

#include <cerrno>
#include <cstring>

#include "engine/base/log.hpp"

namespace engine {

InputRecorder::~InputRecorder() { close(); }

std::string InputRecorder::open(const std::string& path, const RecordingHeader& header) {
    // Ends an earlier recording first, so opening again does not leak its handle.
    close();
    m_file = std::fopen(path.c_str(), "w");
    if (!m_file) return "--record: cannot write '" + path + "' (" + std::strerror(errno) + ")";
    m_path = path;
    m_failed = false;
    const std::string text = formatRecordingHeader(header);
    if (std::fwrite(text.data(), 1, text.size(), m_file) != text.size() || std::fflush(m_file) != 0) {
        // Without a complete header the recorder goes back to closed, so isOpen answers false and
        // later events are dropped.
        close();
        return "--record: cannot write '" + path + "'";
    }
    return {};
}

void InputRecorder::record(const ScriptEvent& event) {
    if (!m_file) return;
    const std::string line = formatScriptEvent(event) + "\n";
    const bool written = std::fwrite(line.data(), 1, line.size(), m_file) == line.size() && std::fflush(m_file) == 0;
    if (!written && !m_failed) {
        m_failed = true;   // one line, not one per event
        log::error("record", "cannot write to '" + m_path + "': the recording is incomplete");
    }
}

void InputRecorder::close() {
    if (m_file) std::fclose(m_file);
    m_file = nullptr;
}

}  // namespace engine
