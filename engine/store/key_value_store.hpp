// Integers and strings by key, kept between launches in the SQLite database
// "store.sqlite3" of the writable directory. Every set is durable when it returns.
// A damaged or foreign file is moved aside ("store.sqlite3.corrupt-<time>") with one
// warning and the store starts empty. Use from the frame loop's thread.
//
// Several processes may use one file at once (SQLite's locks, with a busy timeout).
// A file that cannot be opened at all (a folder, no permission) is left alone: the
// store then keeps its values in memory for this launch and says so once.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>

namespace engine {

class KeyValueStore {
public:
    /// The file name of the shared store inside the writable directory.
    static constexpr const char* kFileName = "store.sqlite3";
    /// How long a write waits for another process holding the file's lock.
    static constexpr int kBusyTimeoutMs = 5000;

    /// The store of the writable directory, opened on first use.
    static KeyValueStore& instance();
    /// Closes the shared store (the next instance() opens it again; tests switch dirs).
    static void resetInstance();

    /// A store on a database file of its own (tests, tools). ":memory:" keeps nothing.
    explicit KeyValueStore(const std::string& databasePath);
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    /// A value stored as text reads as an integer when it is one whole decimal int;
    /// anything else (missing, other text, out of range) answers defaultValue.
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    /// Committed to disk before it returns; a failed write logs one line.
    void setIntegerForKey(const std::string& key, int value);
    /// An integer value reads as its decimal text.
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");
    void setStringForKey(const std::string& key, const std::string& value);

    using Value = std::variant<std::int64_t, std::string>;
    /// Every key and value (for --print-store).
    std::map<std::string, Value> all();

    /// Whether values reach the file (false: kept in memory after a failed open).
    bool isPersistent() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace engine
