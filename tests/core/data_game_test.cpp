/*
 * Runs Data_Game against the shared key-value store and checks how stored text becomes numbers and
 * how records and prop stock change. Most tests seed or inspect the store directly through its
 * singleton, then compare that with what Data_Game reports. The score and prop getters hand back
 * arrays that the caller must free with delete[].
 */
#include "core/data_game.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>

#include "engine/store/key_value_store.hpp"
#include "support/game_fixture.hpp"

namespace {

// A lone sign counts as 0, like empty text. A character that is neither a digit nor a leading sign
// gives -2 for the whole text, so "12x" is not read as 12.
TEST(DataGameNumberReader, ReadsStoredBestsAsTheGameAlwaysHas) {
    struct Case { const char* text; std::int64_t value; };
    const Case cases[] = {
        {"", 0},           {"-", 0},           {"+", 0},        {"+7", 7},         {"-5", -5},
        {"1234", 1234},    {"12x", -2},        {"x12", -2},     {" 12", -2},       {"--5", -2},
        {"9223372036854775807", INT64_MAX},
        // One past the largest value wraps round, as the 64-bit accumulation does.
        {"9223372036854775808", INT64_MIN},
        {"18446744073709551617", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Data_Game::readNumber(c.text), c.value);
    }
    // Null has its own result, distinct from the 0 of an empty string.
    EXPECT_EQ(Data_Game::readNumber(nullptr), -1);
}

class DataGameTest : public StoreFixture {};

TEST_F(DataGameTest, FreshInstallHasNoRecords) {
    Data_Game data;
    // Slot 0 holds the best height and slot 1 the best score.
    long long* best = data.getHightestScore();
    EXPECT_EQ(best[0], 0);
    EXPECT_EQ(best[1], 0);
    delete[] best;
    EXPECT_EQ(data.getPlayGameCount(), 0);
    int* props = data.getGameShopProp();
    for (int slot = 0; slot < 5; ++slot) EXPECT_EQ(props[slot], 0) << slot;
    delete[] props;
}

TEST_F(DataGameTest, BestValuesAreRaisedOnlyWhenBeaten) {
    Data_Game data;
    auto& store = engine::KeyValueStore::instance();
    data.addGameScore(0, 0);   // 0 is not less than 0: nothing is written
    EXPECT_EQ(store.all().count("BestScore"), 0u);
    EXPECT_EQ(store.all().count("BestHeight"), 0u);

    // Height and score are judged separately: 1100 loses to 1200, while 30 beats the unset height.
    // The last run's values are kept either way.
    store.setStringForKey("BestScore", "1200");
    data.addGameScore(30, 1100);
    EXPECT_EQ(store.getStringForKey("BestScore"), "1200");
    EXPECT_EQ(store.getStringForKey("BestHeight"), "30");
    EXPECT_EQ(data.lastHeight, 30);
    EXPECT_EQ(data.lastScore, 1100);

    data.addGameScore(12, 1234);
    EXPECT_EQ(store.getStringForKey("BestScore"), "1234");
    EXPECT_EQ(store.getStringForKey("BestHeight"), "30");
    long long* best = data.getHightestScore();
    EXPECT_EQ(best[0], 30);
    EXPECT_EQ(best[1], 1234);
    delete[] best;
}

TEST_F(DataGameTest, DamagedBestIsReplacedEvenByAZeroRun) {
    Data_Game data;
    auto& store = engine::KeyValueStore::instance();
    // "12x" reads as -2 and "-5" as -5. Both are below 0, so even a run of 0 beats them.
    store.setStringForKey("BestScore", "12x");
    store.setStringForKey("BestHeight", "-5");
    data.addGameScore(0, 0);
    EXPECT_EQ(store.getStringForKey("BestScore"), "0");
    EXPECT_EQ(store.getStringForKey("BestHeight"), "0");
}

TEST_F(DataGameTest, PropStockGoesByKind) {
    Data_Game data;
    auto& store = engine::KeyValueStore::instance();
    struct Case { KindsOfBell kind; const char* key; int slot; };
    const Case kinds[] = {{KindsOfBell::gold, "goldPropNum", 0},
                          {KindsOfBell::write, "writePropNum", 1},
                          {KindsOfBell::pink, "pinkPropNum", 2},
                          {KindsOfBell::red, "redPropNum", 3},
                          {KindsOfBell::brid, "bridPropNum", 4}};
    for (const Case& c : kinds) {
        SCOPED_TRACE(c.key);
        // Amounts are added to the stock: 0 + 10 - 3 = 7.
        data.modifyGameShopProp(10, c.kind);
        data.modifyGameShopProp(-3, c.kind);
        EXPECT_EQ(store.getIntegerForKey(c.key), 7);
        int* props = data.getGameShopProp();
        EXPECT_EQ(props[c.slot], 7);
        delete[] props;
    }
    // These three kinds have no stock. Comparing the whole store also catches a stray new key.
    const auto before = store.all();
    data.modifyGameShopProp(1, static_cast<KindsOfBell>(0));
    data.modifyGameShopProp(1, KindsOfBell::black);
    data.modifyGameShopProp(1, static_cast<KindsOfBell>(7));
    EXPECT_EQ(store.all(), before);
}

TEST_F(DataGameTest, AgreeingStoresOneForGood) {
    Data_Game data;
    // The call stores 1 rather than counting, so a second one changes nothing.
    data.setPlayGameCount();
    data.setPlayGameCount();
    EXPECT_EQ(data.getPlayGameCount(), 1);
}

}  // namespace
