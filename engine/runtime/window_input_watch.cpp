/*
 * Translates SDL events into script events and hands them to InputDelivery, stamped with a frame
 * number. SDL calls onEvent for each event, note filters and converts it, and handlingFrame picks
 * the frame from two fields: m_frame, set by frameBegan, and m_polled, set by a frame task. The
 * button, minimised and quit flags drop repeats, so presses pair with releases and a minimise with
 * a restore.
 */
#include "engine/runtime/window_input_watch.hpp"

#include "engine/app/window_input.hpp"

#include <SDL.h>

#include <algorithm>

#include "engine/app/view.hpp"
#include "engine/base/frame_tasks.hpp"
#include "engine/runtime/input_delivery.hpp"
#include "engine/scene/director.hpp"

namespace engine {
namespace {

// The name that stop() uses to remove the task start() added; both must use the same one.
const char* const kPolledTask = "runtime.window-input";

// The script name of a key, or null for a key that is not recorded. Both Enter keys give "enter",
// so a recording does not tell them apart.
const char* keyName(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE: return "escape";
        case SDLK_SPACE: return "space";
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return "enter";
        case SDLK_LEFT: return "left";
        case SDLK_RIGHT: return "right";
        case SDLK_UP: return "up";
        case SDLK_DOWN: return "down";
        case SDLK_p: return "p";
        case SDLK_m: return "m";
        case SDLK_F11: return "f11";
        default: return nullptr;
    }
}

}  // namespace

WindowInputWatch::WindowInputWatch(InputDelivery& input) : m_input(input) {}

// SDL and the frame task both hold a bare pointer to this object, so they must let go before it
// dies.
WindowInputWatch::~WindowInputWatch() { stop(); }

void WindowInputWatch::start() {
    if (m_watching) return;
    m_watching = true;
    SDL_AddEventWatch(&WindowInputWatch::onEvent, this);
    // Frame tasks run right after the frame loop has polled the window: an event that
    // arrives later in the frame is handled by the next frame's poll.
    FrameTasks::add(kPolledTask, [this] { m_polled = true; });
}

void WindowInputWatch::stop() {
    if (!m_watching) return;
    m_watching = false;
    SDL_DelEventWatch(&WindowInputWatch::onEvent, this);
    FrameTasks::remove(kPolledTask);
}

// Clearing m_polled marks the time before this frame's poll, when events still belong to this
// frame.
void WindowInputWatch::frameBegan(long long frame) {
    start();   // SDL is up once frames run
    m_frame = frame;
    m_polled = false;
}

// With m_frame 5, an event seen before the frame task runs gets 5 and one seen after it gets 6.
// Before the first frame m_frame is 0, and the result is raised to 1, the lowest frame a script
// has.
long long WindowInputWatch::handlingFrame() const { return std::max(1LL, m_polled ? m_frame + 1 : m_frame); }

// A plain static function because SDL takes a C callback; self is the pointer given to
// SDL_AddEventWatch. SDL ignores what an event watch returns, so 0 does not hold the event back.
int WindowInputWatch::onEvent(void* self, SDL_Event* event) {
    static_cast<WindowInputWatch*>(self)->note(*event);
    return 0;
}

void WindowInputWatch::note(const SDL_Event& event) {
    ScriptEvent out;
    out.frame = handlingFrame();
    auto send = [this, &out](ScriptEventKind kind) {
        out.kind = kind;
        m_input.noteWindowEvent(out);
    };
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            // A second press while the button is held is dropped, so each recorded Down is
            // followed by an Up before the next Down.
            if (event.button.button != SDL_BUTTON_LEFT || m_buttonDown) return;
            m_buttonDown = true;
            out.point = windowToDesign(event.button.x, event.button.y, event.button.windowID);
            send(ScriptEventKind::Down);
            return;
        case SDL_MOUSEMOTION:
            // Motion counts only as a drag; hovering is not recorded.
            if (!m_buttonDown) return;
            out.point = windowToDesign(event.motion.x, event.motion.y, event.motion.windowID);
            send(ScriptEventKind::Move);
            return;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button != SDL_BUTTON_LEFT || !m_buttonDown) return;
            m_buttonDown = false;
            out.point = windowToDesign(event.button.x, event.button.y, event.button.windowID);
            send(ScriptEventKind::Up);
            return;
        case SDL_KEYDOWN:
            // The system's auto-repeat is left out: holding a key records one Key event.
            if (event.key.repeat || !keyName(event.key.keysym.sym)) return;
            out.key = keyName(event.key.keysym.sym);
            send(ScriptEventKind::Key);
            return;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_MINIMIZED && !m_minimized) {
                m_minimized = true;
                send(ScriptEventKind::Home);   // the window's minimise tells the host first
                send(ScriptEventKind::Background);
            } else if (event.window.event == SDL_WINDOWEVENT_RESTORED && m_minimized) {
                m_minimized = false;
                send(ScriptEventKind::Foreground);
            } else if (event.window.event == SDL_WINDOWEVENT_CLOSE && !m_quit) {
                m_quit = true;
                send(ScriptEventKind::Quit);
            }
            return;
        case SDL_QUIT:
            // Closing the last window sends both: one quit in the recording.
            if (!m_quit) send(ScriptEventKind::Quit);
            m_quit = true;
            return;
        default: return;
    }
}

}  // namespace engine
