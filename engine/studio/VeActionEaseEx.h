#pragma once
// The extra easing curves the layout editor's timelines name beyond the engine's own: a cubic
// Bezier on four control values, and quadratic, cubic, quartic, quintic and circular curves.
// Each drives its inner action with a reshaped progress, as the engine's eases do; the reverse
// of each is the same curve (not its mirror) around the inner action's reverse.

#include "engine/actions/VeActionEase.h"

namespace ve::extension {

// The progress curves, t from 0 to 1, in single precision (square roots in double).
namespace easeex {
float bezier(float t, float p0, float p1, float p2, float p3);
float quadraticIn(float t);
float quadraticOut(float t);
float quadraticInOut(float t);
float cubicIn(float t);
float cubicOut(float t);
float cubicInOut(float t);
float quarticIn(float t);
float quarticInOut(float t);
float quinticIn(float t);
float quinticOut(float t);
float quinticInOut(float t);
float circleIn(float t);
float circleOut(float t);
float circleInOut(float t);
} // namespace easeex

// Drives the inner action along p0 (1-t)^3 + 3 p1 t (1-t)^2 + 3 p2 t^2 (1-t) + p3 t^3; the four
// control values are 0 until set, which holds the inner action at its start.
class VeEaseBezierAction : public VeEaseOf<VeEaseBezierAction, VeActionEase> {
public:
    VeObject* copyWithZone(VeZone* pZone) override;
    void update(float t) override;
    // The reverse carries the control values in reverse order.
    VeFiniteTimeAction* reverse() override;
    virtual void setControlValues(float p0, float p1, float p2, float p3);

private:
    float m_p0 = 0.0f;
    float m_p1 = 0.0f;
    float m_p2 = 0.0f;
    float m_p3 = 0.0f;
};

#define VE_EASE_EX_CLASS(NAME)                                                                     \
    class NAME : public VeEaseOf<NAME, VeActionEase> {                                             \
    public:                                                                                        \
        void update(float t) override;                                                             \
        VeFiniteTimeAction* reverse() override;                                                    \
    }

VE_EASE_EX_CLASS(VeEaseQuadraticActionIn);
VE_EASE_EX_CLASS(VeEaseQuadraticActionOut);
VE_EASE_EX_CLASS(VeEaseQuadraticActionInOut);
VE_EASE_EX_CLASS(VeEaseQuarticActionIn);
VE_EASE_EX_CLASS(VeEaseQuarticActionInOut);
VE_EASE_EX_CLASS(VeEaseQuinticActionIn);
VE_EASE_EX_CLASS(VeEaseQuinticActionOut);
VE_EASE_EX_CLASS(VeEaseQuinticActionInOut);
VE_EASE_EX_CLASS(VeEaseCircleActionIn);
VE_EASE_EX_CLASS(VeEaseCircleActionOut);
VE_EASE_EX_CLASS(VeEaseCircleActionInOut);
VE_EASE_EX_CLASS(VeEaseCubicActionIn);
VE_EASE_EX_CLASS(VeEaseCubicActionOut);
VE_EASE_EX_CLASS(VeEaseCubicActionInOut);

#undef VE_EASE_EX_CLASS

} // namespace ve::extension
