// Interval, composite, property and instant actions driven through a real action manager by
// fixed frame-time sequences, as the director would step them.
#include "engine/actions/VeActionInstant.h"
#include "engine/actions/VeActionInterval.h"
#include "engine/actions/VeActionManager.h"
#include "engine/actions/VeActionMove.h"
#include "engine/actions/VeActionProperty.h"
#include "engine/actions/VePointArray.h"
#include "engine/core/VeNode.h"
#include "engine/sprites/VeAnimation.h"
#include "engine/sprites/VeAnimationCache.h"
#include "tests/engine/EngineTestFixture.h"

#include <cmath>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

using namespace ve;
using ve::test::EngineTest;

namespace {

// The far end of callbacks: counts calls and runs an optional hook with the node it was given.
class Recorder : public VeObject {
public:
    // Runs the hook with nullptr, since this callback form receives no node.
    void hit()
    {
        ++calls;
        if (hook) hook(nullptr);
    }
    void hitNode(VeNode* node)
    {
        ++calls;
        lastNode = node;
        if (hook) hook(node);
    }
    // Unlike the other two forms, this one does not run the hook.
    void hitNodeData(VeNode* node, void* data)
    {
        ++calls;
        lastNode = node;
        lastData = data;
    }
    int calls = 0;
    VeNode* lastNode = nullptr;
    void* lastData = nullptr;
    // Set by a test to act from inside a callback, for example to change the manager while it is
    // stepping.
    std::function<void(VeNode*)> hook;
};

// Steps actions with a manager of its own; the director still exists for the tests that use its
// shared manager.
class ActionTimingTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // Only the updates in these tests step this manager's actions; new gives each object one
        // reference, released in TearDown.
        manager = new VeActionManager();
        recorder = new Recorder();
    }
    void TearDown() override
    {
        // Released before EngineTest::TearDown ends the director.
        manager->release();
        recorder->release();
        EngineTest::TearDown();
    }

    // Steps the manager once per frame time and records the node's position after each frame.
    std::vector<VePoint> run(VeAction* action, VeNode* node, const std::vector<float>& frameTimes)
    {
        // Added unpaused. The first update after adding moves nothing whatever its dt, as the
        // zero-length move-to case shows, so most cases begin with a frame time of 0.
        manager->addAction(action, node, false);
        std::vector<VePoint> seen;
        for (float dt : frameTimes) {
            manager->update(dt);
            seen.push_back(node->getPosition());
        }
        return seen;
    }

    VeActionManager* manager = nullptr;
    Recorder* recorder = nullptr;
};

::testing::AssertionResult at(const VePoint& p, float x, float y)
{
    // Positions are floats built from fractions of frames, so they are compared within 1e-4 rather
    // than exactly.
    if (std::fabs(p.x - x) <= 1e-4f && std::fabs(p.y - y) <= 1e-4f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "at (" << p.x << ", " << p.y << "), wanted (" << x << ", " << y << ")";
}

VeMoveBy* moveBy(float d, float x, float y)
{
    return VeMoveBy::create(d, VePoint(x, y));
}

struct PathCase {
    const char* name;
    std::function<VeAction*(Recorder*)> make;
    std::vector<float> frameTimes;
    std::vector<VePoint> positions;  // after each frame
    // False for the repeat-forever cases, which never leave the manager on their own.
    bool finished;                   // removed from the manager by the last frame
};

} // namespace

