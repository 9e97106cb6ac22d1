/*
 * Implements the easing curves as plain functions of progress and the actions that apply them:
 * each update maps t through its curve and hands the result to the inner action's update. Each
 * reverse wraps the inner action's reverse in a new action of the same class and returns null when
 * the inner action has no reverse. Only the Bezier ease carries state, its four control values,
 * which copies keep and reverses swap end for end.
 */
#include "engine/studio/VeActionEaseEx.h"

#include <cmath>

namespace ve::extension {

namespace easeex {

namespace {
float root(float v)
{
    // The square root is taken in double and narrowed back; a negative argument, which the circle
    // curves produce for t outside 0 to 1, yields NaN.
    return static_cast<float>(std::sqrt(static_cast<double>(v)));
}
} // namespace

float bezier(float t, float p0, float p1, float p2, float p3)
{
    const float s = 1.0f - t;
    // With control values 0, 0, 1, 1 and t = 0.5 this gives 0.375 + 0.125 = 0.5.
    return p0 * powf(s, 3) + 3.0f * p1 * t * powf(s, 2) + 3.0f * p2 * powf(t, 2) * s + p3 * powf(t, 3);
}

float quadraticIn(float t)
{
    return powf(t, 2);
}

float quadraticOut(float t)
{
    // Equal to 2t - t^2: t = 0.5 gives 0.75.
    return -t * (t - 2.0f);
}

float quadraticInOut(float t)
{
    const float u = t * 2.0f;
    if (u < 1.0f) return 0.5f * powf(u, 2);
    // The second half mirrors the first: t = 0.75 gives u = 1.5 and a result of 0.875.
    return -0.5f * ((u - 1.0f) * (u - 3.0f) - 1.0f);
}

float cubicIn(float t)
{
    return powf(t, 3);
}

float cubicOut(float t)
{
    return 1.0f + powf(t - 1.0f, 3);
}

float cubicInOut(float t)
{
    const float u = t * 2.0f;
    if (u < 1.0f) return 0.5f * powf(u, 3);
    // t = 0.75 gives 0.5 * (-0.125) + 1 = 0.9375; both halves meet at 0.5 when t = 0.5.
    return 0.5f * powf(u - 2.0f, 3) + 1.0f;
}

float quarticIn(float t)
{
    return powf(t, 4);
}

float quarticInOut(float t)
{
    const float u = t * 2.0f;
    if (u < 1.0f) return 0.5f * powf(u, 4);
    return 1.0f - 0.5f * powf(u - 2.0f, 4);
}

float quinticIn(float t)
{
    return powf(t, 5);
}

float quinticOut(float t)
{
    return 1.0f + powf(t - 1.0f, 5);
}

float quinticInOut(float t)
{
    const float u = t * 2.0f;
    if (u < 1.0f) return 0.5f * powf(u, 5);
    return 1.0f + 0.5f * powf(u - 2.0f, 5);
}

float circleIn(float t)
{
    return 1.0f - root(1.0f - t * t);
}

float circleOut(float t)
{
    const float v = t - 1.0f;
    return root(1.0f - v * v);
}

float circleInOut(float t)
{
    const float u = t * 2.0f;
    // Each half is a quarter circle scaled by 0.5; at t = 0.5 the second branch also gives 0.5.
    if (u < 1.0f) return 0.5f * (1.0f - root(1.0f - u * u));
    const float v = u - 2.0f;
    return 0.5f * (root(1.0f - v * v) + 1.0f);
}

} // namespace easeex

// --- Bezier

VeObject* VeEaseBezierAction::copyWithZone(VeZone* pZone)
{
    auto* pCopy = static_cast<VeEaseBezierAction*>(VeEaseOf<VeEaseBezierAction, VeActionEase>::copyWithZone(pZone));
    // The control values are set on the copy made by the base class.
    pCopy->setControlValues(m_p0, m_p1, m_p2, m_p3);
    return pCopy;
}

void VeEaseBezierAction::update(float t)
{
    m_pInner->update(easeex::bezier(t, m_p0, m_p1, m_p2, m_p3));
}

VeFiniteTimeAction* VeEaseBezierAction::reverse()
{
    VeActionInterval* inner = innerReverse();
    if (!inner) return nullptr;
    VeEaseBezierAction* pRet = create(inner);
    // Control values 0, 0.2, 0.8, 1 become 1, 0.8, 0.2, 0.
    pRet->setControlValues(m_p3, m_p2, m_p1, m_p0);
    return pRet;
}

void VeEaseBezierAction::setControlValues(float p0, float p1, float p2, float p3)
{
    m_p0 = p0;
    m_p1 = p1;
    m_p2 = p2;
    m_p3 = p3;
}

// --- the fixed curves: each reverses into its own class

#define VE_EASE_EX_BODY(NAME, CURVE)                                                               \
    void NAME::update(float t) { m_pInner->update(easeex::CURVE(t)); }                             \
    VeFiniteTimeAction* NAME::reverse()                                                            \
    {                                                                                              \
        VeActionInterval* inner = innerReverse();                                                  \
        return inner ? create(inner) : nullptr;                                                    \
    }

// Each line defines update and reverse for one class, using its curve function.
VE_EASE_EX_BODY(VeEaseQuadraticActionIn, quadraticIn)
VE_EASE_EX_BODY(VeEaseQuadraticActionOut, quadraticOut)
VE_EASE_EX_BODY(VeEaseQuadraticActionInOut, quadraticInOut)
VE_EASE_EX_BODY(VeEaseQuarticActionIn, quarticIn)
VE_EASE_EX_BODY(VeEaseQuarticActionInOut, quarticInOut)
VE_EASE_EX_BODY(VeEaseQuinticActionIn, quinticIn)
VE_EASE_EX_BODY(VeEaseQuinticActionOut, quinticOut)
VE_EASE_EX_BODY(VeEaseQuinticActionInOut, quinticInOut)
VE_EASE_EX_BODY(VeEaseCircleActionIn, circleIn)
VE_EASE_EX_BODY(VeEaseCircleActionOut, circleOut)
VE_EASE_EX_BODY(VeEaseCircleActionInOut, circleInOut)
VE_EASE_EX_BODY(VeEaseCubicActionIn, cubicIn)
VE_EASE_EX_BODY(VeEaseCubicActionOut, cubicOut)
VE_EASE_EX_BODY(VeEaseCubicActionInOut, cubicInOut)

#undef VE_EASE_EX_BODY

} // namespace ve::extension
