/*
 * Tests VeScheduler's per-frame updates and timers. Probe writes its name to the global log on
 * update and on each timer callback, and can run a hook that changes the scheduler in the middle
 * of a pass. Each test gets a fresh scheduler, and probes are kept in a list so they can be
 * released after it. Retain counts of 2 while registered and 1 afterwards show the scheduler holds
 * one reference to each target for as long as anything of it is scheduled.
 */
#include "engine/core/VeAutoreleasePool.h"
#include "engine/core/VeScheduler.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

using namespace ve;

namespace {

// One log is shared by all probes so the order across targets can be compared; SetUp clears it.
std::vector<std::string> g_log;

// A target whose per-frame update and timers write to the shared log and can run a hook.
class Probe : public VeObject {
public:
    explicit Probe(std::string name) : m_name(std::move(name)) {}
    // The last dt is kept so the time scale can be checked; the hook runs after logging, so a call
    // that unschedules others is itself still logged.
    void update(float dt) override
    {
        g_log.push_back(m_name);
        lastDt = dt;
        if (onUpdate) onUpdate();
    }
    // Each firing's dt argument is stored; for a timer this is the time gathered since it last
    // fired, for example 1.2 with interval 1 and 0.4 s frames.
    void tickA(float dt)
    {
        g_log.push_back(m_name + ".a");
        firedA.push_back(dt);
        if (onTickA) onTickA();
    }
    void tickB(float dt) { g_log.push_back(m_name + ".b"); }

    std::string m_name;
    float lastDt = 0;
    std::vector<float> firedA;
    std::function<void()> onUpdate;
    std::function<void()> onTickA;
};

class SchedulerTest : public ::testing::Test {
protected:
    void SetUp() override { g_log.clear(); }
    // The scheduler is released first, dropping its references to targets, then each probe's own
    // reference from new is dropped.
    void TearDown() override
    {
        scheduler->release();
        for (Probe* p : probes) p->release();
        VePoolManager::purgePoolManager();
    }
    Probe* probe(const std::string& name)
    {
        // The probe starts with one reference from new, which TearDown releases.
        probes.push_back(new Probe(name));
        return probes.back();
    }
    // The member initializer gives each test its own scheduler.
    VeScheduler* scheduler = new VeScheduler();
    std::vector<Probe*> probes;
};

} // namespace

TEST_F(SchedulerTest, PriorityBandsRunInOrder)
{
    struct Reg {
        const char* name;
        int priority;
    };
    // Expected order runs from INT_MIN through negative, zero and positive priorities; equal
    // priorities keep registration order, so m5a comes before m5b and z1 before z2.
    const Reg regs[] = {{"m5a", -5}, {"z1", 0}, {"p3", 3}, {"m5b", -5}, {"min", INT_MIN}, {"z2", 0}};
    for (const Reg& r : regs) scheduler->scheduleUpdateForTarget(probe(r.name), r.priority, false);
    scheduler->update(0.016f);
    EXPECT_EQ(g_log, (std::vector<std::string>{"min", "m5a", "m5b", "z1", "z2", "p3"}));
}

TEST_F(SchedulerTest, TimerCadence)
{
    struct Case {
        const char* name;
        float interval;
        unsigned int repeat;
        float delay;
        float dt;
        int frames;
        // Each entry is the dt argument of one firing in order.
        std::vector<float> fired; // arguments of each firing
    };
    // Traces: the first update only starts the clock; with interval 1 and 0.4 s frames the timer
    // gathers 0.4, 0.8, 1.2, fires with 1.2 and starts again from zero; delay 2 with 0.5 s frames
    // fires with 2.0 after four frames, then repeat 2 adds two firings of 1.0; delay 0.3 with 0.2
    // s frames fires once with 0.4.
    const Case cases[] = {
        // The first step only starts the clock.
        {"interval 0 fires every pass from the second", 0.0f, kVeRepeatForever, 0.0f, 0.1f, 4, {0.1f, 0.1f, 0.1f}},
        {"interval 1 at 0.4 s fires with 1.2", 1.0f, kVeRepeatForever, 0.0f, 0.4f, 7, {1.2f, 1.2f}},
        // Delay 2 with 0.5 s frames: fires at 2.0 gathered, then twice a second later, then stops.
        {"delay 2 interval 1 repeat 2 fires three times", 1.0f, 2, 2.0f, 0.5f, 20, {2.0f, 1.0f, 1.0f}},
        {"repeat 0 with delay fires once", 1.0f, 0, 0.3f, 0.2f, 10, {0.4f}},
    };
    for (const Case& c : cases) {
        Probe* p = probe(c.name);
        scheduler->scheduleSelector(schedule_selector(Probe::tickA), p, c.interval, c.repeat, c.delay, false);
        for (int i = 0; i < c.frames; ++i) scheduler->update(c.dt);
        ASSERT_EQ(p->firedA.size(), c.fired.size()) << c.name;
        for (size_t i = 0; i < c.fired.size(); ++i) EXPECT_NEAR(p->firedA[i], c.fired[i], 1e-5) << c.name;
        // All cases share one scheduler, so each probe's timer is removed before the next case.
        scheduler->unscheduleAllForTarget(p);
    }
}

