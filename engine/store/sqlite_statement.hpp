// A prepared SQLite statement owned for the life of its connection: values are bound
// as parameters (never pasted into the SQL), and reset() after every use so that it
// holds no lock between calls. Finalize it before its connection closes.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>

namespace engine {

class SqliteStatement {
public:
    SqliteStatement() = default;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;
    ~SqliteStatement() { finalize(); }

    /// Answers SQLite's code (SQLITE_OK when the statement is ready).
    int prepare(sqlite3* db, const char* sql);
    void bindText(int index, const std::string& text);
    void bindInteger(int index, std::int64_t value);
    /// SQLITE_ROW while rows come, then SQLITE_DONE, or an error code.
    int step();
    /// Clears the bindings and releases what the last step held.
    void reset();
    void finalize();

    /// The bytes of a column of the current row (text, or any value as its text).
    std::string columnText(int column) const;
    sqlite3_stmt* get() const { return m_stmt; }

private:
    sqlite3_stmt* m_stmt = nullptr;
};

}  // namespace engine