TEST_F(ActionTimingTest, CompositesAndMovesFollowTheFrameTimes)
{
    const PathCase cases[] = {
        {"sequence hands over at its split", [](Recorder*) {
             // Each move lasts 1 s; elapsed 0.5, 1, 1.5 and 2 give x 5, 10, 15 and 20, with the
             // second move taking over at 1 s.
             return VeSequence::create(moveBy(1, 10, 0), moveBy(1, 10, 0), nullptr);
         },
         {0, 0.5f, 0.5f, 0.5f, 0.5f}, {{0, 0}, {5, 0}, {10, 0}, {15, 0}, {20, 0}}, true},
        {"a huge frame time runs a sequence from start to end in one update", [](Recorder*) {
             // 1000 s clamps both moves to their ends in one update, giving (10, 10).
             return VeSequence::create(moveBy(1, 10, 0), moveBy(1, 0, 10), nullptr);
         },
         {0, 1000}, {{0, 0}, {10, 10}}, true},
        {"a sequence of an instant call and a move runs the call on its first update",
         [](Recorder* r) {
             // The hook checks that the call has run exactly once at the moment it fires, so a
             // repeated run would fail inside it.
             r->hook = [r](VeNode*) { EXPECT_EQ(r->calls, 1); };
             return VeSequence::create(VeCallFunc::create(r, callfunc_selector(Recorder::hit)), moveBy(1, 8, 0),
                                       nullptr);
         },
         {0, 0.5f, 0.5f}, {{0, 0}, {4, 0}, {8, 0}}, true},
        {"a spawn lasts as long as its longer action", [](Recorder*) {
             // The x move ends at 1 s and holds 10 while the y move runs on to 3 s.
             return VeSpawn::create(moveBy(1, 10, 0), moveBy(3, 0, 30), nullptr);
         },
         {0, 1, 1, 1}, {{0, 0}, {10, 10}, {10, 20}, {10, 30}}, true},
        {"repeat forever carries the overshoot into the next cycle", [](Recorder*) {
             // At 1.2 s elapsed the first cycle is over and its extra 0.2 s starts the second,
             // giving 12 rather than 10.
             return VeRepeatForever::create(moveBy(1, 10, 0));
         },
         {0, 0.6f, 0.6f, 0.6f}, {{0, 0}, {6, 0}, {12, 0}, {18, 0}}, false},
        {"repeat forever after a huge frame catches up one cycle per frame", [](Recorder*) {
             // The 1000.5 s frame gives 20: the first cycle ends and the carried overshoot fills a
             // second one at once; the next frame, even with dt 0, adds a third cycle's 10.
             return VeRepeatForever::create(moveBy(1, 10, 0));
         },
         {0, 1000.5f, 0}, {{0, 0}, {20, 0}, {30, 0}}, false},
        {"a zero-length move-to arrives on its second frame", [](Recorder*) {
             // With no duration the move lands on the first update that counts time, which is the
             // second update here.
             return VeMoveTo::create(0, VePoint(7, 9));
         },
         {0.1f, 0.1f}, {{0, 0}, {7, 9}}, true},
        {"a reversed sequence plays its reversed actions last to first", [](Recorder*) {
             // The reverse runs the y move backwards first and then the x move: (0, -10), then
             // (-10, -10).
             return VeSequence::create(moveBy(1, 10, 0), moveBy(1, 0, 10), nullptr)->reverse();
         },
         {0, 1, 1}, {{0, 0}, {0, -10}, {-10, -10}}, true},
        {"a jump-to repeated jumps to its end, then in place", [](Recorder*) {
             // Height 5 and one jump: the first cycle peaks at y 5 halfway to x 10; later cycles
             // start on the target, so they rise and fall in place.
             return VeRepeatForever::create(VeJumpTo::create(1, VePoint(10, 0), 5, 1));
         },
         {0, 0.5f, 0.5f, 0.5f, 0.5f}, {{0, 0}, {5, 5}, {10, 0}, {10, 5}, {10, 0}}, false},
        {"a bezier-to passes its curve's midpoint and ends at its end point", [](Recorder*) {
             veBezierConfig c;
             c.controlPoint_1 = VePoint(0, 10);
             c.controlPoint_2 = VePoint(20, 0);
             c.endPosition = VePoint(20, 10);
             // At t = 0.5 the cubic weights are 1/8, 3/8, 3/8, 1/8: x = 3/8 x 20 + 1/8 x 20 = 10
             // and y = 3/8 x 10 + 1/8 x 10 = 5.
             return VeBezierTo::create(1, c);
         },
         {0, 0.5f, 0.5f}, {{0, 0}, {10, 5}, {20, 10}}, true},
        {"three moves in one spawn add up", [](Recorder*) {
             // Halfway, each move has done half its share: x = 5 + 0 + 2.5 = 7.5 and y = 0 + 5 +
             // 2.5 = 7.5.
             return VeSpawn::create(moveBy(1, 10, 0), moveBy(1, 0, 10), moveBy(1, 5, 5), nullptr);
         },
         {0, 0.5f, 0.5f}, {{0, 0}, {7.5f, 7.5f}, {15, 15}}, true},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.name);
        VeNode* node = VeNode::create();
        const std::vector<VePoint> seen = run(c.make(recorder), node, c.frameTimes);
        ASSERT_EQ(seen.size(), c.positions.size());
        for (size_t i = 0; i < seen.size(); ++i) {
            EXPECT_NEAR(seen[i].x, c.positions[i].x, 1e-4) << "frame " << i;
            EXPECT_NEAR(seen[i].y, c.positions[i].y, 1e-4) << "frame " << i;
        }
        EXPECT_EQ(manager->numberOfRunningActionsInTarget(node), c.finished ? 0u : 1u);
        // Clears the repeat-forever cases, which would otherwise keep moving an earlier node
        // during the next case's updates.
        manager->removeAllActionsFromTarget(node);
    }
}

