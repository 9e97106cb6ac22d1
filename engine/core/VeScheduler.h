/*
 * Declares the time-driven callbacks of the engine. VeTimer binds one target and selector to an
 * interval, a repeat count and a start delay. VeScheduler keeps such timers grouped by target in
 * one hash, and per-frame update registrations in three priority lists plus a second hash. Every
 * scheduling, unscheduling and pausing entry point is keyed by the target object. VeScheduler is a
 * friend of VeTimer so it can reach the timer's private state, including its back pointer to the
 * scheduler.
 */
#pragma once
// The scheduler runs everything that advances with time: per-frame updates ordered by priority
// (below zero, zero, above zero) and per-target interval timers. Removals requested from inside a
// callback of the same pass are deferred or salvaged so the pass neither skips nor repeats work.

#include "engine/core/VeDataArray.h"
#include "engine/core/VeObject.h"

#include <climits>

namespace ve {

class VeScheduler;

// Sits one below UINT_MAX, so the largest unsigned value stays distinct from it as a repeat count.
constexpr unsigned int kVeRepeatForever = UINT_MAX - 1;
constexpr int kVePrioritySystem = INT_MIN;
constexpr int kVePriorityNonSystemMin = kVePrioritySystem + 1;

class VeTimer : public VeObject {
public:
    VeTimer() = default;

    static VeTimer* timerWithTarget(VeObject* pTarget, SEL_SCHEDULE pfnSelector, float fSeconds);
    bool initWithTarget(VeObject* pTarget, SEL_SCHEDULE pfnSelector, float fSeconds, unsigned int nRepeat,
                        float fDelay);

    float getInterval() const { return m_fInterval; }
    void setInterval(float fInterval) { m_fInterval = fInterval; }
    SEL_SCHEDULE getSelector() const { return m_pfnSelector; }
    VeObject* getTarget() const { return m_pTarget; }

    // One step of the timer's clock; fires the callback when due.
    void update(float dt) override;

private:
    void fire();

    VeObject* m_pTarget = nullptr;
    float m_fElapsed = -1;
    bool m_bRunForever = false;
    bool m_bUseDelay = false;
    unsigned int m_uTimesExecuted = 0;
    unsigned int m_uRepeat = 0;
    float m_fDelay = 0.0f;
    float m_fInterval = 0.0f;
    SEL_SCHEDULE m_pfnSelector = nullptr;
    int m_nScriptHandler = 0;
    VeScheduler* m_pScheduler = nullptr;

    friend class VeScheduler;
};

struct VeUpdateListEntry;
struct VeUpdateHashEntry;
struct VeTimerHashEntry;

class VeScheduler : public VeObject {
public:
    VeScheduler() = default;
    ~VeScheduler() override;

    float getTimeScale() const { return m_fTimeScale; }
    void setTimeScale(float fTimeScale) { m_fTimeScale = fTimeScale; }

    void update(float dt) override;

    void scheduleSelector(SEL_SCHEDULE pfnSelector, VeObject* pTarget, float fInterval, unsigned int repeat,
                          float delay, bool bPaused);
    void scheduleSelector(SEL_SCHEDULE pfnSelector, VeObject* pTarget, float fInterval, bool bPaused);
    // Only forwards to the four-argument overload, so whatever separates it from the six-argument
    // form lies in that overload.
    void scheduleSelectorRepeatForever(SEL_SCHEDULE pfnSelector, VeObject* pTarget, float fInterval, bool bPaused)
    {
        scheduleSelector(pfnSelector, pTarget, fInterval, bPaused);
    }
    void scheduleUpdateForTarget(VeObject* pTarget, int nPriority, bool bPaused);

    void unscheduleSelector(SEL_SCHEDULE pfnSelector, VeObject* pTarget);
    void unscheduleUpdateForTarget(const VeObject* pTarget);
    void unscheduleAllForTarget(VeObject* pTarget);
    void unscheduleAll();
    void unscheduleAllWithMinPriority(int nMinPriority);

    void pauseTarget(VeObject* pTarget);
    void resumeTarget(VeObject* pTarget);
    bool isTargetPaused(VeObject* pTarget);

private:
    void setTargetPaused(VeObject* pTarget, bool bPaused);
    void removeHashElement(VeTimerHashEntry* pElement);
    void removeUpdateFromHash(VeUpdateListEntry* entry);
    void addUpdateRegistration(VeUpdateListEntry** ppList, VeUpdateListEntry* pEntry, VeObject* pTarget);
    void priorityIn(VeUpdateListEntry** ppList, VeObject* pTarget, int nPriority, bool bPaused);
    void appendIn(VeUpdateListEntry** ppList, VeObject* pTarget, bool bPaused);

    float m_fTimeScale = 1.0f;
    // The three lists split update registrations by the sign of their priority, one list for each
    // of the three ranges.
    VeUpdateListEntry* m_pUpdatesNegList = nullptr;
    VeUpdateListEntry* m_pUpdates0List = nullptr;
    VeUpdateListEntry* m_pUpdatesPosList = nullptr;
    VeUpdateHashEntry* m_pHashForUpdates = nullptr;
    VeTimerHashEntry* m_pHashForTimers = nullptr;
    // Together with the salvaged flag below, this records the timer entry being worked on during a
    // pass, so that removal requests made from its own callbacks can be recognised.
    VeTimerHashEntry* m_pCurrentTarget = nullptr;
    bool m_bCurrentTargetSalvaged = false;
    bool m_bUpdateHashLocked = false;
};

} // namespace ve
