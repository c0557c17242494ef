/*
 * Three sources of work meet on the frame number here: script events at a frame's start, and
 * screenshots and dumps at its end. A failure in any of them sets the exit code, which holds back
 * later script events and makes shouldStop() answer true, while the rest of that frame's captures
 * are still tried. Followers are called in the order they were added, after this observer's own
 * work.
 */
#include "engine/runtime/run_observer.hpp"

#include <fstream>

#include "engine/base/log.hpp"
#include "engine/runtime/input_delivery.hpp"
#include "engine/runtime/node_dump.hpp"

namespace engine {
namespace {
const char* const kTag = "runtime";
}

RunObserver::RunObserver(RunPlan plan, InputDelivery& input, SaveFrame saveFrame)
    : m_plan(std::move(plan)), m_input(input), m_saveFrame(std::move(saveFrame)) {}

void RunObserver::addFollower(FrameObserver* follower) {
    if (follower) m_followers.push_back(follower);
}

void RunObserver::frameBegan(long long frame) {
    std::vector<ScriptEvent>& events = m_plan.events;
    // Looks at the next undelivered event and no further, so the events must be in frame order.
    // With events at frames 3, 3 and 5, frame 3 delivers two and leaves m_nextEvent at 2. The
    // first failed delivery ends the loop.
    while (m_exitCode == 0 && m_nextEvent < events.size() && events[m_nextEvent].frame <= frame) {
        if (!m_input.deliver(events[m_nextEvent])) fail();
        ++m_nextEvent;
    }
    for (FrameObserver* follower : m_followers) follower->frameBegan(frame);
}

bool RunObserver::needsDrawing(long long frame) {
    bool needed = false;
    for (const FrameFile& shot : m_plan.screenshots) needed = needed || shot.frame == frame;
    // The follower's call stands left of || so that it is made even when the answer is already
    // true; shouldStop() does the same.
    for (FrameObserver* follower : m_followers) needed = follower->needsDrawing(frame) || needed;
    return needed;
}

void RunObserver::frameEnded(long long frame) {
    for (const FrameFile& shot : m_plan.screenshots) {
        if (shot.frame != frame) continue;
        if (!m_saveFrame || !m_saveFrame(shot.path)) {
            log::error(kTag, formatText("frame %lld: could not write the screenshot '%s'", frame, shot.path.c_str()));
            fail();
        }
    }
    for (const FrameFile& dump : m_plan.dumps)
        if (dump.frame == frame) writeDump(dump);
    for (FrameObserver* follower : m_followers) follower->frameEnded(frame);
}

bool RunObserver::shouldStop(long long frame) {
    bool stop = m_exitCode != 0 || m_input.quitRequested() || (m_plan.lastFrame && frame >= *m_plan.lastFrame);
    for (FrameObserver* follower : m_followers) stop = follower->shouldStop(frame) || stop;
    return stop;
}

void RunObserver::writeDump(const FrameFile& dump) {
    const std::string text = dumpText(describeRunningScene(dump.frame));
    std::ofstream out(dump.path, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing flushes the buffered text, so the test below catches a failed write as well as a
    // failed open.
    out.close();
    if (!out) {
        log::error(kTag, formatText("frame %lld: could not write the dump '%s'", dump.frame, dump.path.c_str()));
        fail();
    }
}

void RunObserver::reportUnreached(long long lastFrameRun) const {
    for (const auto& [option, list] : {std::pair{"--screenshot", &m_plan.screenshots},
                                       std::pair{"--dump", &m_plan.dumps}})
        for (const FrameFile& file : *list)
            if (file.frame > lastFrameRun)
                log::warn(kTag, formatText("%s %lld:%s was not written: the run ended after frame %lld", option,
                                           file.frame, file.path.c_str(), lastFrameRun));
}

}  // namespace engine
