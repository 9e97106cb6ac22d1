// Every ease curve at sample points against its formula (worked in double precision here, so a
// wrong constant or branch shows), the exact single-precision values at the ends, and how eases
// copy and reverse.
#include "engine/actions/VeActionEase.h"
#include "engine/actions/VeActionManager.h"
#include "engine/actions/VeActionMove.h"
#include "engine/actions/VeActionProperty.h"
#include "engine/core/VeNode.h"
#include "tests/engine/EngineTestFixture.h"
#include "tests/support/EaseReference.h"

#include <cmath>
#include <functional>
#include <typeinfo>

using namespace ve;
using ve::test::EngineTest;

namespace {

// An inner action that remembers the progress it was handed.
class Probe : public VeActionInterval {
public:
    // Builds a probe lasting 2 s. The tests expect each ease around it to report the same 2 s,
    // which shows that an ease takes its duration from its inner action.
    static Probe* make()
    {
        auto* p = new Probe();
        p->initWithDuration(2);
        p->autorelease();
        return p;
    }
    // Only records the progress. It moves no target, so an ease can be sampled directly with
    // eased() without anything else changing.
    void update(float t) override { last = t; }
    // A fresh probe stands in as the reverse. Eases around a probe therefore have an inner
    // reverse, and the reverse cases below can expect a non-null result.
    VeFiniteTimeAction* reverse() override { return make(); }
    VeObject* copyWithZone(VeZone* pZone) override
    {
        VeZone local;
        Probe* copy = veCopyTarget<Probe>(pZone, local);
        // The base class copy is given the caller's zone, so the interval fields carry over. The
        // copy test checks that the 2 s duration survives.
        VeActionInterval::copyWithZone(pZone);
        return copy;
    }
    // The -100 value is never a progress an ease would hand on, so a probe that was never updated
    // stands out.
    float last = -100;
};

using ve::test::bounce;
using ve::test::kPi;

// The reference returns t exactly at 0 and 1. In between, the phase shift of p/4 joins the two
// ends: at t = 1 the sine argument is -π/2, and -2^0 × -1 gives 1.
double elasticIn(double t, double p)
{
    if (t == 0 || t == 1) return t;
    return -std::pow(2, 10 * (t - 1)) * std::sin((t - 1 - p / 4) * 2 * kPi / p);
}

// At t = 0 the sine term is sin(-π/2) = -1, so 2^0 × -1 + 1 = 0. The special case only makes the
// end values exact.
double elasticOut(double t, double p)
{
    if (t == 0 || t == 1) return t;
    return std::pow(2, -10 * t) * std::sin((t - p / 4) * 2 * kPi / p) + 1;
}

// Maps t onto v in [-1, 1]. The first half uses the in shape and the second half uses the out
// shape, each scaled by 0.5. At t = 0.5, v = 0 takes the second branch: 1 × -1 × 0.5 + 1 = 0.5.
double elasticInOut(double t, double p)
{
    if (t == 0 || t == 1) return t;
    const double v = 2 * t - 1;
    const double wave = std::sin((v - p / 4) * 2 * kPi / p);
    return v < 0 ? -0.5 * std::pow(2, 10 * v) * wave : std::pow(2, -10 * v) * wave * 0.5 + 1;
}

// Pairs a factory that wraps an inner action with the formula the eased progress must match.
struct Curve {
    const char* name;
    std::function<VeActionEase*(VeActionInterval*)> make;
    std::function<double(double)> formula;
};

// With this constant, back in at t = 1 gives 1 × (2.70158 - 1.70158) = 1. Its dip bottoms at t = 2
// × 1.70158 / (3 × 2.70158) ≈ 0.42.
const double kOvershoot = 1.70158;

// Exponential in is never exactly 1. At t = 1 its formula gives 2^0 - 0.001 = 0.999, which matches
// the exact case below.
const Curve kCurves[] = {
    {"plain", [](VeActionInterval* a) { return VeActionEase::create(a); }, [](double t) { return t; }},
    {"exponential in", [](VeActionInterval* a) { return VeEaseExponentialIn::create(a); },
     [](double t) { return t == 0 ? 0 : std::pow(2, 10 * (t - 1)) - 0.001; }},
    {"exponential out", [](VeActionInterval* a) { return VeEaseExponentialOut::create(a); },
     [](double t) { return t == 1 ? 1 : 1 - std::pow(2, -10 * t); }},
    {"exponential in-out", [](VeActionInterval* a) { return VeEaseExponentialInOut::create(a); },
     [](double t) {
         // This curve does not reach 0 or 1. At t = 0 it gives 0.5 × 2^-10 = 0.00048828125, and at
         // t = 1 it gives 0.5 × (2 - 2^-10) = 0.99951171875.
         return t < 0.5 ? 0.5 * std::pow(2, 10 * (2 * t - 1)) : 0.5 * (2 - std::pow(2, -10 * (2 * t - 1)));
     }},
    {"sine in", [](VeActionInterval* a) { return VeEaseSineIn::create(a); },
     [](double t) { return 1 - std::cos(t * kPi / 2); }},
    {"sine out", [](VeActionInterval* a) { return VeEaseSineOut::create(a); },
     [](double t) { return std::sin(t * kPi / 2); }},
    {"sine in-out", [](VeActionInterval* a) { return VeEaseSineInOut::create(a); },
     [](double t) { return -0.5 * (std::cos(t * kPi) - 1); }},
    {"elastic in", [](VeActionInterval* a) { return VeEaseElasticIn::create(a); },
     [](double t) { return elasticIn(t, 0.3); }},
    {"elastic out", [](VeActionInterval* a) { return VeEaseElasticOut::create(a); },
     [](double t) { return elasticOut(t, 0.3); }},
    {"elastic in-out, period 0.6", [](VeActionInterval* a) { return VeEaseElasticInOut::create(a, 0.6f); },
     [](double t) { return elasticInOut(t, 0.6); }},
    {"elastic in-out, period 0 becomes 0.45", [](VeActionInterval* a) { return VeEaseElasticInOut::create(a, 0); },
     [](double t) { return elasticInOut(t, 0.45); }},
    {"bounce in", [](VeActionInterval* a) { return VeEaseBounceIn::create(a); },
     [](double t) { return 1 - bounce(1 - t); }},
    {"bounce out", [](VeActionInterval* a) { return VeEaseBounceOut::create(a); }, bounce},
    {"bounce in-out", [](VeActionInterval* a) { return VeEaseBounceInOut::create(a); },
     [](double t) { return t < 0.5 ? (1 - bounce(1 - 2 * t)) * 0.5 : bounce(2 * t - 1) * 0.5 + 0.5; }},
    {"back in", [](VeActionInterval* a) { return VeEaseBackIn::create(a); },
     [](double t) { return t * t * ((kOvershoot + 1) * t - kOvershoot); }},
    {"back out", [](VeActionInterval* a) { return VeEaseBackOut::create(a); },
     [](double t) { return (t - 1) * (t - 1) * ((kOvershoot + 1) * (t - 1) + kOvershoot) + 1; }},
    {"back in-out", [](VeActionInterval* a) { return VeEaseBackInOut::create(a); },
     [](double t) {
         // The in-out back curve uses a larger overshoot, 1.70158 × 1.525 ≈ 2.595. It splits the
         // halves at s = 2t = 1.
         const double o = kOvershoot * 1.525;
         const double s = 2 * t;
         return s < 1 ? s * s * ((o + 1) * s - o) * 0.5 : (s - 2) * (s - 2) * ((o + 1) * (s - 2) + o) * 0.5 + 1;
     }},
};

// Includes both ends and 0.5, where every in-out curve switches branch, plus points on either side
// of it.
const float kSamples[] = {0.0f, 0.05f, 0.1f, 0.2f, 0.25f, 0.3f, 0.36f, 0.42f, 0.5f,
                          0.55f, 0.7f, 0.75f, 0.8f, 0.88f, 0.93f, 0.97f, 1.0f};

class EaseCurveTest : public EngineTest {};

// The progress an ease hands its inner action for t.
float eased(VeActionEase* ease, float t)
{
    // The ease forwards its eased value to the inner probe, and the probe's record is read back.
    ease->update(t);
    return static_cast<Probe*>(ease->getInnerAction())->last;
}

} // namespace

