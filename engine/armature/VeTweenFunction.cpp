/*
 * Maps a normalized tween time through the easing curve picked by its type number. tweenTo
 * dispatches either to the polynomial and circular curves defined here or to the shared curves in
 * ease::, and customEase evaluates a cubic from caller-supplied control values. No state is kept,
 * so any function may be called at any time. For time in [0, 1], every polynomial and circular
 * curve here returns 0 at 0 and 1 at 1.
 */
#include "engine/armature/VeTweenFunction.h"

#include "engine/actions/VeEaseCurves.h"

#include <cmath>

namespace ve::extension {

float VeTweenFunction::tweenTo(float time, int type, const float* params, int paramCount)
{
    // The elastic curves take their period from the first parameter when there is one.
    const float period = params && paramCount > 0 ? params[0] : 0.3f;
    switch (type) {
    case CUSTOM_EASING: return customEase(time, params, paramCount);
    case Linear: return linear(time);
    case Sine_EaseIn: return ease::sineIn(time);
    case Sine_EaseOut: return ease::sineOut(time);
    case Sine_EaseInOut: return ease::sineInOut(time);
    case Quad_EaseIn: return quadEaseIn(time);
    case Quad_EaseOut: return quadEaseOut(time);
    case Quad_EaseInOut: return quadEaseInOut(time);
    case Cubic_EaseIn: return cubicEaseIn(time);
    case Cubic_EaseOut: return cubicEaseOut(time);
    case Cubic_EaseInOut: return cubicEaseInOut(time);
    case Quart_EaseIn: return quartEaseIn(time);
    case Quart_EaseOut: return quartEaseOut(time);
    case Quart_EaseInOut: return quartEaseInOut(time);
    case Quint_EaseIn: return quintEaseIn(time);
    case Quint_EaseOut: return quintEaseOut(time);
    case Quint_EaseInOut: return quintEaseInOut(time);
    case Expo_EaseIn: return ease::exponentialIn(time);
    case Expo_EaseOut: return ease::exponentialOut(time);
    case Expo_EaseInOut: return ease::exponentialInOut(time);
    case Circ_EaseIn: return circEaseIn(time);
    case Circ_EaseOut: return circEaseOut(time);
    case Circ_EaseInOut: return circEaseInOut(time);
    case Elastic_EaseIn: return ease::elasticIn(time, period);
    case Elastic_EaseOut: return ease::elasticOut(time, period);
    // The in-out elastic curve passes the period through ease::elasticInOutPeriod first, while the
    // in and out variants take it unchanged.
    case Elastic_EaseInOut: return ease::elasticInOut(time, ease::elasticInOutPeriod(period));
    case Back_EaseIn: return ease::backIn(time);
    case Back_EaseOut: return ease::backOut(time);
    case Back_EaseInOut: return ease::backInOut(time);
    case Bounce_EaseIn: return ease::bounceIn(time);
    case Bounce_EaseOut: return ease::bounceOut(time);
    case Bounce_EaseInOut: return ease::bounceInOut(time);
    // Any number outside the listed cases lands here, including TWEEN_EASING_MAX (10000), so it
    // still yields a sine in-out value.
    default: return ease::sineInOut(time);
    }
}

float VeTweenFunction::quadEaseIn(float time)
{
    return time * time;
}

float VeTweenFunction::quadEaseOut(float time)
{
    return -time * (time - 2);
}

float VeTweenFunction::quadEaseInOut(float time)
{
    // Time is doubled so each half of the curve runs over [0, 2]. The second branch mirrors the
    // first. Worked example: time 0.75 gives s = 1.5 and -0.5 * ((0.5)(-1.5) - 1) = 0.875.
    const float s = time * 2;
    if (s < 1) return 0.5f * s * s;
    return -0.5f * ((s - 1) * (s - 3) - 1);
}

float VeTweenFunction::cubicEaseIn(float time)
{
    return time * time * time;
}

float VeTweenFunction::cubicEaseOut(float time)
{
    // Shifting by one turns the cubic ease-in into its mirror. Worked example: time 0.5 gives v =
    // -0.5 and -0.125 + 1 = 0.875.
    const float v = time - 1;
    return v * v * v + 1;
}

float VeTweenFunction::cubicEaseInOut(float time)
{
    // Same halving as the quad in-out. Worked example: time 0.75 gives s = 1.5 and v = -0.5, so
    // 0.5 * (-0.125 + 2) = 0.9375.
    const float s = time * 2;
    if (s < 1) return 0.5f * s * s * s;
    const float v = s - 2;
    return 0.5f * (v * v * v + 2);
}

float VeTweenFunction::quartEaseIn(float time)
{
    return time * time * time * time;
}

float VeTweenFunction::quartEaseOut(float time)
{
    // Negating the shifted quartic keeps the result rising. Time 0 gives -(1 - 1) = 0 and time 1
    // gives -(0 - 1) = 1.
    const float v = time - 1;
    return -(v * v * v * v - 1);
}

float VeTweenFunction::quartEaseInOut(float time)
{
    const float s = time * 2;
    if (s < 1) return 0.5f * s * s * s * s;
    const float v = s - 2;
    return -0.5f * (v * v * v * v - 2);
}

float VeTweenFunction::quintEaseIn(float time)
{
    return time * time * time * time * time;
}

float VeTweenFunction::quintEaseOut(float time)
{
    const float v = time - 1;
    return v * v * v * v * v + 1;
}

float VeTweenFunction::quintEaseInOut(float time)
{
    const float s = time * 2;
    if (s < 1) return 0.5f * s * s * s * s * s;
    const float v = s - 2;
    return 0.5f * (v * v * v * v * v + 2);
}

float VeTweenFunction::circEaseIn(float time)
{
    // For time in [0, 1] the root's argument stays in [0, 1], so the result rises from 0 to 1
    // along a quarter circle.
    return -(std::sqrt(1 - time * time) - 1);
}

float VeTweenFunction::circEaseOut(float time)
{
    const float v = time - 1;
    return std::sqrt(1 - v * v);
}

float VeTweenFunction::circEaseInOut(float time)
{
    // Each half runs a quarter circle over the doubled time. The second half is lifted by 0.5 so
    // the two halves meet at 0.5.
    const float s = time * 2;
    if (s < 1) return -0.5f * (std::sqrt(1 - s * s) - 1);
    const float v = s - 2;
    return 0.5f * (std::sqrt(1 - v * v) + 1);
}

float VeTweenFunction::customEase(float time, const float* params, int paramCount)
{
    // Only the odd-index values are read, as the y values of four control points, and time serves
    // directly as the curve parameter. Worked example: params[1] = 0, params[3] = 0, params[5] =
    // 1, params[7] = 1 at time 0.5 gives 3 * 1 * 0.25 * 0.5 + 0.125 = 0.5.
    if (!params || paramCount < 8) return time;
    const float u = 1 - time;
    return params[1] * u * u * u + 3 * params[3] * time * u * u + 3 * params[5] * time * time * u +
           params[7] * time * time * time;
}

} // namespace ve::extension
