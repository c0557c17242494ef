// The runtime's view into the frame loop: delivers each frame's script events at the
// frame's start, takes the screenshots and dumps asked for, and says when to stop
// (--frames, a "quit" event, or a step that could not be carried out). Other observers
// (the built-in player, the window-input recorder) follow it in every call.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/run_settings.hpp"
#include "engine/runtime/options.hpp"
#include "engine/runtime/script.hpp"

namespace engine {

class InputDelivery;

struct RunPlan {
    /// In frame order.
    std::vector<ScriptEvent> events;
    std::vector<FrameFile> screenshots;
    std::vector<FrameFile> dumps;
    /// Stop after this frame.
    std::optional<long long> lastFrame;
};

class RunObserver : public FrameObserver {
public:
    /// Writes the frame just drawn to a PNG; answers false (after logging why) on failure.
    using SaveFrame = std::function<bool(const std::string& path)>;

    /// input is borrowed and must outlive the run.
    RunObserver(RunPlan plan, InputDelivery& input, SaveFrame saveFrame);

    /// follower sees every call after this observer (borrowed; null is ignored).
    void addFollower(FrameObserver* follower);

    void frameBegan(long long frame) override;
    bool needsDrawing(long long frame) override;
    void frameEnded(long long frame) override;
    bool shouldStop(long long frame) override;

    /// 0, or 3 once a script step, screenshot or dump could not be carried out.
    int exitCode() const { return m_exitCode; }
    /// Logs a warning for each screenshot or dump whose frame never came.
    void reportUnreached(long long lastFrameRun) const;

private:
    void writeDump(const FrameFile& dump);
    void fail() { m_exitCode = 3; }

    RunPlan m_plan;
    InputDelivery& m_input;
    SaveFrame m_saveFrame;
    std::vector<FrameObserver*> m_followers;
    std::size_t m_nextEvent = 0;
    int m_exitCode = 0;
};

}  // namespace engine
