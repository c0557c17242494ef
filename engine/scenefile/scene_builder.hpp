// Builds a fresh node tree from a scene file's record. Every node built gets cascading
// opacity and its id as timeline id. Pictures, frames and particle files the record
// names are looked up as it builds: a missing one is logged by its loader and the node
// is built without it, so building never fails.
#pragma once

#include "engine/base/ref.hpp"
#include "engine/scenefile/scene_record.hpp"

namespace engine {

class Node;

class SceneBuilder {
public:
    static Ref<Node> build(const NodeRecord& record);
};

}  // namespace engine
