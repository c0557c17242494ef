#include "game/layer_bell.hpp"

#include <climits>
#include <cstdlib>

#include "core/dispatch.hpp"
#include "engine/scene/director.hpp"

namespace {

constexpr std::int32_t kFirstBellBaseY = 400;
constexpr std::int32_t kBirdInterval = 2000;
constexpr std::int32_t kBirdIntervalWithProp = 1000;
constexpr double kBirdEntryX = 1.2;   // x visible width: just beyond the right edge
const std::string kTimerTick = "openBellRand";

struct KindTiming {
    std::int32_t timer;
    std::int8_t interval;
    std::int8_t intervalWithProp;   // 0: no prop shortens it
    std::int32_t prop;
};

// By KindSlot: red, white, pink, black.
constexpr KindTiming kTimings[4] = {
    {5, 10, 2, static_cast<std::int32_t>(KindsOfBell::red)},
    {10, 10, 2, static_cast<std::int32_t>(KindsOfBell::write)},
    {120, 60, 12, static_cast<std::int32_t>(KindsOfBell::pink)},
    {5, 1, 0, 0},
};

bool isColourProp(std::int32_t prop) {
    return prop == static_cast<std::int32_t>(KindsOfBell::write) ||
           prop == static_cast<std::int32_t>(KindsOfBell::pink) ||
           prop == static_cast<std::int32_t>(KindsOfBell::red);
}

/// The ladder's growth factor for a climb level, in [0, 1]; draws once at levels 1 to 9.
double ladderFactor(int level) {
    if (level == 10) return 1;
    if (level >= 2 && level <= 9) {
        // Formed in double and kept as floats; the width of the range in single precision
        // (it makes 99 rather than 100 steps at some levels).
        const float lo = (level - 1.0) / level * (level / 10.0);
        const float hi = level / 10.0;
        const int steps = static_cast<int>((hi - lo) * 1000);
        return (lrand48() % steps) / 1000.0 + lo;
    }
    if (level == 1) {
        const float lo = 0.05f;
        return (lrand48() % 50) / 1000.0 + lo;
    }
    return 0;
}

}  // namespace

engine::Ref<Layer_Bell> Layer_Bell::create() { return engine::makeObject<Layer_Bell>(); }

bool Layer_Bell::init() {
    if (!Layer::init()) return false;
    for (bool& done : birdMilestoneDone) done = false;
    lastBellY = kFirstBellBaseY;
    bellCount = 0;

    bellFactory = Data_Bell::create();
    if (!bellFactory) return false;

    const std::int32_t prop = Dispatch::createDispatch()->propKind;
    for (int slot = 0; slot < 4; ++slot) {
        const KindTiming& timing = kTimings[slot];
        kindTimers[slot] = timing.timer;
        kindIntervals[slot] = timing.interval;
        if (timing.intervalWithProp != 0 && prop == timing.prop) kindIntervals[slot] = timing.intervalWithProp;
    }
    birdInterval = prop == static_cast<std::int32_t>(KindsOfBell::brid) ? kBirdIntervalWithProp : kBirdInterval;
    return true;
}

void Layer_Bell::addBell(std::int8_t climbLevel) {
    const std::int32_t height = Dispatch::createDispatch()->shownHeight;
    if (birdInterval > 0 && height % birdInterval == 0) {
        const std::int32_t milestone = height / birdInterval;
        // Milestone 0 is the ground; past the flags there are no more birds.
        if (milestone > 0 && milestone < kMilestoneFlags) {
            if (birdMilestoneDone[milestone]) return;
            birdMilestoneDone[milestone] = true;
            engine::Ref<engine::Node> bird = bellFactory->setBrid();
            const float x = static_cast<float>(kBirdEntryX * engine::Director::instance().visibleSize().width);
            bird->setPosition(x, randYOfBell(climbLevel));
            addLive(bird);
            return;
        }
    }
    if (bellCount >= kMaxBells) return;
    const KindsOfBell kind = getRandNum(climbLevel);
    engine::Ref<engine::Sprite> bell = bellFactory->setBellKind(kind);
    // x is drawn before y: the run's random sequence depends on it.
    const float x = randXOfBell(climbLevel);
    const float y = randYOfBell(climbLevel);
    bellFactory->setBellAction(bell, engine::Vec2(x, y));
    addLive(bell);
}

KindsOfBell Layer_Bell::getRandNum(std::int8_t /*climbLevel*/) {
    const int r = static_cast<int>(lrand48() % 100);
    const std::int32_t prop = Dispatch::createDispatch()->propKind;
    const bool colourProp = isColourProp(prop);
    struct Run {
        KindsOfBell kind;
        int slot;   // -1: gold, always allowed
        int share;
    };
    const Run runs[] = {
        {KindsOfBell::gold, -1, colourProp ? 60 : 70},
        {KindsOfBell::write, kWhiteSlot, prop == static_cast<std::int32_t>(KindsOfBell::write) ? 20 : 5},
        {KindsOfBell::red, kRedSlot, prop == static_cast<std::int32_t>(KindsOfBell::red) ? 20 : 5},
        {KindsOfBell::pink, kPinkSlot, prop == static_cast<std::int32_t>(KindsOfBell::pink) ? 20 : 5},
        {KindsOfBell::black, kBlackSlot, colourProp ? 10 : 15},
    };
    int end = 0;
    for (const Run& run : runs) {
        end += run.share;
        if (r >= end) continue;
        if (run.slot < 0 || kindTimers[run.slot] < kindIntervals[run.slot]) return KindsOfBell::gold;
        kindTimers[run.slot] = 0;
        return run.kind;
    }
    return KindsOfBell::gold;
}

float Layer_Bell::randXOfBell(std::int8_t /*climbLevel*/) {
    const float margin = Dispatch::createDispatch()->bellSize.width;
    const float width = engine::Director::instance().winSize().width;
    const int span = static_cast<int>(width - 2 * margin);
    const long r = lrand48();
    // A bell wider than half the window has no range (and a modulo by 0 would crash).
    if (span <= 0) return width / 2;
    return (r % span) + margin;
}

float Layer_Bell::randYOfBell(std::int8_t climbLevel) {
    const engine::Size window = engine::Director::instance().winSize();
    const float base = window.width * (-0.03) + 600;
    const double factor = ladderFactor(climbLevel);
    const double step = factor * (base + window.height * 0.1 * (-1.2)) + window.height * 0.1;
    const double next = lastBellY + step;
    // Converting a value beyond the int range is undefined: the ladder stops growing there.
    lastBellY = next < INT_MAX ? static_cast<std::int32_t>(next) : INT_MAX;
    return static_cast<float>(lastBellY);
}

void Layer_Bell::openRandBellFun() {
    schedule([this](float dt) { openBellRand(dt); }, 1.0f, kTimerTick);
}

void Layer_Bell::openBellRand(float /*dt*/) {
    for (std::int32_t& timer : kindTimers) timer += 1;
}

void Layer_Bell::addLive(engine::Node* node) {
    bells.pushBack(node);
    addChild(node);
    bellCount += 1;
}
