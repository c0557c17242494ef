// The kitty's jump as a function of the frame count: a take-off speed of a units per
// frame that falls by b / 60 units per frame every frame. The ground jump reads the
// height (position form); the game scene's climb reads one frame's step (step form).
// The precision of each step is fixed so that every run lands on the same values.
#pragma once

enum class JumpForm {
    /// Height after n frames: a x n - b x n x n / 120.
    Position,
    /// Step of frame n, position(n + 1) - position(n): a - (b / 120) x (2n + 1).
    Step,
};

/// The jump curve at frame n (negative n runs the curve backwards: step(-30) is the
/// speed of a kitty still 30 frames before its take-off, 52.125 for a = 30, b = 45).
/// n is made a float and a x n, b x n x n are single-precision products; the division
/// by 120, the difference and the whole step form are double precision; the answer is
/// rounded to float. Defined for every n (large n just gives large values).
float jumpCurve(float a, float b, int n, JumpForm form);