TEST_F(EaseCurveTest, EveryCurveFollowsItsFormula)
{
    VeNode* node = VeNode::create();
    for (const Curve& c : kCurves) {
        SCOPED_TRACE(c.name);
        // Each curve gets its own fresh probe, so no earlier curve's last value can leak into its
        // samples.
        VeActionEase* ease = c.make(Probe::make());
        EXPECT_FLOAT_EQ(ease->getDuration(), 2);
        // Starts the ease before any sample is taken. The loop then feeds t directly, without
        // elapsed time.
        ease->startWithTarget(node);
        // A tolerance of 2e-6 allows for single-precision rounding but still catches a wrong
        // constant or branch.
        for (float t : kSamples) EXPECT_NEAR(eased(ease, t), c.formula(t), 2e-6) << "t = " << t;
    }
}

TEST_F(EaseCurveTest, EndValuesAreExactInSinglePrecision)
{
    struct Exact {
        const char* name;
        std::function<VeActionEase*(VeActionInterval*)> make;
        float t;
        float want;
    };
    const Exact cases[] = {
        {"exponential in at 0", [](VeActionInterval* a) { return VeEaseExponentialIn::create(a); }, 0, 0},
        {"exponential in at 1", [](VeActionInterval* a) { return VeEaseExponentialIn::create(a); }, 1, 0.999f},
        {"exponential out at 1", [](VeActionInterval* a) { return VeEaseExponentialOut::create(a); }, 1, 1},
        {"exponential in-out at 0", [](VeActionInterval* a) { return VeEaseExponentialInOut::create(a); }, 0,
         0.00048828125f},
        {"exponential in-out at 1", [](VeActionInterval* a) { return VeEaseExponentialInOut::create(a); }, 1,
         0.99951171875f},
        {"elastic in at 0", [](VeActionInterval* a) { return VeEaseElasticIn::create(a); }, 0, 0},
        {"elastic in at 1", [](VeActionInterval* a) { return VeEaseElasticIn::create(a); }, 1, 1},
        {"elastic out at 0", [](VeActionInterval* a) { return VeEaseElasticOut::create(a); }, 0, 0},
        {"elastic out at 1", [](VeActionInterval* a) { return VeEaseElasticOut::create(a); }, 1, 1},
        {"bounce out at 1", [](VeActionInterval* a) { return VeEaseBounceOut::create(a); }, 1, 1},
        {"bounce in at 0", [](VeActionInterval* a) { return VeEaseBounceIn::create(a); }, 0, 0},
        {"back in at 1", [](VeActionInterval* a) { return VeEaseBackIn::create(a); }, 1, 1},
    };
    for (const Exact& c : cases) {
        SCOPED_TRACE(c.name);
        // Exact equality is used here, not a tolerance, so the ends must come out bit for bit.
        EXPECT_EQ(eased(c.make(Probe::make()), c.t), c.want);
    }

    // Back in dips below 0 (lowest near 0.42); back out overshoots above 1.
    VeActionEase* in = VeEaseBackIn::create(Probe::make());
    VeActionEase* out = VeEaseBackOut::create(Probe::make());
    EXPECT_LT(eased(in, 0.42f), eased(in, 0.3f));
    EXPECT_LT(eased(in, 0.42f), eased(in, 0.55f));
    // Back in at 0.42 is about 0.1764 × (1.13466 - 1.70158) ≈ -0.10.
    EXPECT_LT(eased(in, 0.42f), 0.0f);
    // Back out is 1 minus back in at 1 - t, so at 0.58 it gives about 1 + 0.10.
    EXPECT_GT(eased(out, 0.58f), 1.0f);
}