TEST_F(ActionTimingTest, SeparateMoversOnOneNodeAddUp)
{
    VeNode* node = VeNode::create();
    manager->addAction(moveBy(1, 10, 0), node, false);
    manager->addAction(moveBy(2, 0, 20), node, false);
    manager->addAction(VeMoveTo::create(1, VePoint(-4, 0)), node, false);
    // After the uncounted first update the frames add up to 2 s, so all three moves have reached
    // their ends.
    for (float dt : {0.0f, 0.5f, 0.5f, 1.0f}) manager->update(dt);
    // The move-to's own share is -4; the move-bys add 10 and 20 on top.
    EXPECT_NEAR(node->getPositionX(), 6, 1e-4);
    EXPECT_NEAR(node->getPositionY(), 20, 1e-4);
}

TEST_F(ActionTimingTest, RotateToTurnsTheShortWayRound)
{
    struct Case {
        float from, to, half, end;
    };
    // Each case is start, target, angle after 0.5 s and after 1 s. From 350 to 10 it turns +20 and
    // ends at 370, not 10; 810 is first reduced to 90 and turns -90 through 45 to 0; from -350 the
    // difference of 360 reduces to 0 and it stays; a difference of exactly 180 (-90 to 90) turns
    // positive.
    const Case cases[] = {
        {350, 10, 360, 370}, {10, 350, 0, -10}, {810, 0, 45, 0}, {-350, 10, -350, -350}, {-90, 90, 0, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        VeNode* node = VeNode::create();
        node->setRotation(c.from);
        manager->addAction(VeRotateTo::create(1, c.to), node, false);
        manager->update(0);
        manager->update(0.5f);
        EXPECT_NEAR(node->getRotationX(), c.half, 1e-4);
        // The rotate-to moves the X and Y rotations together.
        EXPECT_NEAR(node->getRotationY(), c.half, 1e-4);
        manager->update(0.5f);
        EXPECT_NEAR(node->getRotationX(), c.end, 1e-4);
    }
}

TEST_F(ActionTimingTest, BlinkTogglesAndGivesBackTheVisibilityItFound)
{
    VeNode* node = VeNode::create();
    // Starting hidden makes the restore visible in the results: after the blink ends the node is
    // hidden again.
    node->setVisible(false);
    manager->addAction(VeBlink::create(3, 3), node, false);
    std::vector<bool> seen;
    for (float dt : {0.0f, 0.7f, 0.7f, 0.7f, 0.7f, 0.7f}) {
        manager->update(dt);
        seen.push_back(node->isVisible());
    }
    // Elapsed 0, 0.7, 1.4, 2.1, 2.8: the second half of every second is visible; at 3.5 it is
    // done and restored.
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false, false, true, false}));
    EXPECT_EQ(manager->numberOfRunningActionsInTarget(node), 0u);
}

