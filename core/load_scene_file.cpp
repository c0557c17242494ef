/*
 * Wraps the scene reader so that callers get a usable node even when loading fails.
 */
#include "core/load_scene_file.hpp"

#include "engine/scenefile/scene_reader.hpp"

engine::Ref<engine::Node> loadSceneFile(const std::string& path) {
    engine::Ref<engine::Node> node = engine::SceneReader::createNode(path);
    return node ? node : engine::Node::create();
}
