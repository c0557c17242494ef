/*
 * Tests the key-value store against real SQLite files in a scratch folder, mostly by writing
 * through one store, destroying it and reading back through a second one on the same path. The
 * damage tests first put a bad file at that path, then open a store over it and compare the bytes
 * moved aside, the warnings logged and the contents of the fresh store. The event log and the
 * clock are shared by the whole process, so a test that changes either puts it back for the tests
 * that follow.
 */
#include "engine/store/key_value_store.hpp"

#include <sqlite3.h>

#include <functional>
#include <memory>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/base/clock.hpp"
#include "engine/base/event_log.hpp"
#include "store_scratch.hpp"

using engine::KeyValueStore;
using testing::HasSubstr;

namespace {

class KeyValueStoreTest : public StoreScratch {
public:
    // Every call makes another store on the same file and closes no earlier one. A test that wants
    // to see what reached the disk must let the first store go out of scope before it calls this
    // again.
    std::unique_ptr<KeyValueStore> open() { return std::make_unique<KeyValueStore>(path()); }

    /// A real store file holding n string values big enough to fill several pages.
    void makeStoreWithValues(int n) {
        // A local store, gone when the function returns, so callers can read and overwrite the
        // file's bytes without a live store on it.
        KeyValueStore store(path());
        for (int i = 0; i < n; ++i) store.setStringForKey("key" + std::to_string(i), std::string(300, char('a' + i % 26)));
    }
};

TEST_F(KeyValueStoreTest, ValuesOutliveTheStoreThatWroteThem) {
    {
        auto store = open();
        store->setIntegerForKey("gameCount", 1);
        store->setStringForKey("BestScore", "1234");
        store->setIntegerForKey("goldPropNum", -3);
        store->setIntegerForKey("goldPropNum", 7);   // overwrites, does not add a second row
    }
    auto store = open();
    EXPECT_TRUE(store->isPersistent());
    EXPECT_EQ(store->getIntegerForKey("gameCount"), 1);
    EXPECT_EQ(store->getStringForKey("BestScore"), "1234");
    EXPECT_EQ(store->getIntegerForKey("goldPropNum"), 7);
    // Four sets but three keys: goldPropNum was set to -3 and then 7, and must count once.
    EXPECT_EQ(store->all().size(), 3u);
}

TEST_F(KeyValueStoreTest, MissingKeysAnswerTheDefaults) {
    auto store = open();
    EXPECT_EQ(store->getIntegerForKey("nothing"), 0);
    EXPECT_EQ(store->getIntegerForKey("nothing", 42), 42);
    EXPECT_EQ(store->getStringForKey("nothing"), "");
    EXPECT_EQ(store->getStringForKey("nothing", "fallback"), "fallback");
    // Asking for a missing key, with or without a default, must not create an entry for it.
    EXPECT_TRUE(store->all().empty());
}

// Keys and values with SQL in them are only data; text keeps every byte, NULs included.
TEST_F(KeyValueStoreTest, AnyTextIsStoredAsGiven) {
    // The length 10 given for the NUL entry counts the NUL itself; without it the string would be
    // built from a C string and end after "nul".
    const std::pair<std::string, std::string> entries[] = {
        {"it's", "don't"},
        {"'); DROP TABLE entries; --", "x' OR '1'='1"},
        {"", "empty key"},
        {"quote\"d", std::string("nul\0inside", 10)},
        {"\xE3\x81\x99\xE3\x81\x9a", "\xF0\x9F\x90\xB1"},
    };
    {
        auto store = open();
        for (const auto& [key, value] : entries) store->setStringForKey(key, value);
    }
    auto store = open();
    for (const auto& [key, value] : entries) {
        SCOPED_TRACE(key);
        // The fallback equals none of the stored values, so a lost entry cannot pass for a stored
        // one.
        EXPECT_EQ(store->getStringForKey(key, "missing"), value);
    }
    EXPECT_EQ(store->all().size(), std::size(entries));
}

// --print-store shows integers as numbers and strings as strings, so the kinds must
// survive a round trip; the getters still convert where the other kind reads cleanly.
TEST_F(KeyValueStoreTest, KeepsTheKindOfEachValue) {
    {
        auto store = open();
        store->setIntegerForKey("int", 42);
        store->setStringForKey("digits", "17");
        store->setStringForKey("negative", "-5");
        store->setStringForKey("damaged", "12x");
        store->setStringForKey("huge", "99999999999");
        store->setStringForKey("blank", "");
    }
    auto store = open();
    const auto all = store->all();
    // The values are compared together with their kind: "17" must come back as a string although
    // it would read as a number.
    EXPECT_EQ(all.at("int"), KeyValueStore::Value(std::int64_t(42)));
    EXPECT_EQ(all.at("digits"), KeyValueStore::Value(std::string("17")));

    // The getters below are given 9 and "?" as defaults, which no entry holds. So 9 means the text
    // was refused as a whole: "12x" does not give 12, 99999999999 does not fit a 32-bit int, and
    // "" is no number. The blank entry must still read as "" and not "?", because it exists.
    struct Case { const char* key; int integer; std::string text; };
    const Case cases[] = {{"int", 42, "42"},        {"digits", 17, "17"},        {"negative", -5, "-5"},
                          {"damaged", 9, "12x"},    {"huge", 9, "99999999999"}, {"blank", 9, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(store->getIntegerForKey(c.key, 9), c.integer);
        EXPECT_EQ(store->getStringForKey(c.key, "?"), c.text);
    }
}

TEST_F(KeyValueStoreTest, EverySetIsAnEventWithItsValueAsText) {
    std::vector<nlohmann::json> events;
    // The listener writes into a local vector by reference, so it must be removed before this test
    // ends.
    engine::EventLog::instance().setListener([&](const nlohmann::json& e) { events.push_back(e); });
    engine::EventLog::instance().setFrame(12);
    {
        auto store = open();
        store->setStringForKey("BestScore", "1234");
        store->setIntegerForKey("gameCount", 1);
        store->getIntegerForKey("gameCount");   // reads are not events
    }
    // Put back ahead of the ASSERT below: a failed ASSERT returns at once, and the log would keep
    // a listener that points to a dead vector.
    engine::EventLog::instance().setListener(nullptr);
    engine::EventLog::instance().setFrame(0);

    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0], nlohmann::json::parse(
                             R"({"frame": 12, "kind": "store", "call": "set", "key": "BestScore", "value": "1234"})"));
    EXPECT_EQ(events[1], nlohmann::json::parse(
                             R"({"frame": 12, "kind": "store", "call": "set", "key": "gameCount", "value": "1"})"));
}

