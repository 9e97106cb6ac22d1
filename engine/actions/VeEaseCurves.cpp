/*
 * Maps progress t from 0 to 1 to eased progress with sine, exponential, elastic, bounce and back
 * curves. The in curves start slowly, the out curves end slowly, and the in-out forms do both,
 * using the first half of t for the start and the second half for the end.
 */
#include "engine/actions/VeEaseCurves.h"

#include <cmath>

namespace ve::ease {

namespace {
constexpr float kHalfPi = 1.5707964f;
constexpr float kPi = 3.1415927f;
} // namespace

float sineIn(float t)
{
    return 1.0f - std::cos(t * kHalfPi);
}

float sineOut(float t)
{
    return std::sin(t * kHalfPi);
}

float sineInOut(float t)
{
    return -0.5f * (std::cos(t * kPi) - 1.0f);
}

float exponentialIn(float t)
{
    // Zero is special-cased to exactly 0, and the subtracted 0.001 makes t = 1 give 0.999 rather
    // than 1.
    return t == 0.0f ? 0.0f : std::exp2(10.0f * (t - 1.0f)) - 0.001f;
}

float exponentialOut(float t)
{
    return t == 1.0f ? 1.0f : 1.0f - std::exp2(-10.0f * t);
}

float exponentialInOut(float t)
{
    const float s = t * 2.0f;
    return s < 1.0f ? 0.5f * std::exp2(10.0f * (s - 1.0f)) : 0.5f * (2.0f - std::exp2(-10.0f * (s - 1.0f)));
}

float elasticIn(float t, float period)
{
    // The quarter-period shift s makes the sine -1 at v = 0, so the curve would reach 1 at the
    // end; the ends are returned unchanged anyway.
    if (t == 0.0f || t == 1.0f) return t;
    const float s = period / 4.0f;
    const float v = t - 1.0f;
    return -(std::exp2(10.0f * v) * std::sin((v - s) * 2.0f * kPi / period));
}

float elasticOut(float t, float period)
{
    if (t == 0.0f || t == 1.0f) return t;
    const float s = period / 4.0f;
    return std::exp2(-10.0f * t) * std::sin((t - s) * 2.0f * kPi / period) + 1.0f;
}

float elasticInOutPeriod(float period)
{
    return period == 0.0f ? 0.3f * 1.5f : period;
}

float elasticInOut(float t, float period)
{
    if (t == 0.0f || t == 1.0f) return t;
    const float s = period / 4.0f;
    const float v = t * 2.0f - 1.0f;
    const float wave = std::sin((v - s) * 2.0f * kPi / period);
    return v < 0.0f ? -0.5f * std::exp2(10.0f * v) * wave : std::exp2(-10.0f * v) * wave * 0.5f + 1.0f;
}

float bounceTime(float t)
{
    // The segment bounds are compared in double precision.
    const double td = t;
    // Four parabolas of curvature 7.5625 bottom out at 0, 0.75, 0.9375 and 0.984375. The last one
    // reaches 1 at t = 1, since 7.5625 × 0.04545456² ≈ 0.015625.
    if (td < 1 / 2.75) return 7.5625f * t * t;
    if (td < 2 / 2.75) {
        const float v = t - 0.54545456f;
        return 7.5625f * v * v + 0.75f;
    }
    if (td < 2.5 / 2.75) {
        const float v = t - 0.8181818f;
        return 7.5625f * v * v + 0.9375f;
    }
    const float v = t - 0.95454544f;
    return 7.5625f * v * v + 0.984375f;
}

float bounceIn(float t)
{
    return 1.0f - bounceTime(1.0f - t);
}

float bounceOut(float t)
{
    return bounceTime(t);
}

float bounceInOut(float t)
{
    // Below 0.5 the bounce-in shape runs on 2t and is halved; above 0.5 the bounce-out shape runs
    // on 2t − 1 and is lifted into the upper half.
    return t < 0.5f ? (1.0f - bounceTime(1.0f - t * 2.0f)) * 0.5f : bounceTime(t * 2.0f - 1.0f) * 0.5f + 0.5f;
}

float backIn(float t)
{
    // Because 2.70158 − 1.70158 = 1, t = 1 gives exactly 1; the negative term first dips the curve
    // below 0.
    return t * t * (2.70158f * t - 1.70158f);
}

float backOut(float t)
{
    const float v = t - 1.0f;
    return v * v * (2.70158f * v + 1.70158f) + 1.0f;
}

float backInOut(float t)
{
    const float s = t * 2.0f;
    if (s < 1.0f) return s * s * (3.5949094f * s - 2.5949094f) * 0.5f;
    const float v = s - 2.0f;
    return v * v * (3.5949094f * v + 2.5949094f) * 0.5f + 1.0f;
}

} // namespace ve::ease
