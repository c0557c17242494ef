// The desktop's local leaderboard: every submitted value with its board and time, in a
// table of the store's database, and a small HTML page of the ten best of each board.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Leaderboard {
public:
    /// The store's database in the writable directory.
    static std::string defaultPath();
    explicit Leaderboard(std::string databasePath);

    /// Records value (decimal text) on board 0 (height) or 1 (score). Anything else is
    /// refused with a log line.
    bool submit(int board, const std::string& value);
    /// The best values of a board, highest first.
    std::vector<std::int64_t> best(int board, int count);
    /// Writes the page of the ten best of each board; false (logged) when it cannot.
    bool writePage(const std::string& path);

private:
    std::string m_path;
};
