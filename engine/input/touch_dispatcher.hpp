// Hands touches to the listeners of the running scene, the node drawn on top first
// (reverse drawing order). Only listeners of running nodes take part. A listener that
// claims a touch keeps it until it ends; a swallowing one hides it from those below.
#pragma once

#include <map>
#include <vector>

#include "engine/input/touch.hpp"

namespace engine {

class Node;

class TouchDispatcher {
public:
    void touchBegan(Node* scene, int id, Vec2 location);
    void touchMoved(int id, Vec2 location);
    void touchEnded(int id, Vec2 location);
    void touchCancelled(int id, Vec2 location);
    /// Forgets every touch in flight (used when the running scene changes).
    void reset();

    /// The listeners of scene in the order a touch is offered to them.
    static std::vector<Ref<TouchListener>> listenersInOrder(Node* scene);

private:
    struct Claim {
        Touch touch;
        std::vector<Ref<TouchListener>> claimants;
    };
    std::map<int, Claim> m_claims;
};

}  // namespace engine
