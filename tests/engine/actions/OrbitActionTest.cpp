// The elliptical orbit: where its target stands at a given progress, for the configurations the
// ten-card summon uses and the ones it must survive.
#include "engine/actions/LRTuoyuanBy.h"
#include "engine/actions/VeActionManager.h"
#include "engine/core/VeNode.h"
#include "tests/engine/EngineTestFixture.h"

#include <cmath>

using namespace ve;
using ve::test::EngineTest;

namespace {

class OrbitActionTest : public EngineTest {};

_lrTuoyuanConfig config(float a, float c, float factor)
{
    _lrTuoyuanConfig cfg;
    cfg.centerPosition = VePoint(512, 300);
    cfg.aLength = a;
    cfg.cLength = c;
    cfg.angleFactor = factor;
    return cfg;
}

struct OrbitCase {
    const char* name;
    _lrTuoyuanConfig cfg;
    float t;
    float x, y;   // target position
};

TEST_F(OrbitActionTest, PlacesTheTargetOnTheEllipse)
{
    // b is the y semi-axis from sqrt(a² − c²): 300² − 270² = 90000 − 72900 = 17100, whose root is
    // about 130.77. The ASSERT stops the cases below from running on a wrong b.
    const float b = std::sqrt(300.0f * 300.0f - 270.0f * 270.0f);   // about 130.77
    ASSERT_NEAR(b, 130.77f, 0.01f);
    // The expected positions follow an angle of π × factor × t from the +x end. Factor 1 at t 0.5
    // gives π/2, so (512, 300 + b). Factor 2 at t 0.75 gives 3π/2, so (512, 300 − b). With c above
    // a, the y semi-axis is expected to be 0 and not the root of a negative. The circle (a 50, c
    // 0, factor 0.5) ends at (512, 350).
    const OrbitCase cases[] = {
        {"start, right of the centre", config(300, 270, 1.0f), 0.0f, 812, 300},
        {"quarter turn: top of the y semi-axis", config(300, 270, 1.0f), 0.5f, 512, 300 + b},
        {"factor 1 ends left of the centre", config(300, 270, 1.0f), 1.0f, 212, 300},
        {"factor 2 ends back at the start", config(300, 270, 2.0f), 1.0f, 812, 300},
        {"three half-turns: bottom", config(300, 270, 2.0f), 0.75f, 512, 300 - b},
        {"card 5 of the summon (pi)", config(300, 270, 1.0f), 1.0f, 212, 300},
        {"focus past the semi-axis flattens to a line", config(100, 150, 1.0f), 0.5f, 512, 300},
        {"circle", config(50, 0, 0.5f), 1.0f, 512, 350},
    };
    for (const OrbitCase& c : cases) {
        SCOPED_TRACE(c.name);
        VeNode* node = VeNode::create();
        node->setPosition(VePoint(-40, 7));   // ignored: the orbit places absolutely
        LRTuoyuanBy* orbit = LRTuoyuanBy::create(1.0f, c.cfg);
        orbit->startWithTarget(node);
        orbit->update(c.t);
        EXPECT_NEAR(node->getPosition().x, c.x, 1e-3f);
        EXPECT_NEAR(node->getPosition().y, c.y, 1e-3f);
        // Matters for the flattened case, where a² − c² is negative.
        EXPECT_FALSE(std::isnan(node->getPosition().y));
    }
}

TEST_F(OrbitActionTest, WithoutATargetNothingMoves)
{
    VeNode* node = VeNode::create();
    node->setPosition(VePoint(3, 4));
    LRTuoyuanBy* orbit = LRTuoyuanBy::create(1.0f, config(300, 270, 1.0f));
    // update on an action that was never given a target must leave the node where it was.
    orbit->update(0.5f);   // never started: no target
    EXPECT_EQ(node->getPosition().x, 3.0f);
    EXPECT_EQ(node->getPosition().y, 4.0f);
}

TEST_F(OrbitActionTest, RunsToItsEndThroughTheManagerAndCopiesWithItsEllipse)
{
    VeActionManager* manager = new VeActionManager();
    VeNode* node = VeNode::create();
    // Balanced by the release at the end, so the node is held for the whole run of the manager.
    node->retain();
    // The copy must carry the ellipse config and the 0.5 s duration of its source.
    auto* copy = static_cast<LRTuoyuanBy*>(LRTuoyuanBy::create(0.5f, config(300, 270, 1.0f))->copy());
    copy->autorelease();
    EXPECT_EQ(copy->getConfig().aLength, 300.0f);
    EXPECT_EQ(copy->getDuration(), 0.5f);
    manager->addAction(copy, node, false);
    // 40 steps of 1/60 s make about 0.667 s, past the 0.5 s duration. So the action reaches t 1,
    // which is (212, 300) for factor 1, and the manager drops it.
    for (int i = 0; i < 40; ++i)
        manager->update(1.0f / 60);
    EXPECT_NEAR(node->getPosition().x, 212.0f, 1e-3f);
    EXPECT_NEAR(node->getPosition().y, 300.0f, 1e-3f);
    EXPECT_EQ(manager->numberOfRunningActionsInTarget(node), 0u);
    manager->release();
    node->release();
}

} // namespace
