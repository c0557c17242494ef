/*
 * Evaluates the jump parabola, either as a height or as the difference between two neighbouring
 * frames.
 */
#include "game/jump_curve.hpp"

float jumpCurve(float a, float b, int n, JumpForm form) {
    const float frame = static_cast<float>(n);
    if (form == JumpForm::Step)
        return static_cast<float>(double(a) - double(b) / 120.0 * (2.0 * double(frame) + 1.0));
    const float rise = a * frame;
    const float drop = b * frame * frame;
    // With a = 30, b = 45, n = 40: 1200 - 72000 / 120 = 600, the top of the jump.
    return static_cast<float>(double(rise) - double(drop) / 120.0);
}
