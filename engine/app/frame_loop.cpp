/*
 * Starts video and the game, runs numbered frames until one says stop, and answers the exit code
 * kept in the Application. run() picks between a driver that goes flat out and one that sleeps
 * until each step is due; both go through runFrameGuarded(), which turns an exception into a stop
 * with a failure code. The launch must come before makeRenderer(), which needs the view the
 * Director holds by then. Whether to draw is decided per frame, while frame tasks and the engine
 * clock go on either way.
 */
#include "engine/app/frame_loop.hpp"

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <exception>
#include <thread>

#include "engine/app/application.hpp"
#include "engine/app/view.hpp"
#include "engine/base/clock.hpp"
#include "engine/base/event_log.hpp"
#include "engine/base/frame_tasks.hpp"
#include "engine/base/log.hpp"
#include "engine/base/ref.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/director.hpp"

namespace engine {
namespace {

const char* const kTag = "app";
constexpr int kFault = 1;
using WallClock = std::chrono::steady_clock;
// Converted to the wall clock's own unit so that it can be added to its time points directly.
constexpr auto kStepDuration = std::chrono::duration_cast<WallClock::duration>(std::chrono::duration<double>(1.0 / 60.0));

void applyGLAttributes(const GLContextAttrs& attrs) {
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, attrs.red);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, attrs.green);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, attrs.blue);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, attrs.alpha);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, attrs.depth);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, attrs.stencil);
}

}  // namespace

FrameLoop::FrameLoop(Application& app) : m_app(app), m_input(app) {}

FrameLoop::~FrameLoop() = default;

int FrameLoop::run() {
    if (!startUp()) return kFault;
    // The launch may already have called quit(); then no frame runs and that exit code is
    // answered.
    if (!m_app.m_quit) {
        if (m_app.settings().headless && !m_app.settings().realtime) runHeadless();
        else runPaced();
    }
    // Textures outlive the renderer; they drop their handles when they see it gone.
    m_renderer.reset();
    return m_app.m_exitCode;
}

bool FrameLoop::startUp() {
    const RunSettings& settings = m_app.settings();
    // SDL reads the variable when its video starts, so it is set before that; the 1 replaces a
    // value already there.
    if (settings.headless) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log::error(kTag, std::string("cannot start SDL's video: ") + SDL_GetError());
        return false;
    }
    View::setFrameSizeOverride(settings.windowWidth, settings.windowHeight);

    m_app.m_frame = 0;
    EventLog::instance().setFrame(0);
    // Stays false when the launch throws, so an exception and a false answer share the exit below.
    bool launched = false;
    try {
        // SDL takes GL attributes into account when a window is created, so they are applied
        // before the launch.
        m_app.initGLContextAttrs();
        applyGLAttributes(Application::glContextAttrs());
        launched = m_app.applicationDidFinishLaunching();
    } catch (const std::exception& e) {
        log::error(kTag, std::string("the launch failed: ") + e.what());
    } catch (...) {
        log::error(kTag, "the launch failed");
    }
    if (!launched) {
        log::error(kTag, "the application did not finish launching");
        return false;
    }
    makeRenderer();
    return true;
}

void FrameLoop::makeRenderer() {
    View* view = Director::instance().view();
    if (!view) {
        log::error(kTag, "the application made no view: nothing will be drawn");
        return;
    }
    const bool headless = m_app.settings().headless;
    if (view->window()) m_renderer = Renderer::createForWindow(static_cast<SDL_Window*>(view->window()), headless);
    else m_renderer = Renderer::createOffscreen(static_cast<int>(view->frameSize().width),
                                                static_cast<int>(view->frameSize().height));
    // No renderer was logged by the renderer: the loop still runs, undrawn.
}

void FrameLoop::runHeadless() {
    // Numbering starts at 1, since frame 0 is the launch. The true has no effect here: runFrame()
    // looks at shown only when windowed.
    while (!runFrameGuarded(m_nextFrame++, true)) {}
}

