/*
 * Turns editor key frames into engine actions. Each track subclass builds a move, scale, rotate,
 * tint or fade action toward its stored values, and wrapWithEase wraps that action in the ease
 * named by the frame's tween type and parameters. Tint and fade use local action classes that, for
 * a widget target, read the start value from the widget and write each step through the widget's
 * own setters; other targets take the engine's path.
 */
#include "engine/studio/ActionFrame.h"

#include "engine/actions/VeActionEase.h"
#include "engine/actions/VeActionMove.h"
#include "engine/actions/VeActionProperty.h"
#include "engine/studio/VeActionEaseEx.h"
#include "engine/ui/Widget.h"

#include <cstdio>

namespace ve::extension {

namespace {

// The engine's fade and tint reach nodes with the colour interface; widgets keep their colour
// and opacity themselves and hand them to their renderers. These two read and write a widget
// target through the widget, and any other target as the engine's action does.
// The copy is of the widget-aware class; the engine's copy fills the fields.
template <class Derived, class Base>
class WidgetAware : public Base {
public:
    VeObject* copyWithZone(VeZone* pZone) override
    {
        VeZone local;
        Derived* pCopy = veCopyTarget<Derived>(pZone, local);
        Base::copyWithZone(pZone);
        return pCopy;
    }
};

class WidgetFadeTo : public WidgetAware<WidgetFadeTo, VeFadeTo> {
public:
    void startWithTarget(VeNode* pTarget) override
    {
        // The base start runs first for its own setup; for a widget the start opacity is then
        // replaced by the widget's own.
        VeFadeTo::startWithTarget(pTarget);
        if (auto* w = dynamic_cast<ui::Widget*>(pTarget)) m_fromOpacity = w->getOpacity();
    }
    void update(float t) override
    {
        auto* w = dynamic_cast<ui::Widget*>(m_pTarget);
        if (!w) {
            VeFadeTo::update(t);
            return;
        }
        // Linear blend: from 255 to 0 at t = 0.25 gives 191.25 before veActionByte turns it into a
        // byte.
        w->setOpacity(veActionByte(m_fromOpacity + (m_toOpacity - m_fromOpacity) * t));
    }
};

class WidgetTintTo : public WidgetAware<WidgetTintTo, VeTintTo> {
public:
    void startWithTarget(VeNode* pTarget) override
    {
        VeTintTo::startWithTarget(pTarget);
        // The three start channels come from the widget's colour, replacing what the base read.
        if (auto* w = dynamic_cast<ui::Widget*>(pTarget)) {
            m_from[0] = w->getColor().r;
            m_from[1] = w->getColor().g;
            m_from[2] = w->getColor().b;
        }
    }
    void update(float t) override
    {
        auto* w = dynamic_cast<ui::Widget*>(m_pTarget);
        if (!w) {
            VeTintTo::update(t);
            return;
        }
        unsigned char c[3];
        // Each channel blends on its own; red from 0 to 200 at t = 0.5 gives 100.
        for (int i = 0; i < 3; ++i) c[i] = veActionByte(m_from[i] + (m_to[i] - m_from[i]) * t);
        w->setColor(VeColor3B{c[0], c[1], c[2]});
    }
};

// The curve each tween type names; types without one leave the action as it is. Bezier needs its
// four control values; a frame with fewer is not eased.
VeActionInterval* easeFor(int type, VeActionInterval* a, const std::vector<float>& p)
{
    // Type 0 and any value not listed leave the action unwrapped.
    switch (type) {
    case -1: {
        // Example: parameters {0.25, 0.1, 0.25, 1.0} give a bezier ease with those four controls;
        // only three values give no ease.
        if (p.size() < 4) return a;
        VeEaseBezierAction* e = VeEaseBezierAction::create(a);
        e->setControlValues(p[0], p[1], p[2], p[3]);
        return e;
    }
    case 1: return VeEaseSineIn::create(a);
    case 2: return VeEaseSineOut::create(a);
    case 3: return VeEaseSineInOut::create(a);
    case 4: return VeEaseQuadraticActionIn::create(a);
    case 5: return VeEaseQuadraticActionOut::create(a);
    case 6: return VeEaseQuadraticActionInOut::create(a);
    case 7: return VeEaseCubicActionIn::create(a);
    case 8: return VeEaseCubicActionOut::create(a);
    case 9: return VeEaseCubicActionInOut::create(a);
    case 10: return VeEaseQuarticActionIn::create(a);
    case 11: return VeEaseQuadraticActionOut::create(a);
    case 12: return VeEaseQuarticActionInOut::create(a);
    case 13: return VeEaseQuinticActionIn::create(a);
    case 14: return VeEaseQuinticActionOut::create(a);
    case 15: return VeEaseQuinticActionInOut::create(a);
    case 16: return VeEaseExponentialIn::create(a);
    case 17: return VeEaseExponentialOut::create(a);
    case 18: return VeEaseExponentialInOut::create(a);
    case 19: return VeEaseCircleActionIn::create(a);
    case 20: return VeEaseCircleActionOut::create(a);
    case 21: return VeEaseCircleActionInOut::create(a);
    case 22: return VeEaseElasticIn::create(a);
    case 23: return VeEaseElasticOut::create(a);
    case 24: return VeEaseElasticInOut::create(a);
    case 25: return VeEaseBackIn::create(a);
    case 26: return VeEaseBackOut::create(a);
    case 27: return VeEaseBackInOut::create(a);
    case 28: return VeEaseBounceIn::create(a);
    case 29: return VeEaseBounceOut::create(a);
    case 30: return VeEaseBounceInOut::create(a);
    default: return a;
    }
}

} // namespace

VeActionInterval* ActionFrame::getAction(float duration)
{
    // The base frame has no track, so it reports on stderr and returns null, which wrapWithEase
    // passes through.
    std::fprintf(stderr, "Need a definition of <getAction> for ActionFrame\n");
    return nullptr;
}

VeActionInterval* ActionFrame::getAction(float duration, ActionFrame* srcFrame)
{
    // The base ignores the source frame.
    return getAction(duration);
}

void ActionFrame::setTweenParameters(const std::vector<float>& parameters)
{
    // Stored by copy; easeFor reads it on each getAction, so a change affects only actions built
    // afterwards.
    m_tweenParameters = parameters;
}

VeActionInterval* ActionFrame::wrapWithEase(VeActionInterval* action)
{
    // A null action gets no ease built around it.
    if (!action) return nullptr;
    return easeFor(m_nTweenType, action, m_tweenParameters);
}

VeActionInterval* ActionMoveFrame::getAction(float duration)
{
    // An absolute move, so the action does not depend on where the widget starts.
    return wrapWithEase(VeMoveTo::create(duration, m_position));
}

VeActionInterval* ActionScaleFrame::getAction(float duration)
{
    return wrapWithEase(VeScaleTo::createWithScaleXY(duration, m_scaleX, m_scaleY));
}

VeActionInterval* ActionRotationFrame::getAction(float duration)
{
    return wrapWithEase(VeRotateTo::create(duration, m_rotation));
}

VeActionInterval* ActionRotationFrame::getAction(float duration, ActionFrame* srcFrame)
{
    // Without a rotation source it falls back to the absolute rotate.
    auto* src = dynamic_cast<ActionRotationFrame*>(srcFrame);
    if (!src) return getAction(duration);
    // Example: source at 30 and this frame at 400 give a turn by 370 degrees from wherever the
    // target is.
    return wrapWithEase(VeRotateBy::create(duration, m_rotation - src->m_rotation));
}

VeActionInterval* ActionTintFrame::getAction(float duration)
{
    // The widget-aware tint, so widget targets change through setColor.
    return wrapWithEase(veCreateAction<WidgetTintTo>(duration, m_color.r, m_color.g, m_color.b));
}

VeActionInterval* ActionFadeFrame::getAction(float duration)
{
    // The opacity is kept as a float and turned into a byte for the fade's target.
    return wrapWithEase(veCreateAction<WidgetFadeTo>(duration, veActionByte(m_opacity)));
}

} // namespace ve::extension
