// The kinds of bell. The value keys the score table, the sounds, the bell data, the
// catches and the prop stock; a bell node's tag carries it (kind + 100 for a flying
// saucer, 6 for a bird). "write" is the white bell and "brid" the bird in every name.
#pragma once

#include <cstdint>

enum class KindsOfBell : std::int32_t {
    gold = 1,
    write = 2,
    pink = 3,
    red = 4,
    black = 5,
    brid = 6,
};

/// Prop slots 0..4 stand for the kinds 1, 2, 3, 4 and 6 (black is never a prop).
inline constexpr KindsOfBell kPropSlotKinds[5] = {KindsOfBell::gold, KindsOfBell::write, KindsOfBell::pink,
                                                  KindsOfBell::red, KindsOfBell::brid};
