// The "timeline" object of a scene file to a TimelineRecord. Part of SceneFileParser:
// it throws JsonFault (json_cursor.hpp) naming the place of the first fault.
#pragma once

#include <set>
#include <string>

#include "engine/scenefile/json_cursor.hpp"
#include "engine/scenefile/timeline_record.hpp"

namespace engine {

class TimelineParser {
public:
    /// ids: the node ids of the file; a track naming any other target is a fault.
    static TimelineRecord parse(const JsonCursor& at, const std::set<std::string>& ids);
};

}  // namespace engine
