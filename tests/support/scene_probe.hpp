// Small helpers for tests that drive screens: find nodes, tap them, collect events.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/node.hpp"

/// Taps the world-space centre of node through the touch dispatcher of the running scene.
void tapNode(engine::Node* node);
/// The first node of type T in pre-order under root.
template <class T>
T* findNodeOfType(engine::Node* root) {
    if (!root) return nullptr;
    if (auto* hit = dynamic_cast<T*>(root)) return hit;
    for (const auto& child : root->children())
        if (T* hit = findNodeOfType<T>(child.get())) return hit;
    return nullptr;
}

/// Collects the --events trail while alive.
class EventRecorder {
public:
    EventRecorder();
    ~EventRecorder();
    /// The events of a kind and call ("audio", "playEffect").
    std::vector<nlohmann::json> calls(const std::string& kind, const std::string& call) const;
    std::vector<nlohmann::json> events;
};
