// --record: writes every input event of the run, as script lines, to a file headed by
// the options that make the run reproducible (RecordingHeader). Each line is flushed
// as it is written, so a run that ends badly still leaves what it did.
#pragma once

#include <cstdio>
#include <string>

#include "engine/runtime/recording_header.hpp"
#include "engine/runtime/script.hpp"

namespace engine {

class InputRecorder {
public:
    InputRecorder() = default;
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    /// Creates (truncates) path and writes the header. Answers an error naming the
    /// file, or empty on success.
    std::string open(const std::string& path, const RecordingHeader& header);
    bool isOpen() const { return m_file != nullptr; }
    /// Appends the event (does nothing when not open). Events come in frame order.
    void record(const ScriptEvent& event);
    void close();

private:
    std::FILE* m_file = nullptr;
    std::string m_path;
    bool m_failed = false;
};

}  // namespace engine