TEST_F(ActionTimingTest, ColourAndOpacityActionsTouchOnlyColouredNodes)
{
    VeNode* plain = VeNode::create();
    VeNodeRGBA* tinted = VeNodeRGBA::create();
    // Both nodes get the same fade and tint; the plain node has no colour or opacity for them to
    // change.
    for (VeNode* node : {plain, static_cast<VeNode*>(tinted)}) {
        manager->addAction(VeFadeTo::create(1, 55), node, false);
        manager->addAction(VeTintTo::create(1, 55, 155, 255), node, false);
    }
    manager->update(0);
    manager->update(0.5f);
    EXPECT_EQ(tinted->getOpacity(), 155);
    // Halfway from white: 255 towards 55 is 155, 255 towards 155 is 205, and 255 stays.
    EXPECT_EQ(tinted->getColor(), (VeColor3B{155, 205, 255}));
    manager->update(0.5f);
    EXPECT_EQ(tinted->getOpacity(), 55);
    EXPECT_EQ(tinted->getColor(), (VeColor3B{55, 155, 255}));

    manager->addAction(VeFadeOut::create(1), tinted, false);
    manager->update(0);
    manager->update(0.25f);
    EXPECT_EQ(tinted->getOpacity(), 191);  // 255 x 0.75 = 191.25, truncated
    // The plain node's two actions ran their full second and left the manager.
    EXPECT_EQ(manager->numberOfRunningActionsInTarget(plain), 0u);
}

TEST_F(ActionTimingTest, ScaleAndRotateByReachTheirTargets)
{
    VeNode* node = VeNode::create();
    node->setScale(2);
    node->setRotation(30);
    manager->addAction(VeScaleTo::createWithScaleXY(1, 4, 1), node, false);
    manager->addAction(VeRotateBy::createWithAngleXY(1, 90, -90), node, false);
    manager->update(0);
    manager->update(0.5f);
    // Scale goes from 2 to 4 in x and from 2 to 1 in y, so halfway is 3 and 1.5.
    EXPECT_FLOAT_EQ(node->getScaleX(), 3);
    EXPECT_FLOAT_EQ(node->getScaleY(), 1.5f);
    // From 30, +90 and -90 over 1 s give 75 and -15 halfway, and -60 in y at the end.
    EXPECT_FLOAT_EQ(node->getRotationX(), 75);
    EXPECT_FLOAT_EQ(node->getRotationY(), -15);
    manager->update(0.5f);
    EXPECT_FLOAT_EQ(node->getScaleX(), 4);
    EXPECT_FLOAT_EQ(node->getRotationY(), -60);
}

