/*
 * Checks how the bell layer decides what to add next and where to put it: a random draw picks the
 * kind, a timer for that kind may turn it into gold, and a ladder of heights places it above the
 * last bell. The tests fix the lrand48 sequence, call the layer, and often compare the next draw
 * as well, which shows how many draws the call used up. Inputs travel through the shared hub, so
 * the prop has to be set before a layer is created, and the shown height before addBell.
 */
#include "game/layer_bell.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/sprites/sprite.hpp"
#include "game/bell_fixture.hpp"

namespace {

// A 1080 x 1920 window; the bell frame is 200 wide, so bells keep 120 from either edge.
constexpr int kXSpan = 1080 - 2 * 120;
// Background offsets are set to negative multiples of this, matching the climb level passed to
// addBell: level 7 goes with -7 x 768 = -5376.
constexpr double kLevelHeight = 768;

/// The ladder step at a factor c for a 1080 x 1920 window: the base is held as a float,
/// the rest is double.
double ladderStep(double c) {
    // Here the base is 567.6 and the bracket below comes to 337.2, so the step runs from 192 at c
    // = 0 to 529.2 at c = 1. The tests cut the result to an int, where a difference in the last
    // bits can shift a bell by a whole unit.
    const float base = 1080 * (-0.03) + 600;
    return c * (base + 1920 * 0.1 * (-1.2)) + 1920 * 0.1;
}

class BellLayerTest : public BellFixture {
protected:
    /// A new bell layer built for prop, in the running scene (as the game scene adds it).
    Layer_Bell* makeLayer(int prop = 0) {
        // The prop must be in the hub before create, because the new layer already carries the
        // intervals that belong to it.
        hub().propKind = prop;
        engine::Ref<Layer_Bell> made = Layer_Bell::create();
        if (!made) return nullptr;
        // The scene has to keep the layer alive from here on, since the local reference ends with
        // this function and the caller gets a plain pointer.
        scene->addChild(made, 30);
        return made.get();
    }

    static void makeEveryKindDue(Layer_Bell& layer) {
        // 1000 lies far above the longest interval, 60, so no kind is held back by its timer.
        for (std::int32_t& timer : layer.kindTimers) timer = 1000;
    }

    /// Removes a bell the way the game scene does.
    static void removeBell(Layer_Bell& layer, engine::Node* bell) {
        layer.bells.eraseObject(bell);
        bell->removeFromParent();
        // The count is kept apart from the list and has to be lowered by hand, or addBell would
        // still take the layer to be full.
        layer.bellCount -= 1;
    }

    // The slots run red, white, pink, black, which is not the order of the runs in the draw table
    // (gold, white, red, pink, black).
    static std::vector<int> timers(const Layer_Bell& layer) {
        return std::vector<int>(std::begin(layer.kindTimers), std::end(layer.kindTimers));
    }

    /// The x of a bell for a draw. The margin is the bell width as the hub holds it
    /// (200 x 0.6 in single precision, a hair over 120).
    static float expectedX(long draw) { return float(draw % kXSpan) + hub().bellSize.width; }