TEST_F(SchedulerTest, FinishedTimerReleasesItsTarget)
{
    Probe* p = probe("p");
    // Interval 0, repeat 0 and delay 0 give exactly one firing, on the second update after the
    // clock starts.
    scheduler->scheduleSelector(schedule_selector(Probe::tickA), p, 0.0f, 0, 0.0f, false);
    // One reference comes from new and one from the scheduler's registration.
    EXPECT_EQ(p->retainCount(), 2u);
    for (int i = 0; i < 3; ++i) scheduler->update(0.1f);
    EXPECT_EQ(p->firedA.size(), 1u);
    EXPECT_EQ(p->retainCount(), 1u);
}

TEST_F(SchedulerTest, SchedulingSameCallbackTwiceOnlyChangesInterval)
{
    Probe* p = probe("p");
    // Scheduling the same callback again only replaces the interval: update(0) starts the clock,
    // and 0.6 reaches the new 0.5 and fires, where 5 would not have.
    scheduler->scheduleSelector(schedule_selector(Probe::tickA), p, 5.0f, false);
    scheduler->update(0.0f);
    scheduler->scheduleSelector(schedule_selector(Probe::tickA), p, 0.5f, false);
    scheduler->update(0.6f);
    EXPECT_EQ(p->firedA.size(), 1u);
    EXPECT_EQ(p->retainCount(), 2u);
}

TEST_F(SchedulerTest, UnschedulingOwnTimerDuringTickKeepsSiblingsRunning)
{
    Probe* p = probe("p");
    // tickA removes itself on its first firing, so pass 2 logs a and b, and pass 3 logs only b.
    p->onTickA = [&] { scheduler->unscheduleSelector(schedule_selector(Probe::tickA), p); };
    scheduler->scheduleSelector(schedule_selector(Probe::tickA), p, 0.0f, false);
    scheduler->scheduleSelector(schedule_selector(Probe::tickB), p, 0.0f, false);
    scheduler->update(0.1f); // starts both clocks
    scheduler->update(0.1f);
    scheduler->update(0.1f);
    EXPECT_EQ(g_log, (std::vector<std::string>{"p.a", "p.b", "p.b"}));
}

TEST_F(SchedulerTest, UnscheduleAllOfCurrentTargetDuringTick)
{
    Probe* p = probe("p");
    // Removing all of the target's timers inside tickA also stops tickB in that same pass, so b
    // never logs.
    p->onTickA = [&] { scheduler->unscheduleAllForTarget(p); };
    scheduler->scheduleSelector(schedule_selector(Probe::tickA), p, 0.0f, false);
    scheduler->scheduleSelector(schedule_selector(Probe::tickB), p, 0.0f, false);
    scheduler->update(0.1f);
    scheduler->update(0.1f);
    scheduler->update(0.1f);
    EXPECT_EQ(g_log, (std::vector<std::string>{"p.a"}));
    EXPECT_EQ(p->retainCount(), 1u); // registration gone after the pass
}

TEST_F(SchedulerTest, UpdateUnscheduledDuringPassDoesNotRunAndIsRemovedAfter)
{
    Probe* first = probe("first");
    Probe* second = probe("second");
    // first runs before second and unschedules it within the same pass, so second is skipped; its
    // reference is dropped once the pass ends.
    first->onUpdate = [&] { scheduler->unscheduleUpdateForTarget(second); };
    scheduler->scheduleUpdateForTarget(first, 0, false);
    scheduler->scheduleUpdateForTarget(second, 0, false);
    scheduler->update(0.1f);
    EXPECT_EQ(g_log, (std::vector<std::string>{"first"}));
    EXPECT_EQ(second->retainCount(), 1u);
}

