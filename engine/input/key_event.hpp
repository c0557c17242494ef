// The keys the game answers to, and the listener that hears them. A key press is offered
// to the listeners on the running scene's nodes, top drawn first (the touch order); the
// first listener that answers true consumes it. Key names are those of scripts: "escape",
// "space", "enter", "left", "right", "up", "down", "p", "m", "f11".
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string_view>

#include "engine/base/ref.hpp"

namespace engine {

enum class KeyCode { Escape, Space, Enter, Left, Right, Up, Down, P, M, F11 };

/// Every key, in the order of KeyCode.
inline constexpr std::array<KeyCode, 10> kAllKeys = {KeyCode::Escape, KeyCode::Space, KeyCode::Enter,
                                                     KeyCode::Left,   KeyCode::Right, KeyCode::Up,
                                                     KeyCode::Down,   KeyCode::P,     KeyCode::M,
                                                     KeyCode::F11};

/// The script name of a key ("escape", ...).
const char* keyName(KeyCode key);
/// The key of a script name (exact, lower case), or nothing for an unknown name.
std::optional<KeyCode> keyCodeFromName(std::string_view name);

class KeyListener : public Object {
public:
    static Ref<KeyListener> create();
    bool init() { return true; }
    /// Answers whether it consumed the key (then no listener below hears it).
    std::function<bool(KeyCode)> onKeyPressed;
    bool enabled = true;
};

}  // namespace engine
