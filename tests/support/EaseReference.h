#pragma once
// Reference easing formulas in double precision, for tests that check the engine's curves
// (actions, armature tweens) against them.

namespace ve::test {

constexpr double kPi = 3.14159265358979323846;

// The bounce-out curve: four parabolic arcs, each lower than the last.
inline double bounce(double t)
{
    if (t < 1 / 2.75) return 7.5625 * t * t;
    if (t < 2 / 2.75) return 7.5625 * (t - 1.5 / 2.75) * (t - 1.5 / 2.75) + 0.75;
    if (t < 2.5 / 2.75) return 7.5625 * (t - 2.25 / 2.75) * (t - 2.25 / 2.75) + 0.9375;
    return 7.5625 * (t - 2.625 / 2.75) * (t - 2.625 / 2.75) + 0.984375;
}

}  // namespace ve::test
