/*
 * Routes each finger's events to the listeners that claimed it when it went down. touchBegan
 * offers the touch node by node and files the claimants in m_claims under the touch id; touchMoved
 * looks them up there, and touchEnded and touchCancelled both go through finish, which removes the
 * entry. A touch that nobody claims leaves no entry, so its later events are ignored.
 */
#include "engine/input/touch_dispatcher.hpp"

#include <utility>

#include "engine/input/scene_graph_order.hpp"
#include "engine/scene/node.hpp"

namespace engine {

std::vector<Ref<TouchListener>> TouchDispatcher::listenersInOrder(Node* scene) {
    std::vector<Ref<TouchListener>> out;
    for (Node* node : nodesTopDrawnFirst(scene))
        for (const Ref<TouchListener>& listener : node->touchListeners()) out.push_back(listener);
    return out;
}

void TouchDispatcher::touchBegan(Node* scene, int id, Vec2 location) {
    // The old touch is cancelled at its last known location, even when there is no scene to offer
    // the new one to.
    if (m_claims.count(id)) touchCancelled(id, m_claims[id].touch.location);
    if (!scene) return;

    // Owners are watched: a handler may remove nodes that have not been asked yet.
    std::vector<std::pair<WeakRef<Node>, Ref<TouchListener>>> offers;
    for (Node* node : nodesTopDrawnFirst(scene))
        for (const Ref<TouchListener>& listener : node->touchListeners()) offers.emplace_back(node, listener);

    Claim claim{Touch{id, location, location, location}, {}};
    for (auto& [owner, listener] : offers) {
        Node* node = owner.get();
        // Checked just before asking, because an earlier handler may have stopped the node,
        // disabled the listener or emptied its callback.
        if (!node || !node->isRunning() || !listener->enabled || !listener->onTouchBegan) continue;
        if (!listener->onTouchBegan(claim.touch)) continue;
        claim.claimants.push_back(listener);
        if (listener->swallowTouches) break;
    }
    if (!claim.claimants.empty()) m_claims[id] = std::move(claim);
}

void TouchDispatcher::touchMoved(int id, Vec2 location) {
    auto it = m_claims.find(id);
    if (it == m_claims.end()) return;
    Touch& touch = it->second.touch;
    touch.previousLocation = touch.location;
    touch.location = location;
    // Copies: a handler may end this touch, or begin another.
    const Touch moved = touch;
    const std::vector<Ref<TouchListener>> claimants = it->second.claimants;
    for (const Ref<TouchListener>& listener : claimants)
        if (listener->onTouchMoved) listener->onTouchMoved(moved);
}

void TouchDispatcher::touchEnded(int id, Vec2 location) { finish(id, location, &TouchListener::onTouchEnded); }

void TouchDispatcher::touchCancelled(int id, Vec2 location) {
    finish(id, location, &TouchListener::onTouchCancelled);
}

void TouchDispatcher::finish(int id, Vec2 location, std::function<void(const Touch&)> TouchListener::*call) {
    auto it = m_claims.find(id);
    if (it == m_claims.end()) return;
    // The claim is moved out before the handlers run, so one that begins the same id again makes a
    // fresh claim and does not disturb this loop.
    Claim claim = std::move(it->second);
    m_claims.erase(it);
    claim.touch.previousLocation = claim.touch.location;
    claim.touch.location = location;
    for (const Ref<TouchListener>& listener : claim.claimants) {
        // The member pointer selects the end or the cancel callback.
        const auto& fn = (*listener).*call;
        if (fn) fn(claim.touch);
    }
}

void TouchDispatcher::reset() {
    // The claimants go after the map is empty: their handlers may hold nodes.
    std::map<int, Claim> forgotten;
    forgotten.swap(m_claims);
}

}  // namespace engine
