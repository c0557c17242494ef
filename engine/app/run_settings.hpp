// How the frame loop runs: the part of the command line the engine itself obeys.
#pragma once

#include <functional>
#include <string>

namespace engine {

/// The runtime's view into the frame loop (script input, screenshots, dumps).
class FrameObserver {
public:
    virtual ~FrameObserver() = default;
    /// Start of frame N (N from 1), before the frame's input is handled and its update runs.
    virtual void frameBegan(long long /*frame*/) {}
    /// Whether frame N must be drawn in a headless run.
    virtual bool needsDrawing(long long /*frame*/) { return false; }
    /// End of frame N, after it was drawn (or not).
    virtual void frameEnded(long long /*frame*/) {}
    /// True stops the loop after frame N.
    virtual bool shouldStop(long long /*frame*/) { return false; }
};

struct RunSettings {
    bool headless = false;
    /// Headless, paced at 60 frames a second of wall-clock time.
    bool realtime = false;
    /// Headless: draw every frame.
    bool renderAll = false;
    /// Window size in pixels; 0 keeps the size the game asks for.
    int windowWidth = 0, windowHeight = 0;
    /// Two-letter device language; empty reads the environment.
    std::string languageCode;
    FrameObserver* observer = nullptr;
    /// Called when the window is minimised, before the background notification.
    std::function<void()> beforeBackground;
};

}  // namespace engine
