/*
 * Maps keys to script names by a switch, and names back to keys by searching with that same
 * switch.
 */
#include "engine/input/key_event.hpp"

namespace engine {

const char* keyName(KeyCode key) {
    switch (key) {
        case KeyCode::Escape: return "escape";
        case KeyCode::Space: return "space";
        case KeyCode::Enter: return "enter";
        case KeyCode::Left: return "left";
        case KeyCode::Right: return "right";
        case KeyCode::Up: return "up";
        case KeyCode::Down: return "down";
        case KeyCode::P: return "p";
        case KeyCode::M: return "m";
        case KeyCode::F11: return "f11";
    }
    return "?";
}

std::optional<KeyCode> keyCodeFromName(std::string_view name) {
    // A new key must be in both kAllKeys and the switch above to be found by name.
    for (KeyCode key : kAllKeys)
        if (name == keyName(key)) return key;
    return std::nullopt;
}

// The listener is also in the autorelease pool, so it lives on only while someone holds a Ref.
Ref<KeyListener> KeyListener::create() { return makeObject<KeyListener>(); }

}  // namespace engine