TEST_F(SchedulerTest, ReRegisteringDuringPassKeepsFirstPriority)
{
    Probe* a = probe("a");
    Probe* b = probe("b");
    Probe* c = probe("c");
    scheduler->scheduleUpdateForTarget(a, -1, false);
    scheduler->scheduleUpdateForTarget(b, 5, false);
    scheduler->scheduleUpdateForTarget(c, 1, false);
    // a, at priority -1, removes b during the pass and adds it back at -10; b still runs last in
    // both passes, so the priority 5 stays. The hook clears itself so this only happens in the
    // first pass.
    a->onUpdate = [&] {
        scheduler->unscheduleUpdateForTarget(b);
        scheduler->scheduleUpdateForTarget(b, -10, false);
        a->onUpdate = nullptr;
    };
    scheduler->update(0.1f);
    scheduler->update(0.1f);
    EXPECT_EQ(g_log, (std::vector<std::string>{"a", "c", "b", "a", "c", "b"}));
}

TEST_F(SchedulerTest, TimeScaleAppliesToUpdatesAndTimers)
{
    Probe* p = probe("p");
    // With scale 0.5, each 0.02 step becomes 0.01 for both the update and the timer; the timer
    // fires in the second pass with 0.01.
    scheduler->setTimeScale(0.5f);
    scheduler->scheduleUpdateForTarget(p, 0, false);
    scheduler->scheduleSelector(schedule_selector(Probe::tickA), p, 0.0f, false);
    scheduler->update(0.02f);
    scheduler->update(0.02f);
    EXPECT_FLOAT_EQ(p->lastDt, 0.01f);
    ASSERT_EQ(p->firedA.size(), 1u);
    EXPECT_FLOAT_EQ(p->firedA[0], 0.01f);
}

TEST_F(SchedulerTest, PauseStopsBothAndResumeKeepsGatheredTime)
{
    Probe* p = probe("p");
    scheduler->scheduleUpdateForTarget(p, 0, false);
    scheduler->scheduleSelector(schedule_selector(Probe::tickA), p, 1.0f, false);
    // The timer gathers 0 and then 0.6; the 5.0 step while paused adds nothing, and 0.5 after
    // resume reaches 1.1 and fires.
    scheduler->update(0.0f); // starts the timer's clock
    scheduler->update(0.6f);
    scheduler->pauseTarget(p);
    EXPECT_TRUE(scheduler->isTargetPaused(p));
    g_log.clear();
    scheduler->update(5.0f);
    EXPECT_TRUE(g_log.empty());
    scheduler->resumeTarget(p);
    scheduler->update(0.5f);
    ASSERT_EQ(p->firedA.size(), 1u);
    EXPECT_NEAR(p->firedA[0], 1.1f, 1e-5);
}

TEST_F(SchedulerTest, NewTargetScheduledDuringPassStartsItsClockInThatPass)
{
    Probe* p = probe("p");
    Probe* late = probe("late");
    // During pass 2 this schedules late's timer; late is stepped in that same pass only to start
    // its clock, so it first fires in pass 3.
    p->onTickA = [&] {
        scheduler->scheduleSelector(schedule_selector(Probe::tickB), late, 0.0f, false);
        p->onTickA = nullptr;
    };
    scheduler->scheduleSelector(schedule_selector(Probe::tickA), p, 0.0f, false);
    scheduler->update(0.1f);
    scheduler->update(0.1f); // p.a fires; late registered and stepped once (clock start)
    scheduler->update(0.1f);
    EXPECT_EQ(g_log, (std::vector<std::string>{"p.a", "p.a", "late.b"}));
}

TEST_F(SchedulerTest, UnscheduleAllWithMinPriorityKeepsLowerUpdates)
{
    Probe* sys = probe("sys");
    Probe* neg = probe("neg");
    Probe* pos = probe("pos");
    scheduler->scheduleUpdateForTarget(sys, INT_MIN, false);
    scheduler->scheduleUpdateForTarget(neg, -3, false);
    scheduler->scheduleUpdateForTarget(pos, 2, false);
    scheduler->scheduleSelector(schedule_selector(Probe::tickA), pos, 0.0f, false);
    // Updates at -3 and 2 and every timer are removed, while the INT_MIN update stays and runs in
    // both passes.
    scheduler->unscheduleAllWithMinPriority(-3);
    scheduler->update(0.1f);
    scheduler->update(0.1f);
    EXPECT_EQ(g_log, (std::vector<std::string>{"sys", "sys"})); // timers all gone, INT_MIN stays
    // unscheduleAll removes even the INT_MIN update, as the retain count of 1 shows.
    scheduler->unscheduleAll();
    EXPECT_EQ(sys->retainCount(), 1u);
}
