/*
 * Stores scores in SQLite and renders them as an HTML page. submit() checks the board and the
 * text, then inserts one row; best() reads the highest values back; writePage() calls best() for
 * each board. submit() and best() each open their own Database, which creates the table if needed
 * and closes the connection when it goes out of scope.
 */
#include "desktop/leaderboard.hpp"

#include <sqlite3.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>

#include "engine/base/clock.hpp"
#include "engine/base/log.hpp"
#include "engine/io/file_utils.hpp"

namespace {
const char* const kTag = "leaderboard";

// One connection per call: submissions are rare, and the store's own connection keeps
// its settings to itself.
struct Database {
    sqlite3* db = nullptr;
    explicit Database(const std::string& path) {
        if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
            engine::log::warn(kTag, "cannot open " + path);
            // SQLite can hand back a connection even when opening fails, so it is closed here; db
            // then becomes null, which is how the callers see the failure.
            sqlite3_close(db);
            db = nullptr;
            return;
        }
        // Waits up to 2 s for a lock held by another connection, such as the store's own, instead
        // of failing at once.
        sqlite3_busy_timeout(db, 2000);
        sqlite3_exec(db,
                     "CREATE TABLE IF NOT EXISTS leaderboard (board INTEGER NOT NULL, value INTEGER NOT NULL, "
                     "submitted REAL NOT NULL)",
                     nullptr, nullptr, nullptr);
    }
    ~Database() { sqlite3_close(db); }
};

bool parseValue(const std::string& text, std::int64_t& out) {
    // 20 characters are enough for the longest 64-bit value: a minus sign and 19 digits.
    if (text.empty() || text.size() > 20) return false;
    // strtoll reports overflow through errno but does not clear it on success, so an older error
    // would otherwise be taken for one of this call.
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(text.c_str(), &end, 10);
    // The parse must reach the terminator: "12a" stops at the a and is refused.
    if (errno != 0 || *end != '\0') return false;
    out = v;
    return true;
}
}  // namespace

std::string Leaderboard::defaultPath() { return engine::FileUtils::instance().writablePath() + "store.sqlite3"; }

Leaderboard::Leaderboard(std::string databasePath) : m_path(std::move(databasePath)) {}

bool Leaderboard::submit(int board, const std::string& value) {
    std::int64_t number = 0;
    if ((board != 0 && board != 1) || !parseValue(value, number)) {
        engine::log::warn(kTag, "refused a submission that is not a number on board 0 or 1");
        return false;
    }
    Database database(m_path);
    if (!database.db) return false;
    sqlite3_stmt* insert = nullptr;
    // If this fails, insert stays null; the step then returns an error and finalize accepts null,
    // so the failure shows up as ok being false.
    sqlite3_prepare_v2(database.db, "INSERT INTO leaderboard (board, value, submitted) VALUES (?, ?, ?)", -1, &insert,
                       nullptr);
    sqlite3_bind_int(insert, 1, board);
    sqlite3_bind_int64(insert, 2, number);
    sqlite3_bind_double(insert, 3, engine::Clock::nowSeconds());
    bool ok = sqlite3_step(insert) == SQLITE_DONE;
    sqlite3_finalize(insert);
    if (!ok) engine::log::warn(kTag, std::string("cannot record a score: ") + sqlite3_errmsg(database.db));
    return ok;
}

std::vector<std::int64_t> Leaderboard::best(int board, int count) {
    std::vector<std::int64_t> values;
    Database database(m_path);
    if (!database.db) return values;
    sqlite3_stmt* query = nullptr;
    sqlite3_prepare_v2(database.db, "SELECT value FROM leaderboard WHERE board = ? ORDER BY value DESC LIMIT ?", -1,
                       &query, nullptr);
    sqlite3_bind_int(query, 1, board);
    sqlite3_bind_int(query, 2, count);
    while (sqlite3_step(query) == SQLITE_ROW) values.push_back(sqlite3_column_int64(query, 0));
    // Finalized before the Database goes out of scope, because sqlite3_close() does not close a
    // connection that still has an open statement.
    sqlite3_finalize(query);
    return values;
}

bool Leaderboard::writePage(const std::string& path) {
    std::ofstream page(path, std::ios::binary | std::ios::trunc);
    if (!page) {
        engine::log::warn(kTag, "cannot write " + path);
        return false;
    }
    page << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Mewlchime ranking</title>\n"
            "<style>body{font-family:sans-serif;background:#fdf1f5;color:#5a3a4a;text-align:center}"
            "table{margin:1em auto;border-collapse:collapse}td{padding:.3em 1.2em}"
            "h2{margin-top:1.5em}</style></head><body>\n<h1>Mewlchime ranking</h1>\n";
    const char* titles[2] = {"Best heights (m)", "Best scores"};
    for (int board = 0; board < 2; ++board) {
        page << "<h2>" << titles[board] << "</h2>\n<table>\n";
        int rank = 1;
        for (std::int64_t value : best(board, 10)) page << "<tr><td>" << rank++ << "</td><td>" << value << "</td></tr>\n";
        // rank rises with each row, so a value still at 1 means that best() gave nothing.
        if (rank == 1) page << "<tr><td>No runs yet</td></tr>\n";
        page << "</table>\n";
    }
    page << "</body></html>\n";
    return static_cast<bool>(page);
}