// Two copies of the game on one file: each sees what the other committed.
TEST_F(KeyValueStoreTest, TwoStoresOnOneFileShareTheirWrites) {
    // Both stores stay open throughout, so the reads below have to notice the other's writes
    // without reopening. The first store must even answer 2 for a key it set to 1 itself.
    auto first = open();
    auto second = open();
    first->setIntegerForKey("a", 1);
    EXPECT_EQ(second->getIntegerForKey("a"), 1);
    second->setIntegerForKey("a", 2);
    second->setStringForKey("b", "two");
    EXPECT_EQ(first->getIntegerForKey("a"), 2);
    EXPECT_EQ(first->getStringForKey("b"), "two");
}

// --- files that are not stores ---------------------------------------------------

struct DamagedCase {
    // Becomes the last part of the test's name, so it must be unique and made of letters and
    // digits.
    const char* name;
    // Leaves the bad file at the fixture's path() before the store under test is opened.
    std::function<void(KeyValueStoreTest&)> make;
};

// Makes a sound SQLite database with a table the store did not create, so the file is readable and
// only its content shows that it is not a store. It returns void because ASSERT needs that; a
// failed ASSERT leaves this helper, not the calling test.
void writeForeignDatabase(const std::string& file) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE entries (a, b); INSERT INTO entries VALUES (1, 2)", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
}

// WithParamInterface adds only the parameter; the test base already comes from KeyValueStoreTest,
// and testing::TestWithParam would bring in a second one.
class DamagedStoreFile : public KeyValueStoreTest, public testing::WithParamInterface<DamagedCase> {
protected:
    void SetUp() override {
        KeyValueStoreTest::SetUp();
        // The half second must not show in the name of the moved file, which is expected to end in
        // 1700000000.
        engine::Clock::fix(1700000000.5);
    }
    void TearDown() override {
        engine::Clock::unfix();
        KeyValueStoreTest::TearDown();
    }
};

