/*
 * Stores integers and text by key in one SQLite table, through three prepared statements kept in
 * Impl. Construction runs openOrRecover, which opens and checks the file, moves a damaged one
 * aside and starts afresh, or falls back to memory; no failure to open is reported to the caller
 * except through the log and isPersistent(). Getters go through read and setters through write,
 * and each use of a statement ends in a reset so that it can be bound and stepped again. A null db
 * means that even the memory store failed: reads then find nothing and writes are dropped.
 */
#include "engine/store/key_value_store.hpp"

#include <charconv>
#include <climits>
#include <optional>
#include <utility>

#include "engine/base/clock.hpp"
#include "engine/base/event_log.hpp"
#include "engine/base/log.hpp"
#include "engine/io/file_utils.hpp"
#include "engine/store/damaged_file.hpp"
#include "engine/store/sqlite_statement.hpp"

namespace engine {
namespace {
const char* const kTag = "store";
const char* const kInMemory = ":memory:";

// No declared type on `value`: SQLite keeps each value as bound, so integers and text
// stay apart and all() can tell them apart again.
const char* const kSchema =
    "CREATE TABLE IF NOT EXISTS entries (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";
const char* const kSelectOne = "SELECT value FROM entries WHERE key = ?1";
const char* const kUpsert =
    "INSERT INTO entries (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value";
const char* const kSelectAll = "SELECT key, value FROM entries ORDER BY key";

// One static pointer behind both instance() and resetInstance(), created at first use.
std::unique_ptr<KeyValueStore>& sharedStore() {
    static std::unique_ptr<KeyValueStore> store;
    return store;
}

// Extended codes are on, and they keep the primary code in the low byte: 267 & 0xff is 11,
// SQLITE_CORRUPT.
bool isDamageCode(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// The whole text must be a number that fits an int: "42" gives 42, while "42a", " 42", "" and
// "3000000000" give nothing.
std::optional<int> parseWholeInt(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end || text.empty()) return std::nullopt;
    return value;
}

/// The value of a row's column as the store's Value; nothing for NULL. Text, blobs
/// and reals all read as their text.
std::optional<KeyValueStore::Value> columnValue(const SqliteStatement& statement, int column) {
    const int type = sqlite3_column_type(statement.get(), column);
    std::optional<KeyValueStore::Value> value;
    // The alternative is chosen by index because SQLite's 64-bit type need not be the same type as
    // std::int64_t.
    if (type == SQLITE_INTEGER) value.emplace(std::in_place_index<0>, sqlite3_column_int64(statement.get(), column));
    else if (type != SQLITE_NULL) value.emplace(std::in_place_index<1>, statement.columnText(column));
    return value;
}

std::string valueText(const KeyValueStore::Value& value) {
    if (const std::int64_t* number = std::get_if<std::int64_t>(&value)) return std::to_string(*number);
    return std::get<std::string>(value);
}
}  // namespace

struct KeyValueStore::Impl {
    std::string path;
    sqlite3* db = nullptr;
    SqliteStatement selectOne, upsert, selectAll;
    bool persistent = false;

    explicit Impl(std::string databasePath) : path(std::move(databasePath)) {}
    ~Impl() { close(); }

    void close() {
        // Statements first: a connection with live statements does not close.
        selectOne.finalize();
        upsert.finalize();
        selectAll.finalize();
        if (db) sqlite3_close(db);
        // read, write and all() test for this null before touching a statement.
        db = nullptr;
    }

    /// Opens and checks the file. Answers 0 (SQLITE_OK) or the failing code, with why.
    int open(const std::string& file, std::string& why) {
        int code = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (code == SQLITE_OK) {
            sqlite3_extended_result_codes(db, 1);
            sqlite3_busy_timeout(db, kBusyTimeoutMs);
            code = prepareFile(why);
        } else {
            // SQLite usually hands back a connection even when opening fails; it holds the better
            // message, and close() below must still release it.
            why = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
        }
        // why is already filled, as closing would lose the message. With nothing left open, the
        // file can be moved and open() called again.
        if (code != SQLITE_OK) close();
        return code;
    }

