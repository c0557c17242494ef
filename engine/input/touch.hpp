// One finger on the screen, and the one-by-one listener that handles it. Locations are
// world-space design units (origin bottom left). On the desktop the mouse is the finger.
#pragma once

#include <functional>

#include "engine/base/geometry.hpp"
#include "engine/base/ref.hpp"

namespace engine {

struct Touch {
    int id = 0;
    Vec2 location;
    Vec2 previousLocation;
    Vec2 startLocation;
};

/// Callbacks left empty are skipped (a listener with no onTouchBegan claims nothing).
/// A disabled listener is not offered new touches; one that claimed a touch hears it out.
class TouchListener : public Object {
public:
    static Ref<TouchListener> create();
    bool init() { return true; }
    /// Answers whether the listener claims the touch; only a claiming listener sees the
    /// touch's moves and end.
    std::function<bool(const Touch&)> onTouchBegan;
    std::function<void(const Touch&)> onTouchMoved;
    std::function<void(const Touch&)> onTouchEnded;
    std::function<void(const Touch&)> onTouchCancelled;
    /// A claimed touch is not offered to the listeners below this one.
    bool swallowTouches = false;
    bool enabled = true;
};

}  // namespace engine
