/*
 * Serves the time from the system clock or, once fixed, from a stored count of seconds shared by
 * the whole process.
 */
#include "engine/base/clock.hpp"

#include <chrono>
#include <cmath>

namespace engine {
namespace {
bool g_fixed = false;
double g_seconds = 0;
}  // namespace

double Clock::nowSeconds() {
    if (g_fixed) return g_seconds;
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

// Floor rounds down before the epoch too: -0.5 gives -1, where a bare cast would give 0.
std::time_t Clock::nowTime() { return static_cast<std::time_t>(std::floor(nowSeconds())); }

std::tm Clock::localTime() {
    std::time_t t = nowTime();
    std::tm out{};
    localtime_r(&t, &out);
    return out;
}

void Clock::fix(double startSeconds) { g_fixed = true; g_seconds = startSeconds; }
void Clock::unfix() { g_fixed = false; }
bool Clock::isFixed() { return g_fixed; }
// Does nothing while the clock follows real time.
void Clock::advanceFrame(double seconds) { if (g_fixed) g_seconds += seconds; }

}  // namespace engine