    /// Checks the file before changing anything in it (a file that is not ours is moved
    /// aside as it was), then turns on WAL with a full sync on every commit: a set that
    /// returned survives a crash.
    int prepareFile(std::string& why) {
        if (int code = quickCheck(why); code != SQLITE_OK) return code;
        // IF NOT EXISTS leaves an existing "entries" table of another shape alone; preparing the
        // statements below is what finds it out, for example when it has no value column.
        if (int code = exec(kSchema, why); code != SQLITE_OK) return code;
        for (auto [statement, sql] : {std::pair{&selectOne, kSelectOne}, std::pair{&upsert, kUpsert},
                                      std::pair{&selectAll, kSelectAll}}) {
            if (int code = statement->prepare(db, sql); code != SQLITE_OK) {
                why = sqlite3_errmsg(db);
                // The file is a database, but its "entries" are not ours: not a store.
                return code == SQLITE_ERROR ? SQLITE_NOTADB : code;
            }
        }
        // The row that journal_mode answers with is not looked at, so an in-memory database, which
        // cannot use WAL, passes as well.
        for (const char* sql : {"PRAGMA journal_mode = WAL", "PRAGMA synchronous = FULL"})
            if (int code = exec(sql, why); code != SQLITE_OK) return code;
        return SQLITE_OK;
    }

    int exec(const char* sql, std::string& why) {
        char* message = nullptr;
        const int code = sqlite3_exec(db, sql, nullptr, nullptr, &message);
        if (code != SQLITE_OK) why = message ? message : sqlite3_errstr(code);
        // The message is allocated by SQLite, so it is copied into why first and released here;
        // freeing null does nothing.
        sqlite3_free(message);
        return code;
    }

    /// A damaged page may not show until it is read: look at every page once per launch.
    int quickCheck(std::string& why) {
        SqliteStatement check;
        int code = check.prepare(db, "PRAGMA quick_check");
        if (code != SQLITE_OK) {
            why = sqlite3_errmsg(db);
            return code;
        }
        std::string verdict;
        // Keeps the first row, which is "ok" or the first problem found, but steps on to the end
        // so that a read error in a later row still shows in code.
        while ((code = check.step()) == SQLITE_ROW)
            if (verdict.empty()) verdict = check.columnText(0);
        if (code != SQLITE_DONE) {
            why = sqlite3_errmsg(db);
            return code;
        }
        if (verdict != "ok") {
            why = verdict;
            return SQLITE_CORRUPT;
        }
        return SQLITE_OK;
    }

    void openOrRecover() {
        if (path == kInMemory) {
            openInMemory();
            return;
        }
        std::string why;
        const int code = open(path, why);
        if (code == SQLITE_OK) {
            persistent = true;
            return;
        }
        // Only damage justifies moving the file. One that is locked or may not be opened can hold
        // good records, so it stays in place and this launch uses memory.
        if (!isDamageCode(code)) {
            log::error(kTag, formatText("cannot open '%s' (%s); records are kept in memory for this launch only",
                                        path.c_str(), why.c_str()));
            openInMemory();
            return;
        }
        recoverFromDamage(why);
    }

    void recoverFromDamage(const std::string& why) {
        // The failed open() has closed its connection by now, so the file is not renamed under it.
        const MovedAside aside = moveDamagedDatabaseAside(path, Clock::nowTime());
        if (!aside.moved) {
            log::error(kTag, formatText("'%s' is damaged (%s) and cannot be moved aside (%s); records are kept in "
                                        "memory for this launch only",
                                        path.c_str(), why.c_str(), aside.error.c_str()));
            openInMemory();
            return;
        }
        std::string again;
        // The name is free now, so this creates a new file. It is tried once: a second failure
        // goes to memory instead of moving files again.
        if (open(path, again) != SQLITE_OK) {
            log::error(kTag, formatText("'%s' was damaged (%s) and moved to '%s', but a new store cannot be made "
                                        "(%s); records are kept in memory for this launch only",
                                        path.c_str(), why.c_str(), aside.newPath.c_str(), again.c_str()));
            openInMemory();
            return;
        }
        persistent = true;
        log::warn(kTag, formatText("'%s' is damaged (%s); moved it to '%s' and started an empty store",
                                   path.c_str(), why.c_str(), aside.newPath.c_str()));
    }

    void openInMemory() {
        // persistent tells whether records reach a file, so it is false here even when the memory
        // store works.
        persistent = false;
        std::string why;
        if (open(kInMemory, why) != SQLITE_OK)
            log::error(kTag, "cannot make even an in-memory store (" + why + "); nothing will be kept");
    }