    static int birdsIn(const Layer_Bell& layer) {
        return int(std::count_if(layer.bells.begin(), layer.bells.end(),
                                 [](const engine::Ref<engine::Node>& n) { return n->tag() == 6; }));
    }
};

// --- set-up -------------------------------------------------------------------

TEST_F(BellLayerTest, PropsShortenTheirKindsIntervalAndTheBirdPropHalvesTheBirdDistance) {
    struct Case { int prop; std::vector<int> intervals; int birdInterval; };
    const Case cases[] = {
        {0, {10, 10, 60, 1}, 2000}, {1, {10, 10, 60, 1}, 2000}, {2, {10, 2, 60, 1}, 2000},
        {3, {10, 10, 12, 1}, 2000}, {4, {2, 10, 60, 1}, 2000},  {6, {10, 10, 60, 1}, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("prop " + std::to_string(c.prop));
        Layer_Bell* layer = makeLayer(c.prop);
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(std::vector<int>(std::begin(layer->kindIntervals), std::end(layer->kindIntervals)), c.intervals);
        // The starting timers are the same for each prop. White, pink and black are due at once,
        // while red stands at 5 of its 10 and has to wait unless prop 4 cuts its interval to 2.
        EXPECT_EQ(timers(*layer), (std::vector<int>{5, 10, 120, 5}));
        EXPECT_EQ(layer->birdInterval, c.birdInterval);
        EXPECT_EQ(layer->lastBellY, 400);
        EXPECT_EQ(layer->bellCount, 0);
        EXPECT_TRUE(layer->bells.empty());
        EXPECT_TRUE(std::none_of(std::begin(layer->birdMilestoneDone), std::end(layer->birdMilestoneDone),
                                 [](bool done) { return done; }));
        ASSERT_NE(layer->bellFactory, nullptr);
        // Without a parent the factory stays out of the layer's children, which a later test
        // expects to be exactly the twenty bells.
        EXPECT_EQ(layer->bellFactory->parent(), nullptr);
    }
}

// --- kinds --------------------------------------------------------------------

TEST_F(BellLayerTest, DrawTableByProp) {
    // Runs of r = draw mod 100, in the order gold, white, red, pink, black.
    struct Case { int prop; int gold, white, red, pink, black; };
    const Case cases[] = {
        {0, 70, 5, 5, 5, 15}, {1, 70, 5, 5, 5, 15}, {6, 70, 5, 5, 5, 15},
        {2, 60, 20, 5, 5, 10}, {3, 60, 5, 5, 20, 10}, {4, 60, 5, 20, 5, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("prop " + std::to_string(c.prop));
        Layer_Bell* layer = makeLayer(c.prop);
        const int ends[] = {c.gold, c.gold + c.white, c.gold + c.white + c.red,
                            c.gold + c.white + c.red + c.pink, 100};
        const KindsOfBell kinds[] = {KindsOfBell::gold, KindsOfBell::write, KindsOfBell::red, KindsOfBell::pink,
                                     KindsOfBell::black};
        for (int r = 0; r < 100; ++r) {
            // upper_bound finds the first run whose end lies above r. Without a prop the ends are
            // 70, 75, 80, 85 and 100, so r = 69 gives run 0, gold, and r = 70 gives run 1, white.
            const int run = int(std::upper_bound(std::begin(ends), std::end(ends), r) - std::begin(ends));
            // Needed before each draw: a kind that comes up sets its timer back to 0, and the next
            // r in the same run would then give gold.
            makeEveryKindDue(*layer);
            seedNextDrawMod100(r);
            EXPECT_EQ(layer->getRandNum(0), kinds[run]) << "r = " << r;
        }
    }
}

TEST_F(BellLayerTest, AKindNotDueGivesGoldAndKeepsItsTimer) {
    Layer_Bell* layer = makeLayer();
    // One short of each interval (red 10, white 10, pink 60, black 1).
    const std::vector<int> shortOfDue = {9, 9, 59, 0};
    std::copy(shortOfDue.begin(), shortOfDue.end(), layer->kindTimers);
    // These are the first and last draws of the white, red, pink and black runs without a prop.
    for (int r : {70, 74, 75, 79, 80, 84, 85, 99}) {
        SCOPED_TRACE(r);
        seedNextDrawMod100(r);
        EXPECT_EQ(layer->getRandNum(0), KindsOfBell::gold);
        EXPECT_EQ(timers(*layer), shortOfDue);
    }
    // Exactly due: the kind comes and only its own timer restarts.
    const std::vector<int> due = {10, 10, 60, 1};
    std::copy(due.begin(), due.end(), layer->kindTimers);
    seedNextDrawMod100(80);
    EXPECT_EQ(layer->getRandNum(0), KindsOfBell::pink);
    EXPECT_EQ(timers(*layer), (std::vector<int>{10, 10, 0, 1}));
}

TEST_F(BellLayerTest, BeforeTheTimersTickEachKindComesAtMostOnce) {
    struct Case { int prop; int r; KindsOfBell first; };
    const Case cases[] = {
        {0, 70, KindsOfBell::write}, {0, 75, KindsOfBell::gold},   // red: 5 of 10 s
        {0, 80, KindsOfBell::pink},  {0, 85, KindsOfBell::black},
        {4, 70, KindsOfBell::red},   // the red prop: 2 s, and the red run is 65 to 84
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("prop " + std::to_string(c.prop) + ", r " + std::to_string(c.r));
        Layer_Bell* layer = makeLayer(c.prop);
        stepFrames(200);   // no tick before openRandBellFun
        seedNextDrawMod100(c.r);
        EXPECT_EQ(layer->getRandNum(0), c.first);
        // The first hit put that kind's timer back to 0, below even black's interval of 1, so the
        // same draw now falls back to gold. Red without its prop was not due and gives gold both
        // times.
        seedNextDrawMod100(c.r);
        EXPECT_EQ(layer->getRandNum(0), KindsOfBell::gold);
    }
}

TEST_F(BellLayerTest, TimersTickOnceASecondFromOpenRandBellFun) {
    Layer_Bell* layer = makeLayer();
    stepFrames(150);
    EXPECT_EQ(timers(*layer), (std::vector<int>{5, 10, 120, 5}));
    layer->openRandBellFun();
    // The checks come 30, 90 and 150 frames after the start, about half a second away from the
    // ticks, so a tick that lands a frame early or late does not matter.
    stepFrames(30);
    EXPECT_EQ(timers(*layer), (std::vector<int>{5, 10, 120, 5}));
    stepFrames(60);
    EXPECT_EQ(timers(*layer), (std::vector<int>{6, 11, 121, 6}));
    stepFrames(60);
    EXPECT_EQ(timers(*layer), (std::vector<int>{7, 12, 122, 7}));
}

TEST_F(BellLayerTest, WithTheWhitePropWhiteBellsComeEveryTwoSeconds) {
    Layer_Bell* layer = makeLayer(2);
    layer->openRandBellFun();
    const int white = 65;   // inside the white run 60 to 79 of the white prop
    seedNextDrawMod100(white);
    ASSERT_EQ(layer->getRandNum(0), KindsOfBell::write);
    // Ten frames more than a second put the check safely past the first tick. White's timer is
    // then 1 against an interval of 2, and the gold result leaves it running, so the second tick
    // makes white due.
    stepFrames(70);   // one second
    seedNextDrawMod100(white);
    EXPECT_EQ(layer->getRandNum(0), KindsOfBell::gold);
    stepFrames(60);   // two
    seedNextDrawMod100(white);
    EXPECT_EQ(layer->getRandNum(0), KindsOfBell::write);
}

// --- supply -------------------------------------------------------------------

TEST_F(BellLayerTest, HoldsTwentyBellsAndRefillsOneAFrame) {
    Layer_Bell* layer = makeLayer();
    srand48(11);
    for (int i = 1; i <= 25; ++i) {
        layer->addBell(0);
        EXPECT_EQ(layer->bellCount, std::min(i, 20));
    }
    EXPECT_EQ(layer->bells.size(), 20u);
    EXPECT_EQ(layer->childrenCount(), 20u);

    engine::Node* gone = layer->bells.at(3);
    removeBell(*layer, gone);
    layer->addBell(0);
    // One place is free, so the first call fills it and this one must add nothing.
    layer->addBell(0);
    EXPECT_EQ(layer->bellCount, 20);
    EXPECT_EQ(layer->bells.size(), 20u);
    EXPECT_FALSE(layer->bells.contains(gone));
    // A new bell goes to the end of the list, so the refill stands at index 19 and not in the gap
    // at 3.
    EXPECT_EQ(layer->bells.at(19)->parent(), layer);
}

TEST_F(BellLayerTest, BirdsComeOnTopOfTheTwentyBells) {
    Layer_Bell* layer = makeLayer();
    for (int i = 0; i < 20; ++i) layer->addBell(0);
    // 2000 is a bird milestone, and the bird comes although the layer is full. At 2001 the
    // ordinary limit applies again, and with 21 alive nothing is added.
    hub().shownHeight = 2000;
    layer->addBell(0);
    EXPECT_EQ(layer->bellCount, 21);
    EXPECT_EQ(layer->bells.at(20)->tag(), 6);
    hub().shownHeight = 2001;
    layer->addBell(0);
    EXPECT_EQ(layer->bellCount, 21);
}

TEST_F(BellLayerTest, BirdMilestones) {
    struct Case { int prop; int height; bool bird; };
    const Case cases[] = {
        {0, 0, false},      {0, 1000, false},  {0, 2000, true},    {0, 2001, false},  {0, 3000, false},
        {0, 4000, true},    {6, 1000, true},   {6, 1500, false},   {6, 2000, true},
        // The last flagged milestone is 99; later ones send no bird and let the bells come.
        {0, 198000, true},  {0, 200000, false}, {0, 400000, false}, {6, 99000, true},  {6, 100000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("prop " + std::to_string(c.prop) + " at " + std::to_string(c.height));
        Layer_Bell* layer = makeLayer(c.prop);
        hub().shownHeight = c.height;
        layer->addBell(0);
        ASSERT_EQ(layer->bellCount, 1);
        engine::Node* added = layer->bells.at(0);
        EXPECT_EQ(added->parent(), layer);
        if (c.bird) {
            EXPECT_EQ(added->tag(), 6);
            EXPECT_EQ(added->position(), engine::Vec2(1.2f * 1080, 592));   // beyond the right edge
            // The flag's index is the height divided by the interval: 198000 / 2000 and 99000 /
            // 1000 both give 99, while 200000 / 2000 gives 100, which has no flag.
            EXPECT_TRUE(layer->birdMilestoneDone[c.height / layer->birdInterval]);
        } else {
            EXPECT_GE(added->tag(), 1);
            EXPECT_LE(added->tag(), 5);
        }
    }
}

TEST_F(BellLayerTest, AMilestoneSendsOneBirdAndNothingElseWhileTheHeightStaysOnIt) {
    Layer_Bell* layer = makeLayer();
    hub().shownHeight = 2000;
    // The first call sends the bird. The other four add neither a bird nor a bell, although the
    // layer is far from full.
    for (int i = 0; i < 5; ++i) layer->addBell(0);
    EXPECT_EQ(layer->bellCount, 1);
    EXPECT_EQ(birdsIn(*layer), 1);

    hub().shownHeight = 2001;
    layer->addBell(0);
    EXPECT_EQ(layer->bellCount, 2);
    hub().shownHeight = 2000;   // back on it (the world can sink)
    layer->addBell(0);
    EXPECT_EQ(layer->bellCount, 2);

    hub().shownHeight = 4000;
    layer->addBell(0);
    layer->addBell(0);
    EXPECT_EQ(birdsIn(*layer), 2);
    // Two birds and the single bell added at 2001.
    EXPECT_EQ(layer->bellCount, 3);
}

// --- places -------------------------------------------------------------------

TEST_F(BellLayerTest, ABellAtClimbLevelZeroDrawsKindThenXAndClimbs192) {
    Layer_Bell* layer = makeLayer();
    // Three bells take two draws apiece, and the seventh value shows that no further draw was made
    // for the height.
    const std::vector<long> draws = drawsAfter(23, 7);
    for (int i = 0; i < 3; ++i) layer->addBell(0);
    const float expectedY[] = {592, 784, 976};   // the first bell of a run: 400 + 192
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        engine::Node* bell = layer->bells.at(i);
        EXPECT_EQ(bell->positionX(), expectedX(draws[2 * i + 1]));
        EXPECT_EQ(bell->positionY(), expectedY[i]);
    }
    EXPECT_EQ(layer->lastBellY, 976);
    EXPECT_EQ(lrand48(), draws[6]);
}

TEST_F(BellLayerTest, SaucersHighUpDrawKindXYThenTheirCrossingTime) {
    hub().backgroundOffset = -7 * kLevelHeight;
    Layer_Bell* layer = makeLayer();
    makeEveryKindDue(*layer);
    // The order is kind, x, height factor and crossing time, and the fifth value must still be
    // unused afterwards.
    const std::vector<long> draws = drawsAfter(31, 5);
    layer->addBell(7);
    ASSERT_EQ(layer->bells.size(), 1u);
    engine::Node* saucer = layer->bells.at(0);
    EXPECT_GE(saucer->tag(), 101);
    EXPECT_LE(saucer->tag(), 104);
    EXPECT_EQ(saucer->positionX(), expectedX(draws[1]));
    // Level 7 has 99 steps upward from 0.6. A remainder of 50 gives c = 0.65, a ladder step of
    // 411.18 and, from 400, a height cut to 811.
    const double c = (draws[2] % 99) / 1000.0 + 0.6f;
    EXPECT_EQ(saucer->positionY(), float(int(400 + ladderStep(c))));
    EXPECT_EQ(lrand48(), draws[4]);
}

TEST_F(BellLayerTest, ABlackDrawHighUpIsAGoldSaucer) {
    hub().backgroundOffset = -5 * kLevelHeight;
    Layer_Bell* layer = makeLayer();
    // 85 opens the black run without a prop, and black is due from the start with 5 against 1, so
    // the draw does give black before the layer makes it tag 101.
    seedNextDrawMod100(85);
    layer->addBell(5);
    auto* saucer = dynamic_cast<engine::Sprite*>(layer->bells.at(0));
    ASSERT_NE(saucer, nullptr);
    EXPECT_EQ(saucer->tag(), 101);
    EXPECT_EQ(saucer->frameName(), "ufo1.png");
    EXPECT_EQ(layer->kindTimers[Layer_Bell::kBlackSlot], 0);   // it was a black draw
}

TEST_F(BellLayerTest, TheLadderFactorDrawsOncePerLevel) {
    // n: the number of steps of a thousandth in the level's range (formed in single
    // precision, hence 99 at some levels); lo: its lower end as a float.
    struct Case { int level; int n; float lo; };
    const Case cases[] = {
        {1, 50, 0.05f}, {2, 100, 0.1f}, {3, 100, 0.2f}, {4, 99, 0.3f}, {5, 99, 0.4f},
        {6, 100, 0.5f}, {7, 99, 0.6f},  {8, 100, 0.7f}, {9, 99, 0.8f},
    };
    Layer_Bell* layer = makeLayer();
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        for (long seed = 1; seed <= 40; ++seed) {
            const std::vector<long> draws = drawsAfter(seed, 2);
            // Starting from 0 makes the returned height the ladder step alone.
            layer->lastBellY = 0;
            const float y = layer->randYOfBell(std::int8_t(c.level));
            const double factor = (draws[0] % c.n) / 1000.0 + c.lo;
            ASSERT_EQ(y, float(int(ladderStep(factor)))) << "seed " << seed;
            // The layer carries on from the whole number it returned, so fractions do not add up
            // from bell to bell.
            ASSERT_EQ(layer->lastBellY, int(y));
            ASSERT_EQ(lrand48(), draws[1]);
            // The small allowance is for lower ends held as floats: 0.7f lies slightly below 0.7.
            EXPECT_GE(factor, (c.level - 1) / 10.0 - 1e-6);
            EXPECT_LT(factor, c.level / 10.0);
        }
    }
}

TEST_F(BellLayerTest, TheLadderStepWithoutADraw) {
    struct Case { int level; int y; };
    // Level 10 takes the whole range (529.2); any level outside 1 to 10 the least (192).
    const Case cases[] = {{0, 592}, {10, 929}, {11, 592}, {-1, 592}};
    Layer_Bell* layer = makeLayer();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        const std::vector<long> draws = drawsAfter(3, 1);
        // Each call moves lastBellY up, so it goes back to 400 for the next row. Level 10 then
        // gives 400 + 529.2, cut to 929.
        layer->lastBellY = 400;
        EXPECT_EQ(layer->randYOfBell(std::int8_t(c.level)), float(c.y));
        EXPECT_EQ(lrand48(), draws[0]);
    }
}

TEST_F(BellLayerTest, XSpansTheWindowLessABellWidthOnEachSide) {
    Layer_Bell* layer = makeLayer();
    float lowest = 1e9f, highest = -1e9f;
    for (long seed = 1; seed <= 300; ++seed) {
        const std::vector<long> draws = drawsAfter(seed, 2);
        const float x = layer->randXOfBell(0);
        ASSERT_EQ(x, expectedX(draws[0]));
        ASSERT_EQ(lrand48(), draws[1]);
        lowest = std::min(lowest, x);
        highest = std::max(highest, x);
    }
    EXPECT_GE(lowest, 120);
    EXPECT_LT(highest, 1080 - 120);
    // The possible spread is 839. Asking for more than 700 over 300 seeds catches an x that hardly
    // varies, which the two bounds above would let through.
    EXPECT_GT(highest - lowest, 700);

    // A bell too wide for any range stands in the middle (one draw still taken).
    hub().bellSize = engine::Size(600, 600);
    const std::vector<long> draws = drawsAfter(9, 2);
    // 1080 - 2 x 600 is negative and leaves no range for a remainder, so x is half the window
    // width. The new size counts at once because it is read from the hub at the call.
    EXPECT_EQ(layer->randXOfBell(0), 540);
    EXPECT_EQ(lrand48(), draws[1]);
}

/// The ladder in windows of other heights (the width is always 1080).
class BellLadderWindowTest : public BellLayerTest, public testing::WithParamInterface<std::pair<int, int>> {
protected:
    void SetUp() override {
        // Starts the engine here in place of the inherited set-up, so the window already has the
        // tested height when the layer is created.
        startEngine(540, GetParam().first, "en");
        enterScene();
    }
};

TEST_P(BellLadderWindowTest, FirstBellSitsATenthOfTheWindowAbove400) {
    Layer_Bell* layer = makeLayer();
    layer->addBell(0);
    EXPECT_EQ(layer->bells.at(0)->positionY(), float(GetParam().second));
}

// The pairs hold the window height in pixels and the expected y in design units, two to a pixel at
// this width: 1080 becomes 2160, a tenth of it is 216, and 400 + 216 = 616.
INSTANTIATE_TEST_SUITE_P(Heights, BellLadderWindowTest,
                         testing::Values(std::pair{960, 592}, std::pair{1080, 616}, std::pair{720, 544}));

}  // namespace