// An action stepping inside the manager may remove or add actions of its own node; the loop
// stays consistent and other targets keep running.
TEST_F(ActionTimingTest, CallbacksThatChangeTheManagerMidStep)
{
    VeNode* a = VeNode::create();
    VeNode* b = VeNode::create();

    // Removing every action of its own node from inside a sequence ends it, and the entry goes.
    recorder->hook = [&](VeNode* node) { manager->removeAllActionsFromTarget(node); };
    manager->addAction(VeSequence::create(VeCallFuncN::create(recorder, callfuncN_selector(Recorder::hitNode)),
                                          moveBy(1, 10, 0), nullptr),
                       a, false);
    manager->addAction(moveBy(1, 0, 10), a, false);
    manager->addAction(moveBy(1, 0, 10), b, false);
    // Update 0 fires the call, which clears a before anything of a moves; b keeps its move and
    // completes it over the two half seconds.
    for (float dt : {0.0f, 0.5f, 0.5f}) manager->update(dt);
    EXPECT_EQ(recorder->calls, 1);
    EXPECT_EQ(recorder->lastNode, a);
    EXPECT_TRUE(at(a->getPosition(), 0, 0));
    EXPECT_EQ(manager->numberOfRunningActionsInTarget(a), 0u);
    // The manager has dropped its hold on a, leaving a single reference.
    EXPECT_EQ(a->retainCount(), 1u);
    EXPECT_TRUE(at(b->getPosition(), 0, 10));

    // A callback adding to its own node: the new action is ahead of the loop and runs this frame.
    recorder->calls = 0;
    int added = 0;
    recorder->hook = [&](VeNode* node) {
        // Adds only on the first call; without the counter each added call would add another.
        if (added++ == 0) manager->addAction(VeCallFuncN::create(recorder, callfuncN_selector(Recorder::hitNode)), node, false);
    };
    // The outer call and the one it adds both run within this single update, hence two calls.
    manager->addAction(VeCallFuncN::create(recorder, callfuncN_selector(Recorder::hitNode)), a, false);
    manager->update(0.1f);
    EXPECT_EQ(recorder->calls, 2);
    EXPECT_EQ(manager->numberOfRunningActionsInTarget(a), 0u);

    // A callback stopping the very sequence that runs it: not stepped again, no crash.
    recorder->calls = 0;
    // A 0.5 s delay, then the call, then a 1 s move.
    VeSequence* seq = VeSequence::create(VeDelayTime::create(0.5f),
                                         VeCallFuncN::create(recorder, callfuncN_selector(Recorder::hitNode)),
                                         moveBy(1, 10, 0), nullptr);
    recorder->hook = [&](VeNode*) { manager->removeAction(seq); };
    manager->addAction(seq, a, false);
    // The second update reaches 0.6 s: the delay ends and the call fires and removes seq; the two
    // updates after it leave a where it is.
    for (float dt : {0.0f, 0.6f, 0.6f, 0.6f}) manager->update(dt);
    EXPECT_EQ(recorder->calls, 1);
    EXPECT_NEAR(a->getPositionX(), 1, 1e-4);  // the move got its first 0.1 s in the frame that stopped it
    EXPECT_EQ(manager->numberOfRunningActionsInTarget(a), 0u);
}

TEST_F(ActionTimingTest, NodeActionsWaitWhileTheNodeIsOffStage)
{
    VeActionManager* shared = director->getActionManager();
    VeNode* parent = VeNode::create();
    VeNode* node = VeNode::create();
    // node has no parent and is off stage, so its actions wait instead of running.
    node->runAction(moveBy(1, 10, 0));
    node->runAction(moveBy(1, 0, 10));  // the entry exists: it stays paused
    shared->update(0);
    shared->update(0.5f);
    EXPECT_TRUE(at(node->getPosition(), 0, 0));
    // The parent is put on stage before addChild, so the child enters the stage on being added and
    // its actions resume.
    parent->onEnter();
    parent->addChild(node);
    shared->update(0);  // their first frame after the pause counts no time
    shared->update(0.5f);
    EXPECT_NEAR(node->getPositionX(), 5, 1e-4);
    EXPECT_NEAR(node->getPositionY(), 5, 1e-4);
    parent->onExit();
    parent->cleanup();
}

