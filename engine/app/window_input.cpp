/*
 * Drains SDL's event queue and hands each event to the part of the engine it concerns: touches and
 * keys to the director's dispatchers, window changes and quitting to the application. Mouse
 * positions go through windowToDesign first, which relies on the director's view to convert. Two
 * flags carry state between events: one pairs a press with its release, the other pairs minimising
 * with restoring.
 */
#include "engine/app/window_input.hpp"

#include <SDL.h>

#include <optional>

#include "engine/app/application.hpp"
#include "engine/app/view.hpp"
#include "engine/base/log.hpp"
#include "engine/scene/director.hpp"
#include "engine/scene/scene.hpp"

namespace engine {
namespace {

constexpr int kFingerId = 0;

// Keys without an entry give no value, and handleKey then drops the press.
std::optional<KeyCode> keyOf(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE: return KeyCode::Escape;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return KeyCode::Enter;
        case SDLK_LEFT: return KeyCode::Left;
        case SDLK_RIGHT: return KeyCode::Right;
        case SDLK_UP: return KeyCode::Up;
        case SDLK_DOWN: return KeyCode::Down;
        case SDLK_p: return KeyCode::P;
        case SDLK_m: return KeyCode::M;
        case SDLK_F11: return KeyCode::F11;
        default: return std::nullopt;
    }
}

}  // namespace

Vec2 windowToDesign(int x, int y, std::uint32_t windowId) {
    View* view = Director::instance().view();
    // With no view there is nothing to scale by, so window coordinates come back as they are, y
    // still running down.
    if (!view) return Vec2(static_cast<float>(x), static_cast<float>(y));
    Vec2 pixel(static_cast<float>(x), static_cast<float>(y));
    int w = 0, h = 0;
    if (SDL_Window* window = SDL_GetWindowFromID(windowId)) SDL_GetWindowSize(window, &w, &h);
    const Size frame = view->frameSize();
    // In a 1280x720 window over a 640x360 frame, (200, 100) becomes pixel (100, 50). An unknown
    // window id leaves w and h at 0 and skips this.
    if (w > 0 && h > 0 && (w != frame.width || h != frame.height))
        pixel = Vec2(pixel.x * frame.width / w, pixel.y * frame.height / h);
    return view->pixelToDesign(pixel);
}

void WindowInput::pollEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) handle(event);
}

void WindowInput::handle(const SDL_Event& event) {
    Director& director = Director::instance();
    TouchDispatcher& touches = director.touchDispatcher();
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            // A second press before the release is dropped, so one finger gets one began, then
            // moves, then one ended.
            if (event.button.button != SDL_BUTTON_LEFT || m_fingerDown) break;
            m_fingerDown = true;
            touches.touchBegan(director.runningScene(), kFingerId,
                               windowToDesign(event.button.x, event.button.y, event.button.windowID));
            break;
        case SDL_MOUSEMOTION:
            if (m_fingerDown)
                touches.touchMoved(kFingerId, windowToDesign(event.motion.x, event.motion.y, event.motion.windowID));
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button != SDL_BUTTON_LEFT || !m_fingerDown) break;
            m_fingerDown = false;
            touches.touchEnded(kFingerId, windowToDesign(event.button.x, event.button.y, event.button.windowID));
            break;
        case SDL_KEYDOWN: handleKey(event); break;
        case SDL_WINDOWEVENT: handleWindowEvent(event); break;
        case SDL_QUIT: m_app.quit(0); break;
        default: break;
    }
}

void WindowInput::handleKey(const SDL_Event& event) {
    // Holding a key makes SDL send more key-down events; only the first counts as a press.
    if (event.key.repeat) return;
    const std::optional<KeyCode> key = keyOf(event.key.keysym.sym);
    if (!key) return;
    Director& director = Director::instance();
    director.keyDispatcher().keyPressed(director.runningScene(), *key);
}

void WindowInput::handleWindowEvent(const SDL_Event& event) {
    switch (event.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
            // A repeated event must not send the application to the background twice.
            if (m_minimized) break;
            m_minimized = true;
            if (m_app.settings().beforeBackground) m_app.settings().beforeBackground();
            m_app.applicationDidEnterBackground();
            break;
        case SDL_WINDOWEVENT_RESTORED:
            if (!m_minimized) break;   // also sent when a maximised window is restored
            m_minimized = false;
            m_app.applicationWillEnterForeground();
            break;
        // SDL also sends SDL_QUIT when the last window closes, so one click can reach quit twice.
        case SDL_WINDOWEVENT_CLOSE: m_app.quit(0); break;
        default: break;
    }
}

}  // namespace engine
