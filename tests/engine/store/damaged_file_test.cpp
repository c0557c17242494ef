#include "engine/store/damaged_file.hpp"

#include <gtest/gtest.h>

#include "store_scratch.hpp"

namespace {

using DamagedFile = StoreScratch;

// The log holds the newest records: it must travel with its database, never be left
// to be replayed into the fresh store that takes the old name.
TEST_F(DamagedFile, TheLogGoesAlongAndTheIndexIsDropped) {
    writeBytes(path(), "main");
    writeBytes(path("store.sqlite3-wal"), "log");
    writeBytes(path("store.sqlite3-shm"), "index");

    const engine::MovedAside aside = engine::moveDamagedDatabaseAside(path(), 1234);

    ASSERT_TRUE(aside.moved) << aside.error;
    EXPECT_EQ(aside.newPath, path("store.sqlite3.corrupt-1234"));
    EXPECT_EQ(readBytes(path("store.sqlite3.corrupt-1234")), "main");
    EXPECT_EQ(readBytes(path("store.sqlite3.corrupt-1234-wal")), "log");
    EXPECT_TRUE(filesStartingWith("store.sqlite3-").empty());
}

TEST_F(DamagedFile, AMissingFileIsReportedNotInvented) {
    const engine::MovedAside aside = engine::moveDamagedDatabaseAside(path(), 1234);
    EXPECT_FALSE(aside.moved);
    EXPECT_FALSE(aside.error.empty());
    EXPECT_TRUE(filesStartingWith("store.sqlite3").empty());
}

}  // namespace
