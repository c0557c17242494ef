// A scene file's timeline as an action: run it on the node built from the same file and
// it animates the nodes of that subtree whose timeline ids its tracks name (the first in
// pre-order, the node itself included), found when the action starts.
//
// Timing, under the fixed frame step: 60 frames a second at time speed 1. The play
// position is kept in frames, in double precision; each step adds dt x 60 x speed and
// shows frame floor(position + 1e-6), so 1/60 s steps land on whole frames exactly. A
// play from S to E shows S when it starts (or at once, if the timeline is already running),
// S + 1 at the first step, and reaches E after (E - S) frames' worth of steps.
//  - Looping: E is shown for one frame, then the play goes on at S (a round lasts
//    E - S + 1 frames). The last-frame callback runs once each round, when E is reached
//    or passed. A looping timeline is never done.
//  - Once: the play stops on E, holding it; the callback runs and the action is done
//    (the action manager then drops it: keep a Ref to play it again). Calling
//    gotoFrameAndPlay on a timeline that finished that way runs it again on the node it
//    last ran on, if that node still exists.
// A track shows its value only when it changes (while blending, or on reaching a new
// key), so code may change a property the timeline holds steady.
//
// The callback may call gotoFrameAndPlay, stop the action or remove the node.
#pragma once

#include <climits>
#include <functional>
#include <memory>
#include <vector>

#include "engine/actions/action.hpp"
#include "engine/scenefile/timeline_record.hpp"

namespace engine {

class Node;

class Timeline : public Action {
public:
    static constexpr double kFramesPerSecond = 60.0;

    /// A timeline over record (shared, read-only). It shows nothing until gotoFrameAndPlay
    /// or gotoFrameAndPause. A null record gives an empty timeline of duration 0.
    static Ref<Timeline> create(std::shared_ptr<const TimelineRecord> record);
    bool init(std::shared_ptr<const TimelineRecord> record);

    /// Plays from startFrame to endFrame (clamped to 0..100000; an end before the start
    /// is taken as the start).
    void gotoFrameAndPlay(int startFrame, int endFrame, bool loop);
    /// Plays from startFrame to the last frame.
    void gotoFrameAndPlay(int startFrame, bool loop) { gotoFrameAndPlay(startFrame, duration(), loop); }
    /// Shows frame and holds it.
    void gotoFrameAndPause(int frame);
    void pause() { m_playing = false; }
    /// Goes on from where pause() stopped (nothing after a once-play ended).
    void resume();
    bool isPlaying() const { return m_playing; }

    /// The frame shown (or to be shown at the next start).
    int currentFrame() const;
    int startFrame() const { return m_start; }
    int endFrame() const { return m_end; }
    bool isLooping() const { return m_loop; }
    /// 1 is 60 frames a second; negative speeds are taken as 0.
    void setTimeSpeed(float speed) { m_speed = speed > 0 ? speed : 0; }
    float timeSpeed() const { return m_speed; }
    void setLastFrameCallFunc(std::function<void()> fn) { m_lastFrameFn = std::move(fn); }
    void clearLastFrameCallFunc() { m_lastFrameFn = nullptr; }
    /// The file's last frame.
    int duration() const { return m_record->duration; }
    const TimelineRecord& record() const { return *m_record; }

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return m_finished; }
    void stop() override;
    Ref<Action> clone() const override;

private:
    template <class T, class... Args>
    friend Ref<T> makeObject(Args&&... args);
    Timeline() = default;

    struct BoundTrack {
        const TimelineTrack* track;
        WeakRef<Node> node;
        int shownKey;     // key whose held value was shown last; -1 none
    };

    void bindTracks(Node* root);
    void restartAt(int frame);
    void stepOnce();
    void stepLooping();
    /// Runs the callback; answers false when the callback changed the play or stopped it.
    bool fireLastFrame();
    void showFrame(int frame);
    static void showTrack(BoundTrack& bound, int frame);

    std::shared_ptr<const TimelineRecord> m_record;
    std::vector<BoundTrack> m_bound;
    WeakRef<Node> m_lastTarget;
    std::function<void()> m_lastFrameFn;
    double m_position = 0;
    int m_start = 0, m_end = 0;
    int m_shownFrame = INT_MIN;
    float m_speed = 1;
    bool m_loop = false;
    bool m_playing = false;
    bool m_posed = false;            // gotoFrame... has been called
    bool m_endShownThisRound = false;
    bool m_finished = false;
    bool m_droppedWhenDone = false;
    unsigned m_generation = 0;
};

}  // namespace engine
