// --screenshot: the frame just drawn, as a PNG of the window size.
#pragma once

#include <string>

namespace engine {

/// Writes the frame the renderer drew last to path. Answers false, after one log line
/// naming the path and why, when there is no drawn frame or the file cannot be written.
bool saveFramePng(const std::string& path);

}  // namespace engine
