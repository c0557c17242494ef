/*
 * Flattens the scene's listeners into a list and offers the key down it until one consumes it. The
 * overload taking a name looks up the key and forwards to the other.
 */
#include "engine/input/key_dispatcher.hpp"

#include <string>
#include <utility>

#include "engine/base/log.hpp"
#include "engine/input/scene_graph_order.hpp"
#include "engine/scene/node.hpp"

namespace engine {

// Disabled listeners and those without a callback are listed too.
std::vector<Ref<KeyListener>> KeyDispatcher::listenersInOrder(Node* scene) {
    std::vector<Ref<KeyListener>> out;
    for (Node* node : nodesTopDrawnFirst(scene))
        for (const Ref<KeyListener>& listener : node->keyListeners()) out.push_back(listener);
    return out;
}

bool KeyDispatcher::keyPressed(Node* scene, KeyCode key) {
    // Callbacks may change the scene, so the list is complete before the first call. Listeners are
    // held strongly and nodes weakly, which lets a node be freed midway.
    std::vector<std::pair<WeakRef<Node>, Ref<KeyListener>>> offers;
    for (Node* node : nodesTopDrawnFirst(scene))
        for (const Ref<KeyListener>& listener : node->keyListeners()) offers.emplace_back(node, listener);
    for (auto& [owner, listener] : offers) {
        Node* node = owner.get();
        // Checked just before each offer, since an earlier callback may have freed or stopped the
        // node or disabled the listener.
        if (!node || !node->isRunning() || !listener->enabled || !listener->onKeyPressed) continue;
        if (listener->onKeyPressed(key)) return true;
    }
    return false;
}

bool KeyDispatcher::keyPressed(Node* scene, std::string_view name) {
    std::optional<KeyCode> key = keyCodeFromName(name);
    if (!key) {
        log::warn("keys", "unknown key '" + std::string(name) + "'");
        return false;
    }
    return keyPressed(scene, *key);
}

}  // namespace engine