TEST_F(ActionTimingTest, RemoveSelfWithAndWithoutCleanup)
{
    VeActionManager* shared = director->getActionManager();
    for (bool cleanup : {true, false}) {
        SCOPED_TRACE(cleanup ? "with cleanup" : "without cleanup");
        VeNode* parent = VeNode::create();
        parent->onEnter();
        VeNode* node = VeNode::create();
        // The extra reference keeps node alive after its parent drops it, so it can be inspected;
        // it is released at the end of each round.
        node->retain();
        const unsigned int held = node->retainCount();
        parent->addChild(node);
        node->runAction(moveBy(10, 10, 0));
        node->runAction(VeSequence::create(VeDelayTime::create(0.5f), VeRemoveSelf::create(cleanup), nullptr));
        // By 0.6 s the 0.5 s delay is over and the remove-self runs.
        for (float dt : {0.0f, 0.6f}) shared->update(dt);
        EXPECT_EQ(node->getParent(), nullptr);
        EXPECT_EQ(parent->getChildrenCount(), 0u);
        if (cleanup) {
            EXPECT_EQ(shared->numberOfRunningActionsInTarget(node), 0u);
            // With cleanup the actions are gone and so is the manager's hold, so the count is back
            // to what it was before addChild.
            EXPECT_EQ(node->retainCount(), held);
        } else {
            // The move stays registered but paused (the exit paused it) and keeps the node alive.
            EXPECT_EQ(shared->numberOfRunningActionsInTarget(node), 1u);
            EXPECT_EQ(node->retainCount(), held + 1);
            const float x = node->getPositionX();
            shared->update(1);
            EXPECT_EQ(node->getPositionX(), x);
            // Stops the paused move so the manager lets go of the node before the release below.
            node->stopAllActions();
        }
        node->release();
        parent->onExit();
        parent->cleanup();
    }
}

TEST_F(ActionTimingTest, CallFunctionsCallEveryTimeTheirSequenceReachesThem)
{
    int data = 7;
    VeNode* node = VeNode::create();
    auto* call = VeCallFuncND::create(recorder, callfuncND_selector(Recorder::hitNodeData), &data);
    auto* loop = VeRepeatForever::create(VeSequence::create(VeDelayTime::create(1), call, nullptr));
    // Each second the delay ends and the call fires: elapsed 1, 2 and 3 give three calls.
    run(loop, node, {0, 1, 1, 1});
    EXPECT_EQ(recorder->calls, 3);
    EXPECT_EQ(recorder->lastNode, node);
    EXPECT_EQ(recorder->lastData, &data);

    // Its reverse is a copy calling the same selector; the copy keeps the target alive too.
    const unsigned int held = recorder->retainCount();
    // The reverse is a new object; the recorder's count rising by one shows that it holds the
    // target too.
    VeFiniteTimeAction* reversed = call->reverse();
    ASSERT_NE(reversed, nullptr);
    EXPECT_EQ(typeid(*reversed), typeid(VeCallFuncND));
    EXPECT_EQ(recorder->retainCount(), held + 1);
    VeNode* other = VeNode::create();
    // A single update of 0 is enough to run the instant call.
    run(reversed, other, {0});
    EXPECT_EQ(recorder->calls, 4);
    EXPECT_EQ(recorder->lastNode, other);
    // Both node variants answer the type information of the case-folded name "N2ve10VeCallFuncE".
    unsigned int h = 0;
    // Hashes the upper-cased name: start at 0, then for each byte multiply by 16777619 and xor the
    // byte in, with unsigned wraparound.
    for (const char* p = "N2VE10VECALLFUNCE"; *p; ++p) h = (h * 16777619u) ^ static_cast<unsigned char>(*p);
    EXPECT_EQ(call->getClassTypeInfo(), static_cast<long>(h));
    // The repeat-forever never ends on its own, so it is removed here.
    manager->removeAllActionsFromTarget(node);
}

