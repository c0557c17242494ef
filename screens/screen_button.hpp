// Wiring a screen's buttons found by tag in its loaded scene files: the pressed zoom on
// and one click handler. Shared by the pause menu, the game-over screen and the help pages.
#pragma once

#include <functional>

#include "engine/scene/node.hpp"

namespace engine {
class Button;
}

/// The button with tag under root, given the pressed zoom and handler. A missing tag (or
/// a node that is not a button) logs one line naming file and tag and answers null; the
/// rest of the screen still works.
engine::Button* wireScreenButton(engine::Node* root, int tag, const char* file,
                                 std::function<void(engine::Node*)> handler);
