// The plain record of a scene file's timeline: keyframe tracks, each animating one
// property of one node (named by its id), and the sampling rule shared by every player:
// a key holds its value from its frame on; with tween (the default) the value moves
// linearly to the next key's; before the first key the track does nothing.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace engine {

enum class TrackProperty { Position, Scale, Rotation, Opacity, Color, Visible, Frame };

struct TimelineKey {
    int frame = 0;
    /// Numbers of the value: [x, y], [sx, sy], [degrees], [opacity], [r, g, b].
    std::array<float, 3> numbers{};
    bool flag = false;          // visible
    std::string frameName;      // frame
    bool tween = true;
};

struct TimelineTrack {
    std::string target;
    TrackProperty property = TrackProperty::Position;
    /// In strictly rising frame order, at least one.
    std::vector<TimelineKey> keys;

    /// Visibility and sprite frames never blend; the others blend unless a key says not.
    bool isStepped() const { return property == TrackProperty::Visible || property == TrackProperty::Frame; }
};

struct TimelineRecord {
    /// The last frame.
    int duration = 0;
    std::vector<TimelineTrack> tracks;
};

}  // namespace engine
