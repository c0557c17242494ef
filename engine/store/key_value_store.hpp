// Integers and strings by key, kept between launches in the SQLite database
// "store.sqlite3" of the writable directory. Every set is durable when it returns.
// A damaged or foreign file is moved aside ("store.sqlite3.corrupt-<time>") with one
// warning and the store starts empty. Use from the frame loop's thread.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>

namespace engine {

class KeyValueStore {
public:
    /// The store of the writable directory, opened on first use.
    static KeyValueStore& instance();
    /// Closes the shared store (the next instance() opens it again; tests switch dirs).
    static void resetInstance();

    /// A store on a database file of its own (tests, tools).
    explicit KeyValueStore(const std::string& databasePath);
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    void setIntegerForKey(const std::string& key, int value);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");
    void setStringForKey(const std::string& key, const std::string& value);

    using Value = std::variant<std::int64_t, std::string>;
    /// Every key and value (for --print-store).
    std::map<std::string, Value> all();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace engine
