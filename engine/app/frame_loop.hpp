// The frame loop behind Application::run(). Start-up: SDL's video (the "offscreen"
// driver when headless), the GL attributes, the launch (frame 0), the renderer for the
// view's window. Then frames N = 1, 2, ... each in this order:
//   frame N begins (observer) -> window events -> frame tasks -> director tick (1/60 s,
//   while animating) -> draw (windowed: each shown frame; headless: only when the
//   observer, --render-all or Application::requestDrawing() asks) -> present (windowed)
//   -> frame N ends (observer) -> autorelease pool drained -> engine clock + 1/60 s,
// until the observer says stop or the application quits. Windowed frames keep to
// wall-clock time (at most 4 steps to catch up, then the lag is forgotten); headless
// frames run as fast as they go, or at 60 a second with settings.realtime.
#pragma once

#include <memory>

#include "engine/app/window_input.hpp"

namespace engine {

class Application;
class Renderer;

/// The fixed step of every frame, the float of 1/60 s.
constexpr float kFrameStep = 0.016666668f;
/// The most steps a late windowed loop runs before it shows a frame.
constexpr int kMaxCatchUpSteps = 4;

class FrameLoop {
public:
    /// app is borrowed; its settings are the run's.
    explicit FrameLoop(Application& app);
    ~FrameLoop();
    FrameLoop(const FrameLoop&) = delete;
    FrameLoop& operator=(const FrameLoop&) = delete;

    /// Start-up, frames, and the renderer's end. Answers the exit code.
    int run();

private:
    bool startUp();
    void makeRenderer();
    void runHeadless();
    void runPaced();
    /// One frame; shown says whether it is a frame the window shows. Answers whether to stop.
    bool runFrame(long long frame, bool shown);
    bool runFrameGuarded(long long frame, bool shown);
    void draw();

    Application& m_app;
    WindowInput m_input;
    std::unique_ptr<Renderer> m_renderer;
    long long m_nextFrame = 1;
};

}  // namespace engine
