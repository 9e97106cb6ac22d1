// The timelines' extra eases: every curve at sample points against its formula in single
// precision, the editor's tween-type numbers against the curve and class each names, and the
// Bezier ease's control values through reverse and copy.
#include "engine/actions/VeActionEase.h"
#include "engine/actions/VeActionMove.h"
#include "engine/actions/VeEaseCurves.h"
#include "engine/core/VeNode.h"
#include "engine/studio/ActionFrame.h"
#include "engine/studio/VeActionEaseEx.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <typeinfo>

namespace ve::test::ui {
namespace {

using namespace ve::extension;

// An inner action that records the progress it is driven with.
class Probe : public VeActionInterval {
public:
    // A duration of 1 makes the ease's progress the inner action's progress unchanged. The probe
    // is handed out autoreleased.
    static Probe* create()
    {
        auto* p = new Probe();
        p->initWithDuration(1.0f);
        return veAutoreleased(p);
    }
    // The copy is made through veCopyTarget with a local zone, then the base interval's copy step
    // runs.
    VeObject* copyWithZone(VeZone* pZone) override
    {
        VeZone local;
        Probe* pCopy = veCopyTarget<Probe>(pZone, local);
        VeActionInterval::copyWithZone(pZone);
        return pCopy;
    }
    // Only the last progress is kept. Its initial -1 lies outside every curve's range, so a probe
    // that was never driven stands out.
    void update(float t) override { last = t; }
    // Each reverse is a fresh Probe, so a reversed ease holds a different inner action than the
    // original, which is compared by pointer below.
    VeFiniteTimeAction* reverse() override { return create(); }
    float last = -1.0f;
};

// Drives the ease at t and reads back what reached the inner probe, which is the curve's value at
// t. The cast holds only for eases built around a Probe.
float eased(VeActionEase* ease, float t)
{
    ease->update(t);
    return static_cast<Probe*>(ease->getInnerAction())->last;
}

// Takes the root in double and rounds once to float.
float root(float v)
{
    return static_cast<float>(std::sqrt(static_cast<double>(v)));
}

TEST(TimelineEase, EveryCurveFollowsItsFormulaInSinglePrecision)
{
    using Make = std::function<VeActionEase*(VeActionInterval*)>;
    // One row per curve: its factory, a reference formula in float arithmetic, and the value at
    // 0.5 written out. For example, quadratic out gives -0.5 × (0.5 - 2) = 0.75, and circle in
    // gives 1 - √0.75 ≈ 0.1339746.
    const struct {
        const char* name;
        Make make;
        std::function<float(float)> formula;
        float atHalf;
    } curves[] = {
        {"quadratic in", [](VeActionInterval* a) { return VeEaseQuadraticActionIn::create(a); },
         [](float t) { return powf(t, 2); }, 0.25f},
        {"quadratic out", [](VeActionInterval* a) { return VeEaseQuadraticActionOut::create(a); },
         [](float t) { return -t * (t - 2); }, 0.75f},
        {"quadratic in-out", [](VeActionInterval* a) { return VeEaseQuadraticActionInOut::create(a); },
         [](float t) {
             // In-out curves double t. Below u = 1 they follow half the in-curve; from 1 on they
             // follow the out half. At t = 0.75: u = 1.5, (0.5)(-1.5) - 1 = -1.75, and -0.5 ×
             // -1.75 = 0.875.
             const float u = 2 * t;
             return u < 1 ? 0.5f * powf(u, 2) : -0.5f * ((u - 1) * (u - 3) - 1);
         },
         0.5f},
        {"quartic in", [](VeActionInterval* a) { return VeEaseQuarticActionIn::create(a); },
         [](float t) { return powf(t, 4); }, 0.0625f},
        {"quartic in-out", [](VeActionInterval* a) { return VeEaseQuarticActionInOut::create(a); },
         [](float t) {
             // At t = 0.75: u = 1.5, (u - 2)^4 = 0.0625, giving 1 - 0.03125 = 0.96875.
             const float u = 2 * t;
             return u < 1 ? 0.5f * powf(u, 4) : 1 - 0.5f * powf(u - 2, 4);
         },
         0.5f},
        {"quintic in", [](VeActionInterval* a) { return VeEaseQuinticActionIn::create(a); },
         [](float t) { return powf(t, 5); }, 0.03125f},
        {"quintic out", [](VeActionInterval* a) { return VeEaseQuinticActionOut::create(a); },
         [](float t) { return 1 + powf(t - 1, 5); }, 0.96875f},
        {"quintic in-out", [](VeActionInterval* a) { return VeEaseQuinticActionInOut::create(a); },
         [](float t) {
             // At t = 0.25: u = 0.5, and 0.5 × 0.5^5 = 0.015625.
             const float u = 2 * t;
             return u < 1 ? 0.5f * powf(u, 5) : 1 + 0.5f * powf(u - 2, 5);
         },
         0.5f},
        {"circle in", [](VeActionInterval* a) { return VeEaseCircleActionIn::create(a); },
         [](float t) { return 1 - root(1 - t * t); }, 0.1339746f},
        {"circle out", [](VeActionInterval* a) { return VeEaseCircleActionOut::create(a); },
         [](float t) { return root(1 - (t - 1) * (t - 1)); }, 0.8660254f},
        {"circle in-out", [](VeActionInterval* a) { return VeEaseCircleActionInOut::create(a); },
         [](float t) {
             // At t = 0.25: u = 0.5, giving 0.5 × (1 - √0.75) ≈ 0.0669873. The second branch
             // reaches 0.5 × (0 + 1) = 0.5 at u = 1, so the two halves meet.
             const float u = 2 * t;
             return u < 1 ? 0.5f * (1 - root(1 - u * u)) : 0.5f * (root(1 - (u - 2) * (u - 2)) + 1);
         },
         0.5f},
        {"cubic in", [](VeActionInterval* a) { return VeEaseCubicActionIn::create(a); },
         [](float t) { return powf(t, 3); }, 0.125f},
        {"cubic out", [](VeActionInterval* a) { return VeEaseCubicActionOut::create(a); },
         [](float t) { return 1 + powf(t - 1, 3); }, 0.875f},
        {"cubic in-out", [](VeActionInterval* a) { return VeEaseCubicActionInOut::create(a); },
         [](float t) {
             // At t = 0.75: u = 1.5, (-0.5)^3 = -0.125, giving 0.5 × -0.125 + 1 = 0.9375.
             const float u = 2 * t;
             return u < 1 ? 0.5f * powf(u, 3) : 0.5f * powf(u - 2, 3) + 1;
         },
         0.5f},
    };
    // 0.4999 and 0.5 fall on either side of the in-out switch at u = 1. The ends 0 and 1 are
    // checked again on their own below.
    const float samples[] = {0.0f, 0.1f, 0.25f, 0.4999f, 0.5f, 0.6f, 0.75f, 0.9f, 1.0f};
    for (const auto& c : curves) {
        VeActionEase* ease = c.make(Probe::create());
        ASSERT_NE(ease, nullptr) << c.name;
        // The ease carries no duration of its own; it shows the probe's 1.0.
        EXPECT_FLOAT_EQ(ease->getDuration(), 1.0f) << c.name << " takes the inner action's duration";
        // EXPECT_FLOAT_EQ allows only a few units in the last place. A curve worked out in double
        // and rounded late would drift from these float references.
        for (float t : samples) EXPECT_FLOAT_EQ(eased(ease, t), c.formula(t)) << c.name << " at " << t;
        EXPECT_FLOAT_EQ(eased(ease, 0.0f), 0.0f) << c.name;
        EXPECT_FLOAT_EQ(eased(ease, 1.0f), 1.0f) << c.name;
        EXPECT_NEAR(eased(ease, 0.5f), c.atHalf, 1e-6f) << c.name;

        // The reverse is the same curve (not its mirror) around the inner action's reverse.
        auto* reversed = dynamic_cast<VeActionEase*>(ease->reverse());
        ASSERT_NE(reversed, nullptr) << c.name;
        EXPECT_EQ(typeid(*reversed), typeid(*ease)) << c.name;
        EXPECT_NE(reversed->getInnerAction(), ease->getInnerAction()) << c.name;
        EXPECT_FLOAT_EQ(eased(reversed, 0.25f), c.formula(0.25f)) << c.name;

        // The copy must carry the same curve. It is released by hand here, unlike the autoreleased
        // objects from create.
        auto* copy = static_cast<VeActionEase*>(ease->copy());
        EXPECT_EQ(typeid(*copy), typeid(*ease)) << c.name;
        EXPECT_FLOAT_EQ(eased(copy, 0.3f), c.formula(0.3f)) << c.name;
        copy->release();
        // Each factory gives null when handed no inner action.
        EXPECT_EQ(c.make(nullptr), nullptr) << c.name << " around nothing";
    }
}

TEST(TimelineEase, BezierCarriesItsControlValuesThroughReverseAndCopy)
{
    // Cubic Bernstein form with the four control values as p0 to p3: t = 0 gives p0, and t = 1
    // gives p3.
    auto bezier = [](float t, float p0, float p1, float p2, float p3) {
        const float s = 1 - t;
        return p0 * powf(s, 3) + 3 * p1 * t * powf(s, 2) + 3 * p2 * powf(t, 2) * s + p3 * powf(t, 3);
    };
    VeEaseBezierAction* unset = VeEaseBezierAction::create(Probe::create());
    // An ease whose control values were never set gives 0 at every t, including the end.
    for (float t : {0.0f, 0.3f, 1.0f}) EXPECT_EQ(eased(unset, t), 0.0f) << "no control values hold the start";

    VeEaseBezierAction* s = VeEaseBezierAction::create(Probe::create());
    // With (0, 0, 1, 1) at 0.5, only the last two terms remain: 3 × 0.25 × 0.5 + 0.125 = 0.5.
    s->setControlValues(0, 0, 1, 1);
    EXPECT_FLOAT_EQ(eased(s, 0.5f), 0.5f);

    VeEaseBezierAction* e = VeEaseBezierAction::create(Probe::create());
    // A negative value and an end of 0.7 show the control values are used as given. The curve is
    // not clamped to 0..1 and not made to end at 1.
    e->setControlValues(0.2f, 0.9f, -0.4f, 0.7f);
    for (float t : {0.0f, 0.2f, 0.5f, 0.8f, 1.0f})
        EXPECT_FLOAT_EQ(eased(e, t), bezier(t, 0.2f, 0.9f, -0.4f, 0.7f)) << t;
    EXPECT_FLOAT_EQ(eased(e, 1.0f), 0.7f) << "ends at its own last control value";

    // Reversing lists the control values backwards, (0.7, -0.4, 0.9, 0.2), so the reversed curve
    // runs from 0.7 to 0.2.
    auto* reversed = dynamic_cast<VeEaseBezierAction*>(e->reverse());
    ASSERT_NE(reversed, nullptr);
    for (float t : {0.0f, 0.3f, 1.0f}) EXPECT_FLOAT_EQ(eased(reversed, t), bezier(t, 0.7f, -0.4f, 0.9f, 0.2f)) << t;

    auto* copy = static_cast<VeEaseBezierAction*>(e->copy());
    // 0.65 is not among the earlier sample points, so the copy is checked away from them too.
    for (float t : {0.0f, 0.3f, 0.65f, 1.0f}) EXPECT_FLOAT_EQ(eased(copy, t), eased(e, t)) << t;
    copy->release();
}

// A move frame of each tween type, asked for its action from x = 0 to x = 1000: the class the
// number names, and the node where that curve puts it at 0.3 of the way.
TEST(TimelineEase, TweenTypesNameTheirEase)
{
    // Each row holds a tween type, the expected class (null means a bare VeMoveTo), the reference
    // curve for x at 0.3, and control values. Only the -1 rows carry values; with three instead of
    // four, the move stays unwrapped. Types 31 and -2 lie past either end of the numbered range
    // and also give the plain move. The elastic rows use a period of 0.3.
    const struct {
        int type;
        const std::type_info* cls;  // null: the plain action, not eased
        std::function<float(float)> curve;
        std::vector<float> parameters = {};
    } rows[] = {
        {-1, &typeid(VeEaseBezierAction), [](float t) { return easeex::bezier(t, 0, 0.1f, 0.9f, 1); },
         {0, 0.1f, 0.9f, 1}},
        {-1, nullptr, [](float t) { return t; }, {0, 0.1f, 0.9f}},  // too few control values
        {0, nullptr, [](float t) { return t; }},
        {1, &typeid(VeEaseSineIn), ease::sineIn},
        {2, &typeid(VeEaseSineOut), ease::sineOut},
        {3, &typeid(VeEaseSineInOut), ease::sineInOut},
        {4, &typeid(VeEaseQuadraticActionIn), easeex::quadraticIn},
        {5, &typeid(VeEaseQuadraticActionOut), easeex::quadraticOut},
        {6, &typeid(VeEaseQuadraticActionInOut), easeex::quadraticInOut},
        {7, &typeid(VeEaseCubicActionIn), easeex::cubicIn},
        {8, &typeid(VeEaseCubicActionOut), easeex::cubicOut},
        {9, &typeid(VeEaseCubicActionInOut), easeex::cubicInOut},
        {10, &typeid(VeEaseQuarticActionIn), easeex::quarticIn},
        {11, &typeid(VeEaseQuadraticActionOut), easeex::quadraticOut},
        {12, &typeid(VeEaseQuarticActionInOut), easeex::quarticInOut},
        {13, &typeid(VeEaseQuinticActionIn), easeex::quinticIn},
        {14, &typeid(VeEaseQuinticActionOut), easeex::quinticOut},
        {15, &typeid(VeEaseQuinticActionInOut), easeex::quinticInOut},
        {16, &typeid(VeEaseExponentialIn), ease::exponentialIn},
        {17, &typeid(VeEaseExponentialOut), ease::exponentialOut},
        {18, &typeid(VeEaseExponentialInOut), ease::exponentialInOut},
        {19, &typeid(VeEaseCircleActionIn), easeex::circleIn},
        {20, &typeid(VeEaseCircleActionOut), easeex::circleOut},
        {21, &typeid(VeEaseCircleActionInOut), easeex::circleInOut},
        {22, &typeid(VeEaseElasticIn), [](float t) { return ease::elasticIn(t, 0.3f); }},
        {23, &typeid(VeEaseElasticOut), [](float t) { return ease::elasticOut(t, 0.3f); }},
        {24, &typeid(VeEaseElasticInOut), [](float t) { return ease::elasticInOut(t, 0.3f); }},
        {25, &typeid(VeEaseBackIn), ease::backIn},
        {26, &typeid(VeEaseBackOut), ease::backOut},
        {27, &typeid(VeEaseBackInOut), ease::backInOut},
        {28, &typeid(VeEaseBounceIn), ease::bounceIn},
        {29, &typeid(VeEaseBounceOut), ease::bounceOut},
        {30, &typeid(VeEaseBounceInOut), ease::bounceInOut},
        {31, nullptr, [](float t) { return t; }},
        {-2, nullptr, [](float t) { return t; }},
    };
    for (const auto& r : rows) {
        // Each frame is created with new and released at the end of its row.
        auto* frame = new ActionMoveFrame();
        frame->setTweenType(r.type);
        frame->setTweenParameters(r.parameters);
        // The node starts at (0, 0) and the frame moves it to x = 1000, so x after an update is
        // 1000 × curve(t).
        frame->setPosition(VePoint(1000, 0));
        VeActionInterval* action = frame->getAction(1.0f);
        ASSERT_NE(action, nullptr) << r.type;
        if (r.cls) {
            EXPECT_EQ(typeid(*action), *r.cls) << "tween type " << r.type;
        } else {
            EXPECT_EQ(typeid(*action), typeid(VeMoveTo)) << "tween type " << r.type << " is not eased";
        }
        VeNode* node = VeNode::create();
        // Starting on a fresh node makes (0, 0) the move's origin. update(0.3) then passes through
        // the ease: for type 4, quadratic in, x = 1000 × 0.09 = 90.
        action->startWithTarget(node);
        action->update(0.3f);
        EXPECT_NEAR(node->getPositionX(), 1000 * r.curve(0.3f), 1e-3f) << "tween type " << r.type;
        // Asking to wrap nothing gives null, whatever the tween type.
        EXPECT_EQ(frame->wrapWithEase(nullptr), nullptr);
        frame->release();
    }
}

} // namespace
} // namespace ve::test::ui
