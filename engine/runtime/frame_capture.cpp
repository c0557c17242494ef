/*
 * Forwards the path to the current renderer's PNG writer, and itself reports only the case of
 * having no renderer.
 */
#include "engine/runtime/frame_capture.hpp"

#include "engine/base/log.hpp"
#include "engine/render/renderer.hpp"

namespace engine {

bool saveFramePng(const std::string& path) {
    Renderer* renderer = Renderer::current();
    if (!renderer) {
        log::error("screenshot", "cannot write '" + path + "': no renderer is running");
        return false;
    }
    return renderer->saveFramePng(path);
}

}  // namespace engine
