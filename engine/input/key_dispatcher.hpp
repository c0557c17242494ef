// Hands key presses to the key listeners of the running scene, in the touch order (the
// node drawn on top first, a node's listeners in the order added). The first enabled
// listener whose onKeyPressed answers true consumes the key. Only running nodes take part.
#pragma once

#include <string_view>
#include <vector>

#include "engine/input/key_event.hpp"

namespace engine {

class Node;

class KeyDispatcher {
public:
    /// Answers whether a listener consumed the key.
    bool keyPressed(Node* scene, KeyCode key);
    /// By script name; an unknown name logs one line and answers false.
    bool keyPressed(Node* scene, std::string_view name);

    static std::vector<Ref<KeyListener>> listenersInOrder(Node* scene);
};

}  // namespace engine