    // Answers nothing for an absent key, a stored NULL and a failed read alike, so in each case
    // the getters return their default.
    std::optional<Value> read(const std::string& key) {
        if (!db) return std::nullopt;
        selectOne.bindText(1, key);
        std::optional<Value> value;
        const int code = selectOne.step();
        if (code == SQLITE_ROW) value = columnValue(selectOne, 0);
        else if (code != SQLITE_DONE)
            log::warn(kTag, formatText("cannot read '%s' from '%s': %s", key.c_str(), path.c_str(), sqlite3_errmsg(db)));
        // Comes after the value and the error message are taken, since both belong to the current
        // step.
        selectOne.reset();
        return value;
    }

    void write(const std::string& key, const Value& value) {
        // Emitted before the db test, so the event records the request to set, not that the value
        // was saved.
        EventLog::instance().emit("store", "set", {{"key", key}, {"value", valueText(value)}});
        if (!db) return;
        upsert.bindText(1, key);
        // Bound by type because the column keeps what it is given: the integer 5 and the text "5"
        // come back from all() as different alternatives.
        if (const std::int64_t* number = std::get_if<std::int64_t>(&value)) upsert.bindInteger(2, *number);
        else upsert.bindText(2, std::get<std::string>(value));
        // A failed save is logged but not reported to the caller; the earlier value, if there was
        // one, stays.
        if (upsert.step() != SQLITE_DONE)
            log::error(kTag, formatText("cannot save '%s' in '%s': %s", key.c_str(), path.c_str(), sqlite3_errmsg(db)));
        upsert.reset();
    }
};

KeyValueStore& KeyValueStore::instance() {
    std::unique_ptr<KeyValueStore>& store = sharedStore();
    // The writable directory is looked up only when the store is made, so a later change takes
    // effect after resetInstance().
    if (!store) {
        std::string dir = FileUtils::instance().writablePath();
        if (dir.empty()) {
            log::error(kTag, "no writable directory is set; records are kept in memory for this launch only");
            store = std::make_unique<KeyValueStore>(kInMemory);
        } else {
            // "/data" and "/data/" both lead to the same file.
            if (dir.back() != '/') dir += '/';
            store = std::make_unique<KeyValueStore>(dir + kFileName);
        }
    }
    return *store;
}

// Closes the database; references obtained from instance() before this dangle, and the next
// instance() opens it anew.
void KeyValueStore::resetInstance() { sharedStore().reset(); }

KeyValueStore::KeyValueStore(const std::string& databasePath) : m_impl(std::make_unique<Impl>(databasePath)) {
    m_impl->openOrRecover();
}

// Defined here because unique_ptr needs the complete Impl to destroy it.
KeyValueStore::~KeyValueStore() = default;

int KeyValueStore::getIntegerForKey(const std::string& key, int defaultValue) {
    const std::optional<Value> value = m_impl->read(key);
    if (!value) return defaultValue;
    // A stored integer outside the int range gives the default instead of a cut-off number. Text
    // is parsed, so "42" set as a string reads as 42 and "4.5" as the default.
    if (const std::int64_t* number = std::get_if<std::int64_t>(&*value))
        return *number >= INT_MIN && *number <= INT_MAX ? static_cast<int>(*number) : defaultValue;
    return parseWholeInt(std::get<std::string>(*value)).value_or(defaultValue);
}

void KeyValueStore::setIntegerForKey(const std::string& key, int value) { m_impl->write(key, std::int64_t(value)); }

std::string KeyValueStore::getStringForKey(const std::string& key, const std::string& defaultValue) {
    const std::optional<Value> value = m_impl->read(key);
    // An integer reads as its decimal text: 42 gives "42".
    return value ? valueText(*value) : defaultValue;
}

void KeyValueStore::setStringForKey(const std::string& key, const std::string& value) { m_impl->write(key, value); }

std::map<std::string, KeyValueStore::Value> KeyValueStore::all() {
    std::map<std::string, Value> entries;
    if (!m_impl->db) return entries;
    SqliteStatement& select = m_impl->selectAll;
    int code;
    // Column 0 is the key and column 1 the value. Rows whose value is NULL are left out, and after
    // an error the entries read so far are still returned.
    while ((code = select.step()) == SQLITE_ROW)
        if (std::optional<Value> value = columnValue(select, 1)) entries[select.columnText(0)] = *value;
    if (code != SQLITE_DONE)
        log::warn(kTag, formatText("cannot list '%s': %s", m_impl->path.c_str(), sqlite3_errmsg(m_impl->db)));
    select.reset();
    return entries;
}

bool KeyValueStore::isPersistent() const { return m_impl->persistent; }

}  // namespace engine