// Copies keep class, duration and tag, start unstarted, and own their inner actions: a copy
// running beside its original on another node follows the same path.
TEST_F(ActionTimingTest, CopiesAndReversesKeepClassAndDuration)
{
    struct Case {
        const char* name;
        std::function<VeFiniteTimeAction*()> make;
        bool hasReverse;
    };
    const Case cases[] = {
        {"move-by", [] { return moveBy(2, 4, 8); }, true},
        {"move-to", [] { return VeMoveTo::create(2, VePoint(4, 8)); }, true},
        {"jump-by", [] { return VeJumpBy::create(2, VePoint(4, 0), 3, 2); }, true},
        {"scale-to", [] { return VeScaleTo::create(2, 3); }, false},
        {"rotate-to", [] { return VeRotateTo::create(2, 90); }, false},
        {"fade-to", [] { return VeFadeTo::create(2, 10); }, false},
        {"blink", [] { return VeBlink::create(2, 4); }, true},
        {"sequence", [] { return VeSequence::create(moveBy(1, 4, 0), moveBy(1, 0, 4), nullptr); }, true},
        {"spawn", [] { return VeSpawn::create(moveBy(2, 4, 0), VeRotateBy::create(1, 30), nullptr); }, true},
        {"sequence around an action without reverse", [] {
             return VeSequence::create(moveBy(1, 4, 0), VeScaleTo::create(1, 2), nullptr);
         },
         false},
        {"delay", [] { return VeDelayTime::create(2); }, true},
        {"remove-self", [] { return VeRemoveSelf::create(false); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VeFiniteTimeAction* original = c.make();
        original->setTag(42);
        // copy() returns an owned object; autorelease hands it to the pool like a created action.
        auto* copy = static_cast<VeFiniteTimeAction*>(original->copy());
        copy->autorelease();
        EXPECT_EQ(typeid(*copy), typeid(*original));
        EXPECT_EQ(copy->getDuration(), original->getDuration());
        EXPECT_EQ(copy->getTag(), 42);
        // The copy is unstarted, so it has no target yet.
        EXPECT_EQ(copy->getTarget(), nullptr);
        EXPECT_EQ(original->reverse() != nullptr, c.hasReverse);

        VeNode* a = VeNode::create();
        VeNode* b = VeNode::create();
        manager->addAction(original, a, false);
        manager->addAction(copy, b, false);
        for (float dt : {0.0f, 0.7f, 0.7f}) {
            manager->update(dt);
            // Every frame the copy on b must match the original on a in position, rotation and
            // scale.
            EXPECT_TRUE(at(a->getPosition(), b->getPositionX(), b->getPositionY()));
            EXPECT_EQ(a->getRotationX(), b->getRotationX());
            EXPECT_EQ(a->getScaleX(), b->getScaleX());
        }
        manager->removeAllActionsFromTarget(a);
        manager->removeAllActionsFromTarget(b);
    }
    // A missing first action gives nullptr rather than an empty composite.
    EXPECT_EQ(VeSequence::create(nullptr), nullptr);
    EXPECT_EQ(VeSpawn::createWithArray(nullptr), nullptr);
    EXPECT_EQ(VeRepeatForever::create(nullptr), nullptr);
}

TEST_F(ActionTimingTest, PointArrayClampsItsIndexAndCopiesDeeply)
{
    VePointArray* points = VePointArray::create();
    points->addControlPoint(VePoint(1, 2));
    points->addControlPoint(VePoint(3, 4));
    EXPECT_TRUE(at(points->getControlPointAtIndex(1), 3, 4));
    // An index past the end reads the last point.
    EXPECT_TRUE(at(points->getControlPointAtIndex(99), 3, 4));
    auto* copy = static_cast<VePointArray*>(points->copy());
    points->addControlPoint(VePoint(5, 6));
    // The copy kept its own two points when the original grew.
    EXPECT_EQ(copy->count(), 2u);
    // copy() handed back an owned reference.
    copy->release();
}

TEST_F(ActionTimingTest, DirectorEndPurgesTheAnimationCache)
{
    auto* animation = new VeAnimation();
    animation->initWithSpriteFrames(nullptr, 0.1f);
    VeAnimationCache::instance()->addAnimation(animation, "kept");
    // One reference from new and one from the cache.
    EXPECT_EQ(animation->retainCount(), 2u);
    director->end();
    // The extra tick after end completes the shutdown, which purges the cache and drops its
    // reference.
    director->mainLoop();
    EXPECT_EQ(animation->retainCount(), 1u);
    animation->release();
    // A fresh director for the fixture to end.
    director = VeDirector::sharedDirector();
    director->setTimeSource([this] { return clockNow; });
    // The name went with the purge.
    EXPECT_EQ(VeAnimationCache::instance()->getAnimationByName("kept"), nullptr);
}