TEST_F(EaseCurveTest, CopiesAndReversesKeepTheCurveAndPeriod)
{
    // Elastic in-out made with period 0 takes 0.45 from its first inner update and keeps it.
    auto* lazy = VeEaseElasticInOut::create(Probe::make(), 0);
    eased(lazy, 0);
    // The update at t = 0 leaves the stored period at 0.
    EXPECT_EQ(lazy->getPeriod(), 0.0f);
    eased(lazy, 0.3f);
    // After the update at 0.3 the period is set. The expected value is 0.45000002f, one float step
    // above the literal 0.45f, so exact comparison needs that value.
    EXPECT_EQ(lazy->getPeriod(), 0.45000002f);
    // The copy is taken after the period was fixed and keeps it. copy() hands back an owned
    // object, which is released below.
    auto* lazyCopy = static_cast<VeEaseElasticInOut*>(lazy->copy());
    EXPECT_EQ(lazyCopy->getPeriod(), 0.45000002f);
    lazyCopy->release();

    struct Case {
        const char* name;
        VeActionEase* ease;
        const std::type_info& reverseType;
    };
    // In and out eases swap when reversed. The in-out ease and the plain ease keep their own type.
    const Case cases[] = {
        {"exponential in", VeEaseExponentialIn::create(Probe::make()), typeid(VeEaseExponentialOut)},
        {"sine out", VeEaseSineOut::create(Probe::make()), typeid(VeEaseSineIn)},
        {"elastic in, period 0.5", VeEaseElasticIn::create(Probe::make(), 0.5f), typeid(VeEaseElasticOut)},
        {"bounce in-out", VeEaseBounceInOut::create(Probe::make()), typeid(VeEaseBounceInOut)},
        {"back out", VeEaseBackOut::create(Probe::make()), typeid(VeEaseBackIn)},
        {"plain", VeActionEase::create(Probe::make()), typeid(VeActionEase)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* copy = static_cast<VeActionEase*>(c.ease->copy());
        EXPECT_EQ(typeid(*copy), typeid(*c.ease));
        // A different inner action shows that the copy copied the inner action rather than sharing
        // it.
        EXPECT_NE(copy->getInnerAction(), c.ease->getInnerAction());
        EXPECT_EQ(copy->getDuration(), 2.0f);
        copy->release();
        VeFiniteTimeAction* reversed = c.ease->reverse();
        ASSERT_NE(reversed, nullptr);
        EXPECT_EQ(typeid(*reversed), c.reverseType);
        // Only the elastic case carries a period. Its reverse must keep 0.5 and must not fall back
        // to a default.
        if (auto* elastic = dynamic_cast<VeEaseElastic*>(reversed)) {
            EXPECT_EQ(elastic->getPeriod(), 0.5f);
        }
    }

    // An inner action without a reverse gives no reverse, rather than an ease around nothing.
    EXPECT_EQ(VeEaseSineIn::create(VeScaleTo::create(1, 2))->reverse(), nullptr);
    // With no inner action there is nothing to ease, so create gives null instead of an ease.
    EXPECT_EQ(VeEaseElasticOut::create(nullptr), nullptr);
}

TEST_F(EaseCurveTest, AnEaseDrivesItsInnerActionThroughTheManager)
{
    VeNode* node = VeNode::create();
    auto* manager = new VeActionManager();
    manager->addAction(VeEaseSineOut::create(VeMoveBy::create(1, VePoint(100, 0))), node, false);
    // The update with a zero step comes before any time passes. The half-second step then lands at
    // the midpoint.
    manager->update(0);
    manager->update(0.5f);
    // Sine out at half time gives sin(π/4) ≈ 0.7071, so the node sits near 70.71.
    EXPECT_NEAR(node->getPositionX(), 100 * std::sin(kPi / 4), 1e-3);
    manager->update(0.5f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 100);
    // Once it reaches full time the action has finished, and the manager holds nothing for the
    // node.
    EXPECT_EQ(manager->numberOfRunningActionsInTarget(node), 0u);
    manager->release();
}
