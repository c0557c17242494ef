// Turns the window's SDL events into the game's input: the left mouse button is the
// finger (touches at design-space locations, id 0), keys go to the key dispatcher,
// minimising and restoring the window send the application to the background and back,
// and closing the window ends the loop. Owned by the frame loop; polls on its thread.
#pragma once

#include <cstdint>

#include "engine/base/geometry.hpp"

union SDL_Event;

namespace engine {

class Application;
class View;

/// Window coordinates of a mouse event to design units (through the frame size when the
/// window's size differs from it). The input recorder uses the same conversion, so a
/// replay hands the game the very same floats.
Vec2 windowToDesign(int x, int y, std::uint32_t windowId);

class WindowInput {
public:
    /// app is borrowed and outlives the input.
    explicit WindowInput(Application& app) : m_app(app) {}

    /// Handles every event waiting in SDL's queue.
    void pollEvents();
    void handle(const SDL_Event& event);
    /// Whether the window is minimised (nothing is shown, so nothing need be drawn).
    bool isMinimized() const { return m_minimized; }

private:
    void handleWindowEvent(const SDL_Event& event);
    void handleKey(const SDL_Event& event);

    Application& m_app;
    bool m_fingerDown = false;
    bool m_minimized = false;
};

}  // namespace engine
