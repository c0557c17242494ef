// Moving a damaged database out of the way so that a fresh one can take its name,
// without ever overwriting an earlier damaged copy: the player's old records stay on
// disk for whoever wants to rescue them.
#pragma once

#include <ctime>
#include <string>

namespace engine {

struct MovedAside {
    bool moved = false;
    std::string newPath;   // where the file went (when moved)
    std::string error;     // why it could not be moved (when not)
};

/// Renames path to "<path>.corrupt-<time>" (time in whole seconds since the epoch;
/// "-2", "-3"... appended when that name is taken). The database's "-wal" file goes
/// with it under the same new name; its "-shm" index is removed (it is rebuilt).
MovedAside moveDamagedDatabaseAside(const std::string& path, std::time_t time);

}  // namespace engine
