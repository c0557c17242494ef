// Scene: the root of what the director shows. Layer: a full-window node (content size =
// the design window size) that screens derive from. Both have anchor (0, 0) at (0, 0).
#pragma once

#include "engine/scene/node.hpp"

namespace engine {

class Scene : public Node {
public:
    static Ref<Scene> create();
    bool init() override;
    /// For the scene events: the class of the scene's main layer (its first child), or
    /// this scene's own class when it has no children.
    virtual std::string mainLayerName() const;
};

class Layer : public Node {
public:
    static Ref<Layer> create();
    bool init() override;
};

}  // namespace engine
