#include "engine/runtime/store_snapshot.hpp"

#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "engine/store/key_value_store.hpp"

namespace {

/// A store on a database file of its own, removed afterwards.
class StoreSnapshot : public testing::Test {
protected:
    void SetUp() override {
        m_path = std::filesystem::temp_directory_path() /
                 ("snapshot-" + std::to_string(::getpid()) + "-" +
                  testing::UnitTest::GetInstance()->current_test_info()->name() + ".sqlite3");
        std::filesystem::remove(m_path);
    }
    void TearDown() override {
        for (const char* suffix : {"", "-wal", "-shm", "-journal"}) std::filesystem::remove(m_path.string() + suffix);
    }
    std::filesystem::path m_path;
};

}  // namespace

TEST_F(StoreSnapshot, RestoredStoreSnapshotsTheSame) {
    const nlohmann::json recorded = {{"BestScore", 1234}, {"gameCount", 0}, {"adId", "a-17"}, {"low", -2147483648LL}};
    {
        engine::KeyValueStore store(m_path.string());
        EXPECT_EQ(engine::storeSnapshot(store), nlohmann::json::object());
        engine::restoreStore(store, recorded);
    }
    engine::KeyValueStore reopened(m_path.string());
    EXPECT_EQ(engine::storeSnapshot(reopened), recorded);
    EXPECT_EQ(reopened.getIntegerForKey("BestScore"), 1234);
    EXPECT_EQ(reopened.getStringForKey("adId"), "a-17");
}

TEST_F(StoreSnapshot, IntegersBeyondTheStoreAreKeptAsText) {
    engine::KeyValueStore store(m_path.string());
    engine::restoreStore(store, {{"huge", 4294967296LL}, {"unsigned", 18446744073709551615ULL}, {"skipped", 1.5}});
    const nlohmann::json expected = {{"huge", "4294967296"}, {"unsigned", "18446744073709551615"}};
    EXPECT_EQ(engine::storeSnapshot(store), expected);
}