void FrameLoop::runPaced() {
    const bool headless = m_app.settings().headless;
    // The time at which the next step is due, moved on by whole steps.
    WallClock::time_point next = WallClock::now();
    for (;;) {
        const WallClock::time_point now = WallClock::now();
        // The clock is read again after the sleep, so the steps due are counted from the actual
        // waking time.
        if (now < next) {
            std::this_thread::sleep_until(next);
            continue;
        }
        // A headless run paced to real time never skips drawing (it draws on request only),
        // and a window shows only the last of the steps it had to catch up.
        int due = static_cast<int>((now - next) / kStepDuration) + 1;
        // Counts the step due now plus each whole one missed. At about 16.7 ms a step, 40 ms late
        // gives 2 + 1 = 3 steps; 90 ms late gives 6, cut to 4.
        if (due > kMaxCatchUpSteps) due = kMaxCatchUpSteps;
        for (int step = 1; step <= due; ++step)
            if (runFrameGuarded(m_nextFrame++, headless || step == due)) return;
        // Counted from the planned time and not from now, so small oversleeps do not add up to a
        // slower rate.
        next += kStepDuration * due;
        // More than the catch-up allows: let the lost time go rather than race after it.
        if (WallClock::now() - next > kStepDuration * kMaxCatchUpSteps) next = WallClock::now();
    }
}

bool FrameLoop::runFrameGuarded(long long frame, bool shown) {
    try {
        return runFrame(frame, shown);
    } catch (const std::exception& e) {
        log::error(kTag, formatText("frame %lld failed: %s", frame, e.what()));
    } catch (...) {
        log::error(kTag, formatText("frame %lld failed", frame));
    }
    // Replaces an exit code the game may have set earlier, so a failed frame is not reported as a
    // normal end.
    m_app.quit(kFault);
    return true;
}

bool FrameLoop::runFrame(long long frame, bool shown) {
    const RunSettings& settings = m_app.settings();
    FrameObserver* observer = settings.observer;
    Director& director = Director::instance();

    m_app.m_frame = frame;
    EventLog::instance().setFrame(frame);
    if (observer) observer->frameBegan(frame);
    m_input.pollEvents();
    FrameTasks::runAll();
    if (director.isAnimating()) director.tick(kFrameStep);

    // Evaluated after the tick, so a requestDrawing() made by game code in this frame already
    // counts for it.
    const bool asked = (observer && observer->needsDrawing(frame)) || m_app.m_drawRequested;
    // Being asked overrides both a skipped catch-up step and a minimized window; renderAll matters
    // only when headless.
    const bool drawn = settings.headless ? asked || settings.renderAll : asked || (shown && !m_input.isMinimized());
    if (drawn) {
        // Cleared before draw(), so a request made while drawing holds for the next frame.
        m_app.m_drawRequested = false;
        draw();
        if (!settings.headless && m_renderer) m_renderer->present();
    }
    if (observer) observer->frameEnded(frame);
    // Comes after frameEnded(), so objects autoreleased during the frame are still there for the
    // observer.
    AutoreleasePool::current().drain();
    // Advances by the fixed step whether or not the frame was drawn or late, so engine time
    // follows the frame count and not the wall clock.
    Clock::advanceFrame(1.0 / 60.0);
    // The only place in a frame where m_quit is looked at, so a frame that calls quit() still runs
    // to its end, drawing and draining included.
    return (observer && observer->shouldStop(frame)) || m_app.m_quit;
}

// Size and scale are read from the view at each draw, so a change takes effect with the next drawn
// frame. Without a renderer or a view nothing is drawn, and the loop goes on.
void FrameLoop::draw() {
    View* view = Director::instance().view();
    if (!m_renderer || !view) return;
    const Size frame = view->frameSize();
    m_renderer->beginFrame(static_cast<int>(frame.width), static_cast<int>(frame.height), view->scaleX(),
                           view->scaleY());
    Director::instance().drawScene(*m_renderer);
    m_renderer->endFrame();
}

}  // namespace engine
