// The game scene's bell layer: the endless ladder of bells the kitty jumps on, and the
// birds that pass at height milestones. The game scene calls addBell once a frame, which
// keeps up to 20 bells alive, each at a random x a little above the last; the scene
// scrolls this whole layer and removes bells itself (erasing them from bells, removing
// them from this layer and counting bellCount down).
//
// Randomness: every draw is lrand48, in a fixed order per new bell: kind, x, y (none at
// climb levels 0 and 10 and beyond), then a saucer's crossing time.
// Schedules: openBellRand every 1 s from openRandBellFun on; it belongs to the layer and
// stops with it (and waits while the scene is covered by the pause menu).
#pragma once

#include <cstdint>

#include "core/kinds_of_bell.hpp"
#include "engine/base/ref_vector.hpp"
#include "engine/scene/scene.hpp"
#include "game/data_bell.hpp"

class Layer_Bell : public engine::Layer {
public:
    /// Slots of kindIntervals and kindTimers.
    enum KindSlot { kRedSlot = 0, kWhiteSlot = 1, kPinkSlot = 2, kBlackSlot = 3 };
    /// Most bells and birds alive at once (only bells are held back by it).
    static constexpr std::int32_t kMaxBells = 20;
    /// Milestones 1 to 99 have flags; from 100 on no bird is sent.
    static constexpr int kMilestoneFlags = 100;

    /// A new layer with its factory built and the timers set for the hub's propKind, or
    /// null when the layer or its factory cannot be set up.
    static engine::Ref<Layer_Bell> create();
    bool init() override;

    /// Once a frame: at a bird milestone of the hub's shownHeight not yet served, one bird
    /// from beyond the right edge; on a milestone already served, nothing; otherwise one
    /// bell while fewer than 20 are alive.
    void addBell(std::int8_t climbLevel);
    /// The kind of the next bell (one draw). A kind whose timer has not reached its
    /// interval gives gold; a kind that is given restarts its timer.
    KindsOfBell getRandNum(std::int8_t climbLevel);
    /// The x of the next bell (one draw): over [bellSize width, W - bellSize width); the
    /// window's centre when a bell is too wide for that range.
    float randXOfBell(std::int8_t climbLevel);
    /// The y of the next bell: lastBellY plus a step that grows with the climb level;
    /// stores the new lastBellY and answers it.
    float randYOfBell(std::int8_t climbLevel);
    /// Starts the kind timers' one-second tick (the game scene, at the run's first catch).
    void openRandBellFun();
    /// The tick: every kind timer goes up by one second.
    void openBellRand(float dt);

    /// The live bells and birds, in spawn order.
    engine::RefVector<engine::Node> bells;
    std::int32_t bellCount = 0;
    /// Makes this layer's nodes; owned by the layer (not a child of it).
    engine::Ref<Data_Bell> bellFactory;
    /// The layer y of the bell placed last.
    std::int32_t lastBellY = 0;
    /// Least seconds between two bells of a kind, by KindSlot.
    std::int8_t kindIntervals[4] = {};
    /// Seconds since the last bell of a kind, by KindSlot.
    std::int32_t kindTimers[4] = {};
    bool birdMilestoneDone[kMilestoneFlags] = {};
    /// Height between birds in the units of the hub's shownHeight.
    std::int32_t birdInterval = 0;

private:
    /// Adds node as a new live bell or bird.
    void addLive(engine::Node* node);
};
