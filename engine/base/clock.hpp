// The game's wall clock. Every use of the time of day, or of the time as a random
// seed, goes through it so that a run can be reproduced (--clock). Monotonic timing
// of the frame loop is not this clock's job.
#pragma once

#include <cstdint>
#include <ctime>

namespace engine {

class Clock {
public:
    /// Seconds since the epoch now: the real time, or the fixed start plus the frames
    /// advanced so far when the clock was fixed.
    static double nowSeconds();
    /// Whole seconds since the epoch (what time() would answer).
    static std::time_t nowTime();
    /// Local calendar time of nowTime() (TZ applies).
    static std::tm localTime();

    /// Fixes the clock at startSeconds; from then on it moves only by advanceFrame().
    static void fix(double startSeconds);
    static void unfix();
    static bool isFixed();
    /// Called once per frame by the frame loop: a fixed clock moves on by one frame step.
    static void advanceFrame(double seconds);
};

}  // namespace engine
