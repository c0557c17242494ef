// Hands touches to the listeners of the running scene, the node drawn on top first
// (reverse drawing order). Only listeners of running nodes take part. A listener that
// claims a touch keeps it until it ends; a swallowing one hides it from those below.
//
// Listeners of one node are asked in the order they were added. A node that leaves the
// scene while a touch begins is not asked any more; a claimant hears its touch out
// (moves, end or cancel) even if it was disabled meanwhile. A touch id that begins again
// before it ended cancels the old touch first. Unknown ids are ignored.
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
    /// Forgets every touch in flight, telling nobody (used when the running scene changes).
    void reset();
    /// Whether a touch with this id is claimed and in flight.
    bool isClaimed(int id) const { return m_claims.count(id) != 0; }

    /// The listeners of scene in the order a touch is offered to them.
    static std::vector<Ref<TouchListener>> listenersInOrder(Node* scene);

private:
    struct Claim {
        Touch touch;
        std::vector<Ref<TouchListener>> claimants;
    };
    /// Ends the claim of id (removed before anyone is told), calling `call` on each claimant.
    void finish(int id, Vec2 location, std::function<void(const Touch&)> TouchListener::*call);
    std::map<int, Claim> m_claims;
};

}  // namespace engine
