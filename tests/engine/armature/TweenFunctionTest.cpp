// Every easing type of the armature tweens at sample points against its formula (worked in
// double precision here), plus the dispatcher's fallbacks and the custom curve's parameters.
#include "engine/armature/VeTweenFunction.h"
#include "tests/support/EaseReference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace ve::extension;

namespace {

using ve::test::bounce;
using ve::test::kPi;

// For t = 0.25 this gives 0.5 * in(0.5), and for t = 0.75 it gives 1 - 0.5 * in(0.5), the same
// point mirrored.
double inOut(double t, const std::function<double(double)>& in)
{
    // The symmetric in-out of a polynomial in: half of in(2t), mirrored for the second half.
    return t < 0.5 ? 0.5 * in(2 * t) : 1 - 0.5 * in(2 - 2 * t);
}

// Sine with period p, shifted back a quarter period; it is the oscillation used by all three
// elastic formulas, and v = p / 4 gives 0.
double elasticWave(double v, double p)
{
    return std::sin((v - p / 4) * 2 * kPi / p);
}

// One easing type: the engine's type value, a name for the failure trace, and the reference
// formula in double.
struct Curve {
    int type;
    const char* name;
    std::function<double(double)> formula;
};

// Expo in subtracts 0.001, so t = 1 gives 0.999 rather than 1. The back curves use 2.70158, which
// is 1.70158 + 1, and back in-out scales 1.70158 by 1.525. Type 31, outside the named types, is
// expected to follow sine in-out.
const Curve kCurves[] = {
    {Linear, "linear", [](double t) { return t; }},
    {Sine_EaseIn, "sine in", [](double t) { return 1 - std::cos(t * kPi / 2); }},
    {Sine_EaseOut, "sine out", [](double t) { return std::sin(t * kPi / 2); }},
    {Sine_EaseInOut, "sine in-out", [](double t) { return -0.5 * (std::cos(kPi * t) - 1); }},
    {Quad_EaseIn, "quad in", [](double t) { return t * t; }},
    {Quad_EaseOut, "quad out", [](double t) { return 1 - (1 - t) * (1 - t); }},
    {Quad_EaseInOut, "quad in-out", [](double t) { return inOut(t, [](double s) { return s * s; }); }},
    {Cubic_EaseIn, "cubic in", [](double t) { return t * t * t; }},
    {Cubic_EaseOut, "cubic out", [](double t) { return 1 - std::pow(1 - t, 3); }},
    {Cubic_EaseInOut, "cubic in-out", [](double t) { return inOut(t, [](double s) { return s * s * s; }); }},
    {Quart_EaseIn, "quart in", [](double t) { return std::pow(t, 4); }},
    {Quart_EaseOut, "quart out", [](double t) { return 1 - std::pow(1 - t, 4); }},
    {Quart_EaseInOut, "quart in-out", [](double t) { return inOut(t, [](double s) { return std::pow(s, 4); }); }},
    {Quint_EaseIn, "quint in", [](double t) { return std::pow(t, 5); }},
    {Quint_EaseOut, "quint out", [](double t) { return 1 - std::pow(1 - t, 5); }},
    {Quint_EaseInOut, "quint in-out", [](double t) { return inOut(t, [](double s) { return std::pow(s, 5); }); }},
    {Expo_EaseIn, "expo in", [](double t) { return t == 0 ? 0 : std::pow(2, 10 * (t - 1)) - 0.001; }},
    {Expo_EaseOut, "expo out", [](double t) { return t == 1 ? 1 : 1 - std::pow(2, -10 * t); }},
    {Expo_EaseInOut, "expo in-out",
     [](double t) { return t < 0.5 ? 0.5 * std::pow(2, 10 * (2 * t - 1)) : 0.5 * (2 - std::pow(2, -10 * (2 * t - 1))); }},
    {Circ_EaseIn, "circ in", [](double t) { return 1 - std::sqrt(1 - t * t); }},
    {Circ_EaseOut, "circ out", [](double t) { return std::sqrt(1 - (t - 1) * (t - 1)); }},
    {Circ_EaseInOut, "circ in-out", [](double t) { return inOut(t, [](double s) { return 1 - std::sqrt(1 - s * s); }); }},
    {Elastic_EaseIn, "elastic in",
     [](double t) { return t == 0 || t == 1 ? t : -std::pow(2, 10 * (t - 1)) * elasticWave(t - 1, 0.3); }},
    {Elastic_EaseOut, "elastic out",
     [](double t) { return t == 0 || t == 1 ? t : std::pow(2, -10 * t) * elasticWave(t, 0.3) + 1; }},
    {Elastic_EaseInOut, "elastic in-out", [](double t) {
         if (t == 0 || t == 1) return t;
         const double v = 2 * t - 1;
         return v < 0 ? -0.5 * std::pow(2, 10 * v) * elasticWave(v, 0.3)
                      : std::pow(2, -10 * v) * elasticWave(v, 0.3) * 0.5 + 1;
     }},
    {Back_EaseIn, "back in", [](double t) { return t * t * (2.70158 * t - 1.70158); }},
    {Back_EaseOut, "back out", [](double t) { return (t - 1) * (t - 1) * (2.70158 * (t - 1) + 1.70158) + 1; }},
    {Back_EaseInOut, "back in-out", [](double t) {
         const double o = 1.70158 * 1.525, s = 2 * t;
         return s < 1 ? s * s * ((o + 1) * s - o) / 2 : (s - 2) * (s - 2) * ((o + 1) * (s - 2) + o) / 2 + 1;
     }},
    {Bounce_EaseIn, "bounce in", [](double t) { return 1 - bounce(1 - t); }},
    {Bounce_EaseOut, "bounce out", bounce},
    {Bounce_EaseInOut, "bounce in-out",
     [](double t) { return t < 0.5 ? (1 - bounce(1 - 2 * t)) * 0.5 : bounce(2 * t - 1) * 0.5 + 0.5; }},
    {31, "unknown types ease sine in-out", [](double t) { return -0.5 * (std::cos(kPi * t) - 1); }},
};

// Samples cover both ends and 0.5, where every in-out formula switches branch, with 0.45 just
// before it.
const float kSamples[] = {0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.45f, 0.5f, 0.6f, 0.75f, 0.85f, 0.95f, 1.0f};

} // namespace