TEST_P(DamagedStoreFile, IsMovedAsideWithOneWarningAndTheStoreStartsEmpty) {
    GetParam().make(*this);
    // Read before the store is opened, since opening moves the file away from this path.
    const std::string damaged = readBytes(path());

    // Created after the damaged file was made, so that it counts only what opening that file logs.
    ProblemLines problems;
    {
        auto store = open();
        EXPECT_TRUE(store->isPersistent());
        EXPECT_TRUE(store->all().empty());
        store->setIntegerForKey("gameCount", 1);
    }
    ASSERT_EQ(problems.lines().size(), 1u);
    EXPECT_THAT(problems.lines()[0], HasSubstr("store.sqlite3.corrupt-1700000000"));

    // The old bytes are kept for rescue; the new file is a working store.
    EXPECT_TRUE(readBytes(path("store.sqlite3.corrupt-1700000000")) == damaged);
    // The capture is still alive here: a count that stays at one shows that the replacement file
    // opens without a new complaint.
    auto reopened = open();
    EXPECT_EQ(reopened->getIntegerForKey("gameCount"), 1);
    EXPECT_EQ(problems.lines().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    KeyValueStore, DamagedStoreFile,
    testing::Values(
        DamagedCase{"TextFile", [](KeyValueStoreTest& t) { t.writeBytes(t.path(), std::string(3000, 'x')); }},
        DamagedCase{"BrokenHeader",
                    [](KeyValueStoreTest& t) {
                        t.makeStoreWithValues(5);
                        std::string bytes = t.readBytes(t.path());
                        // The replacement is exactly 16 bytes, the length of SQLite's opening
                        // signature, so the rest of the file keeps its place and content.
                        bytes.replace(0, 16, "not sqlite here!");
                        t.writeBytes(t.path(), bytes);
                    }},
        DamagedCase{"BrokenPage",
                    [](KeyValueStoreTest& t) {
                        t.makeStoreWithValues(200);
                        std::string bytes = t.readBytes(t.path());
                        // 200 values of 300 characters are 60000 bytes of text, well above the
                        // 12288 demanded here, so the overwritten block lies inside the file.
                        ASSERT_GT(bytes.size(), 3 * 4096u);
                        // Bytes 4096 to 8191 are ruined while the first 4096 stay intact. The file
                        // still begins like a proper database, so checking its header alone would
                        // not find the damage.
                        bytes.replace(4096, 4096, std::string(4096, '\xA5'));
                        t.writeBytes(t.path(), bytes);
                    }},
        DamagedCase{"SomeoneElsesDatabase", [](KeyValueStoreTest& t) { writeForeignDatabase(t.path()); }}),
    [](const testing::TestParamInfo<DamagedCase>& info) { return std::string(info.param.name); });

TEST_F(KeyValueStoreTest, AnEarlierDamagedCopyIsNeverOverwritten) {
    // The same second as in the name of the earlier copy, which forces the two names to collide;
    // the store must then add "-2".
    engine::Clock::fix(1700000000);
    writeBytes(path("store.sqlite3.corrupt-1700000000"), "first rescue");
    writeBytes(path(), "second damaged file");
    ProblemLines problems;
    auto store = open();
    engine::Clock::unfix();
    EXPECT_EQ(readBytes(path("store.sqlite3.corrupt-1700000000")), "first rescue");
    EXPECT_EQ(readBytes(path("store.sqlite3.corrupt-1700000000-2")), "second damaged file");
    EXPECT_EQ(problems.lines().size(), 1u);
}

// A path that cannot be opened is not damage: nothing is moved, the launch goes on in memory.
TEST_F(KeyValueStoreTest, AnUnopenablePathIsLeftAloneAndValuesLiveInMemory) {
    // Two ways to fail: the path is itself a folder, or its parent folder does not exist.
    struct Case { const char* name; std::string file; };
    std::filesystem::create_directory(path("folder"));
    const Case cases[] = {{"a folder", path("folder")}, {"no such folder", path("missing/store.sqlite3")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case, so one warning is expected per store, and the set that
        // follows must not add another.
        ProblemLines problems;
        KeyValueStore store(c.file);
        EXPECT_FALSE(store.isPersistent());
        store.setStringForKey("k", "v");
        EXPECT_EQ(store.getStringForKey("k"), "v");
        EXPECT_EQ(problems.lines().size(), 1u);
    }
    EXPECT_TRUE(std::filesystem::is_directory(path("folder")));
    EXPECT_TRUE(filesStartingWith("folder.corrupt").empty());
}

}  // namespace
