/*
 * Wraps one SQLite statement handle: prepare it once, then bind, step, read columns and reset for
 * each use.
 */
#include "engine/store/sqlite_statement.hpp"

namespace engine {

int SqliteStatement::prepare(sqlite3* db, const char* sql) {
    // Frees an earlier statement, whose handle the call below would overwrite and leak.
    finalize();
    return sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr);
}

void SqliteStatement::bindText(int index, const std::string& text) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so text need not outlive this call.
    sqlite3_bind_text(m_stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

void SqliteStatement::bindInteger(int index, std::int64_t value) { sqlite3_bind_int64(m_stmt, index, value); }

int SqliteStatement::step() { return sqlite3_step(m_stmt); }

void SqliteStatement::reset() {
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

void SqliteStatement::finalize() {
    sqlite3_finalize(m_stmt);
    m_stmt = nullptr;
}

std::string SqliteStatement::columnText(int column) const {
    // The blob accessor hands out the bytes as stored, NULs and all.
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(m_stmt, column));
    // Asked after the blob call, which may first turn a number into text.
    const int size = sqlite3_column_bytes(m_stmt, column);
    return bytes ? std::string(bytes, static_cast<std::size_t>(size)) : std::string();
}

}  // namespace engine
