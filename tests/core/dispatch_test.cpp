/*
 * Checks the points given for a catch, the starting state of the shared Dispatch object and the
 * language it takes from the device. Tests reach the object through createDispatch, which hands
 * back the same instance when called again.
 */
#include "core/dispatch.hpp"

#include <gtest/gtest.h>

#include "support/game_fixture.hpp"

namespace {

class DispatchTest : public GameFixture {};

TEST_F(DispatchTest, CrashScoreFollowsTheTable) {
    Dispatch* hub = Dispatch::createDispatch();
    struct Case { int combo; int kind; int prop; std::int32_t points; };
    // Points are combo times a base for the kind, with prop 1 multiplying by five: 3 x 100 = 300,
    // or 1500 with the prop. Kind 5 costs a flat 500 whatever the combo or prop.
    const Case cases[] = {
        {3, 1, 0, 300},   {3, 1, 1, 1500}, {1, 1, 6, 100},  {3, 2, 0, 900},  {3, 3, 0, 600},
        {3, 4, 0, 1500},  {3, 5, 0, -500}, {40, 5, 1, -500}, {3, 6, 0, 0},   {1, 7, 0, 0},
        {1, 0, 0, 0},     {1, 101, 0, 0},  {0, 1, 0, 0},
        // Plain 32-bit products: a combo this long wraps as the game's arithmetic did.
        {10000000, 4, 0, static_cast<std::int32_t>(5000000000LL - 4294967296LL)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "combo " << c.combo << " kind " << c.kind << " prop " << c.prop);
        // The score depends on this field, so it is set before each call; one hub serves all rows.
        hub->propKind = c.prop;
        EXPECT_EQ(hub->getCrashScore(c.combo, static_cast<KindsOfBell>(c.kind)), c.points);
    }
}

TEST_F(DispatchTest, IsBuiltOnceWithItsInitialState) {
    Dispatch* hub = Dispatch::createDispatch();
    EXPECT_EQ(Dispatch::createDispatch(), hub);
    // The second createDispatch call must not start the ads again.
    EXPECT_EQ(m_host.count("initAds"), 1);
    EXPECT_EQ(hub->propKind, 0);
    EXPECT_TRUE(hub->soundOn);
    EXPECT_FALSE(hub->gamePaused);
    EXPECT_FALSE(hub->firstCatchDone);
    EXPECT_EQ(hub->kittySkin, 1);
    EXPECT_EQ(hub->backgroundOffset, 0.0);
    EXPECT_EQ(hub->lastAdMinute, -15);
    EXPECT_EQ(hub->minutesSinceAd, 15);
    EXPECT_EQ(hub->currentScreen, 0);
    EXPECT_NE(hub->dataGame, nullptr);
    EXPECT_NE(hub->musicGame, nullptr);
}

TEST_F(DispatchTest, LanguageComesFromTheDevice) {
    struct Case { const char* code; int language; };
    // Only "ja" gives 1 here; the other codes share 2.
    const Case cases[] = {{"ja", 1}, {"en", 2}, {"fr", 2}, {"zh", 2}, {"de", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        startEngine(540, 960, c.code);
        EXPECT_EQ(Dispatch::createDispatch()->language, c.language);
    }
}

}  // namespace
