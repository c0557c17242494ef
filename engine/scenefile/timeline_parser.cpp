/*
 * Turns the timeline object of a scene file into a TimelineRecord, checking as it reads. parse
 * takes the duration and the optional tracks; in a track, the target id and property are read
 * before the keys, because the property decides which form a key's value must have. The checks
 * here uphold what the player relies on: a track has keys and their frames strictly rise.
 */
#include "engine/scenefile/timeline_parser.hpp"

#include "engine/base/log.hpp"
#include "engine/scenefile/scene_file_parser.hpp"

namespace engine {
namespace {

using Limits = SceneFileLimits;
constexpr double kMaxCoord = Limits::kMaxCoordinate;

struct PropertyName {
    const char* name;
    TrackProperty property;
};
constexpr PropertyName kProperties[] = {
    {"position", TrackProperty::Position}, {"scale", TrackProperty::Scale},     {"rotation", TrackProperty::Rotation},
    {"opacity", TrackProperty::Opacity},   {"color", TrackProperty::Color},     {"visible", TrackProperty::Visible},
    {"frame", TrackProperty::Frame},
};

TrackProperty propertyOf(const JsonCursor& at) {
    std::string name = at.string();
    for (const PropertyName& p : kProperties)
        if (name == p.name) return p.property;
    // fail throws, so no return follows.
    at.fail("unknown property '" + name + "'");
}

// Fills only the field the property uses: numbers, flag or frameName. The others keep their
// defaults. Whole numbers such as opacity are stored as float so that the player can blend them.
void readValue(const JsonCursor& at, TrackProperty property, TimelineKey& key) {
    switch (property) {
        case TrackProperty::Position: {
            Vec2 p = at.pair(-kMaxCoord, kMaxCoord);
            key.numbers = {p.x, p.y, 0};
            break;
        }
        case TrackProperty::Scale:
            // A single number scales both axes: 1.5 is stored as {1.5, 1.5, 0}.
            if (at.value().is_number()) {
                float s = at.number(-kMaxCoord, kMaxCoord);
                key.numbers = {s, s, 0};
            } else {
                Vec2 s = at.pair(-kMaxCoord, kMaxCoord);
                key.numbers = {s.x, s.y, 0};
            }
            break;
        case TrackProperty::Rotation: key.numbers = {at.number(-kMaxCoord, kMaxCoord), 0, 0}; break;
        case TrackProperty::Opacity: key.numbers = {float(at.integer(0, 255)), 0, 0}; break;
        case TrackProperty::Color: {
            Color3B c = at.color();
            key.numbers = {float(c.r), float(c.g), float(c.b)};
            break;
        }
        case TrackProperty::Visible: key.flag = at.boolean(); break;
        case TrackProperty::Frame:
            key.frameName = at.string();
            if (key.frameName.empty()) at.fail("expected a frame name");
            break;
    }
}

TimelineTrack readTrack(const JsonCursor& at, const std::set<std::string>& ids) {
    at.expectObject();
    TimelineTrack track;
    JsonCursor target = at.member("target");
    track.target = target.string();
    if (!ids.count(track.target)) target.fail("no node has the id '" + track.target + "'");
    track.property = propertyOf(at.member("property"));
    JsonCursor keys = at.member("keys");
    std::size_t n = keys.arraySize(Limits::kMaxKeys);
    if (n == 0) keys.fail("expected at least one key");
    track.keys.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        JsonCursor k = keys.item(i);
        k.expectObject();
        TimelineKey& key = track.keys[i];
        JsonCursor frame = k.member("frame");
        key.frame = frame.integer(0, Limits::kMaxFrame);
        // Equal frames are refused too: the player searches keys by frame and divides by the
        // distance to the next one, which would be 0 for two keys at 10.
        if (i > 0 && key.frame <= track.keys[i - 1].frame)
            frame.fail(formatText("frame %d does not come after frame %d", key.frame, track.keys[i - 1].frame));
        readValue(k.member("value"), track.property, key);
        // Without this member the key keeps its default, true.
        if (auto tween = k.optionalMember("tween")) key.tween = tween->boolean();
    }
    return track;
}

}  // namespace

TimelineRecord TimelineParser::parse(const JsonCursor& at, const std::set<std::string>& ids) {
    at.expectObject();
    TimelineRecord record;
    record.duration = at.member("duration").integer(0, Limits::kMaxFrame);
    // Without tracks the record is still valid: it has a duration and animates nothing.
    if (auto tracks = at.optionalMember("tracks")) {
        std::size_t n = tracks->arraySize(Limits::kMaxTracks);
        record.tracks.reserve(n);
        for (std::size_t i = 0; i < n; ++i) record.tracks.push_back(readTrack(tracks->item(i), ids));
    }
    return record;
}

}  // namespace engine
