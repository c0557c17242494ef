/*
 * Loads a scene file, builds its node tree without running a frame, and prints the tree with the
 * timeline's length. The ordered JSON type keeps "root" ahead of "timeline" in the text.
 */
#include "engine/runtime/scene_file_dump.hpp"

#include "engine/runtime/node_dump.hpp"
#include "engine/scene/node.hpp"
#include "engine/scenefile/scene_reader.hpp"

namespace engine {

std::optional<std::string> sceneFileDump(const std::string& path, std::string& error) {
    std::shared_ptr<const SceneFileRecord> record = SceneReader::loadFile(path);
    // A failed load skips building the node, so one test of root covers both failures. Past that
    // test record is not null, which the timeline lines below rely on.
    Ref<Node> root = record ? SceneReader::createNode(path) : nullptr;
    if (!root) {
        error = SceneReader::lastError().empty() ? "the file does not load" : SceneReader::lastError();
        return std::nullopt;
    }
    nlohmann::ordered_json out;
    out["root"] = describeTree(*root);
    out["timeline"] = record->timeline ? nlohmann::ordered_json{{"duration", record->timeline->duration}}
                                       : nlohmann::ordered_json(nullptr);
    return dumpText(out);
}

}  // namespace engine
