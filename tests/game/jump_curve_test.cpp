/*
 * Pins jumpCurve to exact float results, first at chosen frames and then by requiring that a Step
 * equals the difference of two neighbouring Positions.
 */
#include "game/jump_curve.hpp"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* name;
    float a, b;
    int n;
    JumpForm form;
    float expected;   // compared exactly: the run depends on every bit
};

TEST(JumpCurve, GivesTheGameValuesAndKeepsItsPrecisionRules) {
    // With 30 and 45 the Step rows lie on one line that loses 0.75 a frame: 29.625 at frame 0 less
    // 39 x 0.75 gives 0.375 at frame 39.
    const Case cases[] = {
        {"take-off step", 30, 45, 0, JumpForm::Step, 29.625f},
        {"step after a fast climb", 30, 45, -30, JumpForm::Step, 52.125f},
        {"last rising step", 30, 45, 39, JumpForm::Step, 0.375f},
        {"first falling step", 30, 45, 40, JumpForm::Step, -0.375f},
        {"ground", 30, 45, 0, JumpForm::Position, 0.0f},
        {"apex", 30, 45, 40, JumpForm::Position, 600.0f},
        {"back at take-off height", 30, 45, 80, JumpForm::Position, 0.0f},
        // Rows below tell the precision rules apart: all-double or all-single arithmetic
        // gives other values (-1015.8972, -1024; 38.474609; 13.308332; n kept exact).
        {"single-precision products", 1000, 0.3f, 400001, JumpForm::Position, -1021.8666381835938f},
        {"double-precision division", 30, 7, 513, JumpForm::Position, 38.474998474121094f},
        {"double-precision step", 30, 1, 1001, JumpForm::Step, 13.308333396911621f},
        {"frame count made a float", 30, 45, 16777217, JumpForm::Position, -105552612950016.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // EXPECT_FLOAT_EQ accepts values up to four float steps apart and would let 13.308332 pass
        // for 13.308333, which is one step away.
        EXPECT_EQ(jumpCurve(c.a, c.b, c.n, c.form), c.expected);
    }
}

TEST(JumpCurve, StepIsTheDifferenceOfPositions) {
    // The range covers frames before take-off, the apex at 40 and the fall below the start after
    // 80. At n = 39 the positions are 599.625 and 600, which gives the step 0.375.
    for (int n = -40; n <= 120; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(jumpCurve(30, 45, n, JumpForm::Step),
                  jumpCurve(30, 45, n + 1, JumpForm::Position) - jumpCurve(30, 45, n, JumpForm::Position));
    }
}

}  // namespace
