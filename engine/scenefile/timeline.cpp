/*
 * Plays keyframe tracks on a node tree. startWithTarget binds tracks to nodes by id; step then
 * advances a position kept in frames, and showFrame poses the bound nodes for the whole frame it
 * falls in. Nothing is shown until a gotoFrame call has posed the timeline, which may come before
 * or after the start. m_shownFrame and the bindings' shownKey record what was last applied, so a
 * steady value is not written again. m_generation tells the stepping code that a callback
 * restarted the play.
 */
#include "engine/scenefile/timeline.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

#include "engine/scene/node.hpp"
#include "engine/scenefile/scene_file_parser.hpp"
#include "engine/sprites/sprite.hpp"
#include "engine/sprites/sprite_frame_cache.hpp"

namespace engine {
namespace {

// Steps of 1/60 s in single precision come out a hair above a whole frame; the epsilon
// covers steps that come out a hair below.
constexpr double kEpsilon = 1e-6;

int frameAt(double position) { return static_cast<int>(std::floor(position + kEpsilon)); }

std::uint8_t toByte(float v) { return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

void setValue(Node& node, TrackProperty property, const std::array<float, 3>& v, const TimelineKey& key) {
    switch (property) {
        case TrackProperty::Position: node.setPosition(Vec2(v[0], v[1])); break;
        case TrackProperty::Scale: node.setScale(v[0], v[1]); break;
        case TrackProperty::Rotation: node.setRotation(v[0]); break;
        case TrackProperty::Opacity: node.setOpacity(toByte(v[0])); break;
        case TrackProperty::Color: node.setColor(Color3B{toByte(v[0]), toByte(v[1]), toByte(v[2])}); break;
        case TrackProperty::Visible: node.setVisible(key.flag); break;
        // Looked up before the set, because setSpriteFrame logs a warning for an unknown name.
        case TrackProperty::Frame:
            // An unknown frame leaves the picture as it is (the sheet may be missing).
            if (auto* sprite = dynamic_cast<Sprite*>(&node))
                if (SpriteFrameCache::instance().spriteFrameByName(key.frameName)) sprite->setSpriteFrame(key.frameName);
            break;
    }
}

}  // namespace

Ref<Timeline> Timeline::create(std::shared_ptr<const TimelineRecord> record) { return makeObject<Timeline>(std::move(record)); }

bool Timeline::init(std::shared_ptr<const TimelineRecord> record) {
    m_record = record ? std::move(record) : std::make_shared<const TimelineRecord>();
    return true;
}

void Timeline::gotoFrameAndPlay(int startFrame, int endFrame, bool loop) {
    const int maxFrame = SceneFileLimits::kMaxFrame;
    m_start = std::clamp(startFrame, 0, maxFrame);
    m_end = std::max(m_start, std::clamp(endFrame, 0, maxFrame));
    m_loop = loop;
    m_playing = true;
    const bool rerun = m_droppedWhenDone;
    m_droppedWhenDone = false;
    // This clears m_finished before runAction, so isDone() no longer answers true when the action
    // runs again.
    restartAt(m_start);
    if (rerun)
        if (Node* node = m_lastTarget.get()) node->runAction(this);
}

void Timeline::gotoFrameAndPause(int frame) {
    m_playing = false;
    restartAt(std::clamp(frame, 0, SceneFileLimits::kMaxFrame));
}

void Timeline::resume() {
    if (m_posed && !m_finished) m_playing = true;
}

// Forgets the shown frame and keys, so the pose is written even if frame is the one already
// showing. The new generation tells the caller of fireLastFrame to drop its old position. Without
// a target, startWithTarget shows the frame later.
void Timeline::restartAt(int frame) {
    ++m_generation;
    m_posed = true;
    m_finished = false;
    m_endShownThisRound = false;
    m_position = frame;
    m_shownFrame = INT_MIN;
    for (BoundTrack& b : m_bound) b.shownKey = -1;
    if (m_target) showFrame(frame);
}

int Timeline::currentFrame() const { return frameAt(m_position); }

void Timeline::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_lastTarget = WeakRef<Node>(target);
    m_droppedWhenDone = false;
    bindTracks(target);
    m_shownFrame = INT_MIN;
    if (m_posed) showFrame(currentFrame());
}

void Timeline::bindTracks(Node* root) {
    std::unordered_map<std::string, Node*> byId;
    std::vector<Node*> pending{root};
    // Pre-order walk without recursion; the first node with an id keeps it.
    while (!pending.empty()) {
        Node* node = pending.back();
        pending.pop_back();
        if (!node) continue;
        if (!node->timelineId().empty()) byId.emplace(node->timelineId(), node);
        const auto& children = node->children();
        // Pushed in reverse so that the first child is popped next: for children A, B the whole
        // subtree of A is visited before B.
        for (auto it = children.rbegin(); it != children.rend(); ++it) pending.push_back(it->get());
    }
    m_bound.clear();
    for (const TimelineTrack& track : m_record->tracks) {
        auto it = byId.find(track.target);
        if (it != byId.end()) m_bound.push_back(BoundTrack{&track, WeakRef<Node>(it->second), -1});
    }
}

void Timeline::stop() {
    // True only when the play had ended; after a stop partway, gotoFrameAndPlay moves the position
    // but does not run the action again.
    m_droppedWhenDone = m_finished;
    Action::stop();
}

void Timeline::step(float dt) {
    if (!m_playing || !m_target) return;
    Ref<Timeline> keep(this);   // the callback may drop the last other reference
    m_position += static_cast<double>(dt) * kFramesPerSecond * m_speed;
    if (m_loop) stepLooping();
    else stepOnce();
}

void Timeline::stepOnce() {
    const int frame = frameAt(m_position);
    if (frame < m_end) {
        showFrame(frame);
        return;
    }
    m_position = m_end;
    showFrame(m_end);
    // The end state is set before the callback: a gotoFrameAndPlay inside it resets both flags,
    // and setting them afterwards would end the new play.
    m_playing = false;
    m_finished = true;
    fireLastFrame();
}

void Timeline::stepLooping() {
    const double period = double(m_end) - double(m_start) + 1;
    if (frameAt(m_position) > m_end) {
        // Passed the end in this step: the round's end still counts.
        if (!m_endShownThisRound) {
            showFrame(m_end);
            m_endShownThisRound = true;
            // After a restart in the callback m_position belongs to the new play and must not be
            // wrapped.
            if (!fireLastFrame()) return;
        }
        // With start 10 and end 19 the period is 10, so 23.5 becomes 13.5. The epsilon matches
        // frameAt: 19.9999995 already counts as frame 20, and without it floor would give 0 and
        // leave the position past the end.
        m_position -= period * std::floor((m_position + kEpsilon - m_start) / period);
        m_endShownThisRound = false;
    }
    const int frame = frameAt(m_position);
    showFrame(frame);
    if (frame >= m_end && !m_endShownThisRound) {
        m_endShownThisRound = true;
        fireLastFrame();
    }
}

bool Timeline::fireLastFrame() {
    if (!m_lastFrameFn) return true;
    const unsigned generation = m_generation;
    // A copy: the callback may replace or clear the callback itself.
    std::function<void()> fn = m_lastFrameFn;
    fn();
    return generation == m_generation && m_target;
}

void Timeline::showFrame(int frame) {
    if (frame == m_shownFrame) return;
    m_shownFrame = frame;
    for (BoundTrack& b : m_bound) showTrack(b, frame);
}

void Timeline::showTrack(BoundTrack& bound, int frame) {
    Node* node = bound.node.get();
    if (!node) return;
    const std::vector<TimelineKey>& keys = bound.track->keys;
    // Finds the first key past frame: with keys at 0, 10 and 20, frame 10 gives the key at 20, so
    // index is 1.
    auto after = std::upper_bound(keys.begin(), keys.end(), frame,
                                  [](int f, const TimelineKey& k) { return f < k.frame; });
    if (after == keys.begin()) {
        bound.shownKey = -1;   // before the first key the track does nothing
        return;
    }
    const int index = static_cast<int>(after - keys.begin()) - 1;
    const TimelineKey& key = keys[static_cast<std::size_t>(index)];
    const bool blends = after != keys.end() && key.tween && !bound.track->isStepped();
    if (!blends) {
        if (bound.shownKey == index) return;
        bound.shownKey = index;
        setValue(*node, bound.track->property, key.numbers, key);
        return;
    }
    // Forgets the held key, so that when a loop comes back to it after a blend its value is
    // written again.
    bound.shownKey = -1;
    const TimelineKey& next = *after;
    // Keys at 10 and 20 give t = 0.5 at frame 15. The divisor is not zero as long as key frames
    // strictly rise.
    const float t = static_cast<float>(frame - key.frame) / static_cast<float>(next.frame - key.frame);
    std::array<float, 3> v;
    for (std::size_t i = 0; i < v.size(); ++i) v[i] = key.numbers[i] + (next.numbers[i] - key.numbers[i]) * t;
    setValue(*node, bound.track->property, v, key);
}

Ref<Action> Timeline::clone() const {
    Ref<Timeline> copy = Timeline::create(m_record);
    copy->m_start = m_start;
    copy->m_end = m_end;
    copy->m_loop = m_loop;
    copy->m_speed = m_speed;
    copy->m_lastFrameFn = m_lastFrameFn;
    copy->m_tag = m_tag;
    if (m_posed) {
        copy->m_posed = true;
        // m_finished counts as playing, so a copy of an ended play runs again. The copy begins at
        // m_start, wherever this one has got to.
        copy->m_playing = m_playing || m_finished;
        copy->m_position = m_start;
    }
    return copy;
}

}  // namespace engine