// Each type at each sample, called without parameters, must land within 2e-6 of its double
// formula.
TEST(TweenFunctionTest, EveryTypeFollowsItsFormula)
{
    for (const Curve& c : kCurves) {
        SCOPED_TRACE(c.name);
        for (float t : kSamples)
            EXPECT_NEAR(VeTweenFunction::tweenTo(t, c.type, nullptr, 0), c.formula(t), 2e-6) << "t = " << t;
    }
}

TEST(TweenFunctionTest, ParametersShapeTheCustomAndElasticCurves)
{
    // Control points (x, y) x 4; only the y values count.
    const float points[] = {0, 0, 0.3f, 0.9f, 0.6f, 1.1f, 1, 1};
    for (float t : kSamples) {
        const double u = 1 - t;
        // The first control point's term drops out because its y is 0.
        const double want = 3 * 0.9 * t * u * u + 3 * 1.1 * t * t * u + t * t * t;
        EXPECT_NEAR(VeTweenFunction::tweenTo(t, CUSTOM_EASING, points, 8), want, 2e-6) << "t = " << t;
        // Too few values for a curve (or none): linear, never a read past the values.
        EXPECT_EQ(VeTweenFunction::tweenTo(t, CUSTOM_EASING, points, 4), t);
        EXPECT_EQ(VeTweenFunction::tweenTo(t, CUSTOM_EASING, nullptr, 0), t);
    }
    // The first parameter is the elastic period; in-out replaces a period of 0 by 0.45.
    const float period = 0.6f;
    const float zero = 0;
    // At t = 0.3 the decay factor is 2^(-10 * 0.3) = 2^-3, and the wave takes its period, 0.6,
    // from the parameter.
    EXPECT_NEAR(VeTweenFunction::tweenTo(0.3f, Elastic_EaseOut, &period, 1),
                std::pow(2, -3.0) * elasticWave(0.3, 0.6) + 1, 2e-6);
    // t = 0.7 gives v = 2 * 0.7 - 1 = 0.4, in the second half, so the factor is 2^-4 and the wave
    // uses 0.45 for the zero period.
    EXPECT_NEAR(VeTweenFunction::tweenTo(0.7f, Elastic_EaseInOut, &zero, 1),
                std::pow(2, -4.0) * elasticWave(0.4, 0.45) * 0.5 + 1, 2e-6);
}
