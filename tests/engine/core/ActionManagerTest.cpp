/*
 * Checks how VeActionManager steps actions each frame and how it copes when a step changes the
 * list being iterated. The changes covered are an action removing itself, an earlier sibling or
 * all of its target's actions, or adding a new one. Probe actions append their name to the shared
 * g_steps on each step and name plus " stop" on stop. Each test compares that log with an exact
 * expected sequence. SetUp clears the log and builds a fresh manager and two nodes; TearDown
 * releases the manager. The last test goes through a node and the director's manager instead.
 */
#include "engine/actions/VeAction.h"
#include "engine/actions/VeActionManager.h"
#include "engine/core/VeNode.h"
#include "tests/engine/EngineTestFixture.h"

#include <functional>
#include <string>
#include <vector>

using namespace ve;
using ve::test::EngineTest;

namespace {

// Shared log written by every Probe; tests compare it whole, so SetUp must clear it before each
// test.
std::vector<std::string> g_steps;

// An action that logs its steps, finishes after a given count and can run a hook mid-step.
class Probe : public VeAction {
public:
    // lifetime counts the steps until isDone; the default of 1000 keeps a probe running through
    // every test's few updates.
    static Probe* make(const std::string& name, int lifetime = 1000)
    {
        auto* p = new Probe();
        p->m_name = name;
        p->m_left = lifetime;
        p->autorelease();
        return p;
    }
    // The hook runs after the log entry and the countdown, so the log already shows the step that
    // triggered it.
    void step(float) override
    {
        g_steps.push_back(m_name);
        --m_left;
        if (onStep) onStep();
    }
    // Done once the countdown reaches zero; with lifetime 2, that is after the second step.
    bool isDone() override { return m_left <= 0; }
    void stop() override
    {
        g_steps.push_back(m_name + " stop");
        VeAction::stop();
    }
    std::function<void()> onStep;
    std::string m_name;
    int m_left = 0;
};

class ActionManagerTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        g_steps.clear();
        manager = new VeActionManager();
        a = VeNode::create();
        b = VeNode::create();
    }
    void TearDown() override
    {
        manager->release();
        EngineTest::TearDown();
    }
    VeActionManager* manager = nullptr;
    VeNode* a = nullptr;
    VeNode* b = nullptr;
};

} // namespace

TEST_F(ActionManagerTest, FinishedActionIsStoppedThenReleased)
{
    Probe* p = Probe::make("p", 2);
    manager->addAction(p, a, false);
    EXPECT_EQ(p->getTarget(), a);
    manager->update(0.1f);
    manager->update(0.1f);
    // The third update adds nothing to the log: after its second step the probe is no longer run.
    manager->update(0.1f);
    EXPECT_EQ(g_steps, (std::vector<std::string>{"p", "p", "p stop"}));
    EXPECT_EQ(p->getTarget(), nullptr);
    EXPECT_EQ(manager->numberOfRunningActionsInTarget(a), 0u);
}

TEST_F(ActionManagerTest, RemovingItselfMidStepKeepsSiblings)
{
    Probe* self = Probe::make("self");
    Probe* next = Probe::make("next");
    // self removes itself inside its own step; next must still step in that frame and in the next
    // one.
    self->onStep = [&] { manager->removeAction(self); };
    manager->addAction(self, a, false);
    manager->addAction(next, a, false);
    manager->update(0.1f);
    manager->update(0.1f);
    EXPECT_EQ(g_steps, (std::vector<std::string>{"self", "next", "next"}));
}

TEST_F(ActionManagerTest, RemovingAllOfItsTargetStopsTheLoop)
{
    Probe* wiper = Probe::make("wiper");
    wiper->onStep = [&] { manager->removeAllActionsFromTarget(a); };
    manager->addAction(wiper, a, false);
    // never is queued behind wiper on the same target and is dropped before its turn comes.
    manager->addAction(Probe::make("never"), a, false);
    manager->update(0.1f);
    EXPECT_EQ(g_steps, (std::vector<std::string>{"wiper"}));
    EXPECT_EQ(manager->numberOfRunningActionsInTarget(a), 0u);
    EXPECT_EQ(a->retainCount(), 1u); // entry deleted after the loop
}

TEST_F(ActionManagerTest, ActionAddedMidStepRunsInTheSameFrame)
{
    Probe* spawner = Probe::make("spawner");
    // The hook clears itself so only one child is spawned; the child, appended to the same target,
    // runs before update returns.
    spawner->onStep = [&] {
        manager->addAction(Probe::make("child"), a, false);
        spawner->onStep = nullptr;
    };
    manager->addAction(spawner, a, false);
    manager->update(0.1f);
    EXPECT_EQ(g_steps, (std::vector<std::string>{"spawner", "child"}));
}

TEST_F(ActionManagerTest, RemovingAnEarlierActionDoesNotSkipTheNext)
{
    Probe* first = Probe::make("first");
    Probe* second = Probe::make("second");
    Probe* third = Probe::make("third");
    // Removing first, which has already stepped, must not shift third into second's slot and get
    // it skipped.
    second->onStep = [&] {
        manager->removeAction(first);
        second->onStep = nullptr;
    };
    manager->addAction(first, a, false);
    manager->addAction(second, a, false);
    manager->addAction(third, a, false);
    manager->update(0.1f);
    EXPECT_EQ(g_steps, (std::vector<std::string>{"first", "second", "third"}));
}

// a's entry is created paused by a1 and b's comes second, so after resume the order is a's
// actions, then b's.
TEST_F(ActionManagerTest, PausedEntryStaysPausedAndTargetsRunInFirstAddedOrder)
{
    manager->addAction(Probe::make("a1"), a, true);
    manager->addAction(Probe::make("a2"), a, false); // existing entry: stays paused
    manager->addAction(Probe::make("b1"), b, false);
    manager->update(0.1f);
    EXPECT_EQ(g_steps, (std::vector<std::string>{"b1"}));
    manager->resumeTarget(a);
    g_steps.clear();
    manager->update(0.1f);
    EXPECT_EQ(g_steps, (std::vector<std::string>{"a1", "a2", "b1"}));

    manager->removeAllActionsFromTarget(a);
    manager->addAction(Probe::make("a3"), a, false); // refilled: moves to the end
    g_steps.clear();
    manager->update(0.1f);
    EXPECT_EQ(g_steps, (std::vector<std::string>{"b1", "a3"}));
}

TEST_F(ActionManagerTest, NodeRunsActionsPausedUntilItEnters)
{
    Probe* p = Probe::make("node");
    a->runAction(p);
    // runAction on a node that has not entered leaves the action paused, so this update logs
    // nothing.
    director->getActionManager()->update(0.1f);
    EXPECT_TRUE(g_steps.empty());
    a->onEnter();
    director->getActionManager()->update(0.1f);
    EXPECT_EQ(g_steps, (std::vector<std::string>{"node"}));
    // After onExit and cleanup nothing more is logged: no further step and no stop entry.
    a->onExit();
    a->cleanup();
    EXPECT_EQ(g_steps.back(), "node");
}
