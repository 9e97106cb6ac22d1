/*
 * Runs per-frame work in two forms: update callbacks and interval timers. Update callbacks sit in
 * three doubly linked lists split by the sign of their priority, with a hash keyed on the target
 * for lookup. Timers are grouped per target in a second hash. Scheduling retains the target, and
 * removing its last registration releases it. update() walks the negative, zero and positive
 * lists, then every timer; a lock flag and the salvaged flags let callbacks unschedule themselves
 * or others mid-walk, and removals held back by the lock are finished at the end of the pass.
 */
#include "engine/core/VeScheduler.h"

#include "engine/core/VeScriptSupport.h"
#include "platform/base/VeAssert.h"

#include <uthash.h>
#include <utlist.h>

#include <initializer_list>

namespace ve {

// One update registration in a priority list; markedForDeletion defers its removal while update()
// is walking the lists.
struct VeUpdateListEntry {
    VeUpdateListEntry* prev;
    VeUpdateListEntry* next;
    VeObject* target;
    int priority;
    bool paused;
    bool markedForDeletion;
};

// Maps a target to its list entry and to the head of the list holding it, so removal can unlink
// the entry without searching.
struct VeUpdateHashEntry {
    VeUpdateListEntry** list;
    VeUpdateListEntry* entry;
    VeObject* target;
    UT_hash_handle hh;
};

// A target's timers. timerIndex and currentTimer track the timer update() is running, and
// currentTimerSalvaged records the extra reference that keeps that timer alive after it is removed
// from the array.
struct VeTimerHashEntry {
    ObjectArray* timers;
    VeObject* target;
    unsigned int timerIndex;
    VeTimer* currentTimer;
    bool currentTimerSalvaged;
    bool paused;
    UT_hash_handle hh;
};

// ---------------------------------------------------------------------------------------------
// VeTimer

VeTimer* VeTimer::timerWithTarget(VeObject* pTarget, SEL_SCHEDULE pfnSelector, float fSeconds)
{
    auto* pTimer = new VeTimer();
    pTimer->initWithTarget(pTarget, pfnSelector, fSeconds, kVeRepeatForever, 0.0f);
    // Returned autoreleased: the caller must retain the timer to keep it past the pool's next
    // drain.
    pTimer->autorelease();
    return pTimer;
}

bool VeTimer::initWithTarget(VeObject* pTarget, SEL_SCHEDULE pfnSelector, float fSeconds, unsigned int nRepeat,
                             float fDelay)
{
    m_pTarget = pTarget;
    m_pfnSelector = pfnSelector;
    // -1 marks a timer that has not ticked yet; its first update only starts the clock.
    m_fElapsed = -1;
    m_fInterval = fSeconds;
    m_fDelay = fDelay;
    m_bUseDelay = fDelay > 0.0f;
    m_uRepeat = nRepeat;
    m_bRunForever = nRepeat == kVeRepeatForever;
    m_uTimesExecuted = 0;
    return true;
}

void VeTimer::fire()
{
    if (m_pTarget && m_pfnSelector) (m_pTarget->*m_pfnSelector)(m_fElapsed);
    if (m_nScriptHandler) {
        if (VeScriptEngine* pEngine = VeScriptEngineManager::sharedManager()->getScriptEngine())
            pEngine->scheduleEvent(m_nScriptHandler, m_fElapsed, nullptr);
    }
}

void VeTimer::update(float dt)
{
    // The first tick after scheduling discards its dt: with a 1 s interval and 0.5 s frames, the
    // timer fires on the third update, not the second.
    if (m_fElapsed == -1) {
        m_fElapsed = 0;
        m_uTimesExecuted = 0;
        return;
    }
    m_fElapsed += dt;

    if (m_bRunForever && !m_bUseDelay) {
        if (m_fElapsed >= m_fInterval) {
            fire();
            // Reset to 0 rather than reduced by the interval, so time past the interval is not
            // carried into the next one.
            m_fElapsed = 0;
        }
        return;
    }

    if (m_bUseDelay) {
        if (m_fElapsed >= m_fDelay) {
            fire();
            // Time past the delay carries into the first interval: with delay 2 and elapsed 2.3,
            // 0.3 remains.
            m_fElapsed = m_fElapsed - m_fDelay;
            ++m_uTimesExecuted;
            m_bUseDelay = false;
        }
    } else if (m_fElapsed >= m_fInterval) {
        fire();
        m_fElapsed = 0;
        ++m_uTimesExecuted;
    }

    // The count passes the repeat value only one fire later, so a timer with repeat n fires n + 1
    // times; with repeat 0 it fires once and then asks the scheduler to remove it.
    if (!m_bRunForever && m_uTimesExecuted > m_uRepeat && m_pScheduler)
        m_pScheduler->unscheduleSelector(m_pfnSelector, m_pTarget);
}

// ---------------------------------------------------------------------------------------------
// VeScheduler

VeScheduler::~VeScheduler()
{
    unscheduleAllWithMinPriority(kVePrioritySystem);
}

void VeScheduler::removeHashElement(VeTimerHashEntry* pElement)
{
    VeObject* pTarget = pElement->target;
    // The timer array goes first and the hash node next; the target is released only after both
    // are gone.
    arrayFree(pElement->timers);
    HASH_DEL(m_pHashForTimers, pElement);
    delete pElement;
    // Released last: a target dying of this may call back into the scheduler.
    pTarget->release();
}

void VeScheduler::scheduleSelector(SEL_SCHEDULE pfnSelector, VeObject* pTarget, float fInterval, bool bPaused)
{
    scheduleSelector(pfnSelector, pTarget, fInterval, kVeRepeatForever, 0.0f, bPaused);
}

void VeScheduler::scheduleSelector(SEL_SCHEDULE pfnSelector, VeObject* pTarget, float fInterval,
                                   unsigned int repeat, float delay, bool bPaused)
{
    VE_ASSERT(pfnSelector != nullptr, "Argument selector must be non-nullptr");
    VE_ASSERT(pTarget != nullptr, "Argument target must be non-nullptr");

    VeTimerHashEntry* pElement = nullptr;
    // One hash entry per target. The first timer for a target retains it, and the entry takes the
    // paused state given then; later calls do not change it.
    HASH_FIND_PTR(m_pHashForTimers, &pTarget, pElement);
    if (!pElement) {
        pElement = new VeTimerHashEntry();
        pElement->target = pTarget;
        pTarget->retain();
        HASH_ADD_PTR(m_pHashForTimers, target, pElement);
        pElement->paused = bPaused;
    }

    if (!pElement->timers) {
        pElement->timers = arrayNew(10);
    } else {
        for (unsigned int i = 0; i < pElement->timers->num; ++i) {
            auto* timer = static_cast<VeTimer*>(pElement->timers->arr[i]);
            // A selector already scheduled for this target keeps its timer: only the interval
            // changes, and the repeat, delay and paused arguments are ignored.
            if (pfnSelector == timer->getSelector()) {
                timer->setInterval(fInterval);
                return;
            }
        }
        arrayEnsureExtraCapacity(pElement->timers, 1);
    }

    auto* pTimer = new VeTimer();
    pTimer->initWithTarget(pTarget, pfnSelector, fInterval, repeat, delay);
    // Lets a timer with a finite repeat count unschedule itself once its repeats run out.
    pTimer->m_pScheduler = this;
    arrayAppendObject(pElement->timers, pTimer);
    // Drops the creation reference; from here the timer lives through the array.
    pTimer->release();
}

void VeScheduler::unscheduleSelector(SEL_SCHEDULE pfnSelector, VeObject* pTarget)
{
    if (!pTarget || !pfnSelector) return;

    VeTimerHashEntry* pElement = nullptr;
    HASH_FIND_PTR(m_pHashForTimers, &pTarget, pElement);
    if (!pElement) return;

    for (unsigned int i = 0; i < pElement->timers->num; ++i) {
        auto* pTimer = static_cast<VeTimer*>(pElement->timers->arr[i]);
        if (pfnSelector != pTimer->getSelector()) continue;

        // If update() is running this very timer, retain it before removing it so it is not freed
        // while its callback is still on the stack; update() releases it afterwards.
        if (pTimer == pElement->currentTimer && !pElement->currentTimerSalvaged) {
            pElement->currentTimer->retain();
            pElement->currentTimerSalvaged = true;
        }
        arrayRemoveObjectAtIndex(pElement->timers, i, true);

        // Keep the running loop over the timers from skipping one (the index may wrap; the
        // loop's increment brings it back).
        if (pElement->timerIndex >= i) --pElement->timerIndex;

        // While update() is visiting this target its hash entry cannot be freed under it, so the
        // flag makes update() remove it after moving on.
        if (pElement->timers->num == 0) {
            if (m_pCurrentTarget == pElement)
                m_bCurrentTargetSalvaged = true;
            else
                removeHashElement(pElement);
        }
        return;
    }
}

void VeScheduler::addUpdateRegistration(VeUpdateListEntry** ppList, VeUpdateListEntry* pEntry, VeObject* pTarget)
{
    // Each registration holds one reference to its target, dropped in removeUpdateFromHash.
    auto* pHashElement = new VeUpdateHashEntry();
    pTarget->retain();
    pHashElement->target = pTarget;
    pHashElement->list = ppList;
    pHashElement->entry = pEntry;
    HASH_ADD_PTR(m_pHashForUpdates, target, pHashElement);
}

void VeScheduler::priorityIn(VeUpdateListEntry** ppList, VeObject* pTarget, int nPriority, bool bPaused)
{
    auto* pListElement = new VeUpdateListEntry();
    pListElement->target = pTarget;
    pListElement->priority = nPriority;
    pListElement->paused = bPaused;
    pListElement->markedForDeletion = false;

    if (!*ppList) {
        DL_APPEND(*ppList, pListElement);
    } else {
        bool bAdded = false;
        // The list is kept in ascending priority. A new entry goes before the first one with a
        // strictly greater priority, so equal priorities run in the order they were added:
        // inserting 2 into [1, 2, 5] gives [1, 2, 2 (new), 5].
        for (VeUpdateListEntry* pElement = *ppList; pElement; pElement = pElement->next) {
            if (nPriority < pElement->priority) {
                if (pElement == *ppList) {
                    DL_PREPEND(*ppList, pListElement);
                } else {
                    pListElement->next = pElement;
                    pListElement->prev = pElement->prev;
                    pElement->prev->next = pListElement;
                    pElement->prev = pListElement;
                }
                bAdded = true;
                break;
            }
        }
        if (!bAdded) DL_APPEND(*ppList, pListElement);
    }

    addUpdateRegistration(ppList, pListElement, pTarget);
}

void VeScheduler::appendIn(VeUpdateListEntry** ppList, VeObject* pTarget, bool bPaused)
{
    auto* pListElement = new VeUpdateListEntry();
    pListElement->target = pTarget;
    pListElement->priority = 0;
    pListElement->paused = bPaused;
    pListElement->markedForDeletion = false;
    DL_APPEND(*ppList, pListElement);

    addUpdateRegistration(ppList, pListElement, pTarget);
}

void VeScheduler::scheduleUpdateForTarget(VeObject* pTarget, int nPriority, bool bPaused)
{
    VeUpdateHashEntry* pHashElement = nullptr;
    HASH_FIND_PTR(m_pHashForUpdates, &pTarget, pHashElement);
    if (pHashElement) {
        // Already registered (perhaps marked for deletion in this pass): it keeps its priority.
        pHashElement->entry->markedForDeletion = false;
        return;
    }
    // Priority 0 has its own list, appended without a sorted insert.
    if (nPriority == 0)
        appendIn(&m_pUpdates0List, pTarget, bPaused);
    else if (nPriority < 0)
        priorityIn(&m_pUpdatesNegList, pTarget, nPriority, bPaused);
    else
        priorityIn(&m_pUpdatesPosList, pTarget, nPriority, bPaused);
}

void VeScheduler::removeUpdateFromHash(VeUpdateListEntry* entry)
{
    VeUpdateHashEntry* element = nullptr;
    HASH_FIND_PTR(m_pHashForUpdates, &entry->target, element);
    if (!element) return;

    // The hash node records which list holds the entry, so the entry is unlinked from the right
    // one.
    DL_DELETE(*element->list, element->entry);
    delete element->entry;
    VeObject* pTarget = element->target;
    HASH_DEL(m_pHashForUpdates, element);
    delete element;
    pTarget->release();
}

void VeScheduler::unscheduleUpdateForTarget(const VeObject* pTarget)
{
    if (!pTarget) return;
    VeUpdateHashEntry* pElement = nullptr;
    HASH_FIND_PTR(m_pHashForUpdates, &pTarget, pElement);
    if (!pElement) return;
    // During update() the lists are being walked, and unlinking now could free the entry the walk
    // holds; the entry is only marked here and removed at the end of the pass.
    if (m_bUpdateHashLocked)
        pElement->entry->markedForDeletion = true;
    else
        removeUpdateFromHash(pElement->entry);
}

void VeScheduler::unscheduleAllForTarget(VeObject* pTarget)
{
    if (!pTarget) return;

    VeTimerHashEntry* pElement = nullptr;
    HASH_FIND_PTR(m_pHashForTimers, &pTarget, pElement);
    if (pElement) {
        if (pElement->currentTimer && arrayContainsObject(pElement->timers, pElement->currentTimer) &&
            !pElement->currentTimerSalvaged) {
            pElement->currentTimer->retain();
            pElement->currentTimerSalvaged = true;
        }
        // Emptying the array drops every timer, including one update() may be running, hence the
        // salvage above.
        arrayRemoveAllObjects(pElement->timers);
        if (m_pCurrentTarget == pElement)
            m_bCurrentTargetSalvaged = true;
        else
            removeHashElement(pElement);
    }
    unscheduleUpdateForTarget(pTarget);
}

void VeScheduler::unscheduleAll()
{
    unscheduleAllWithMinPriority(kVePrioritySystem);
}

void VeScheduler::unscheduleAllWithMinPriority(int nMinPriority)
{
    // The next node is read first because unscheduleAllForTarget may free the current one. Timers
    // are removed for every target whatever the priority.
    for (VeTimerHashEntry* pElement = m_pHashForTimers; pElement;) {
        VeTimerHashEntry* pNext = static_cast<VeTimerHashEntry*>(pElement->hh.next);
        unscheduleAllForTarget(pElement->target);
        pElement = pNext;
    }

    VeUpdateListEntry *pEntry, *pTmp;
    // Update lists are filtered: negative entries go only when the minimum is negative, the zero
    // list when the minimum is at most 0, and positive entries at or above the minimum. With a
    // minimum of 1, only positive entries of priority 1 or more are removed.
    if (nMinPriority < 0) {
        DL_FOREACH_SAFE(m_pUpdatesNegList, pEntry, pTmp)
        {
            if (pEntry->priority >= nMinPriority) unscheduleUpdateForTarget(pEntry->target);
        }
    }
    if (nMinPriority <= 0) {
        DL_FOREACH_SAFE(m_pUpdates0List, pEntry, pTmp) { unscheduleUpdateForTarget(pEntry->target); }
    }
    DL_FOREACH_SAFE(m_pUpdatesPosList, pEntry, pTmp)
    {
        if (pEntry->priority >= nMinPriority) unscheduleUpdateForTarget(pEntry->target);
    }
}

void VeScheduler::setTargetPaused(VeObject* pTarget, bool bPaused)
{
    VE_ASSERT(pTarget != nullptr, "target can't be nullptr!");
    VeTimerHashEntry* pElement = nullptr;
    HASH_FIND_PTR(m_pHashForTimers, &pTarget, pElement);
    if (pElement) pElement->paused = bPaused;

    VeUpdateHashEntry* pElementUpdate = nullptr;
    HASH_FIND_PTR(m_pHashForUpdates, &pTarget, pElementUpdate);
    if (pElementUpdate) pElementUpdate->entry->paused = bPaused;
}

void VeScheduler::pauseTarget(VeObject* pTarget)
{
    setTargetPaused(pTarget, true);
}

void VeScheduler::resumeTarget(VeObject* pTarget)
{
    setTargetPaused(pTarget, false);
}

bool VeScheduler::isTargetPaused(VeObject* pTarget)
{
    VeTimerHashEntry* pElement = nullptr;
    HASH_FIND_PTR(m_pHashForTimers, &pTarget, pElement);
    if (pElement) return pElement->paused;
    VeUpdateHashEntry* pElementUpdate = nullptr;
    HASH_FIND_PTR(m_pHashForUpdates, &pTarget, pElementUpdate);
    return pElementUpdate && pElementUpdate->entry->paused;
}

void VeScheduler::update(float dt)
{
    m_bUpdateHashLocked = true;
    // A time scale other than 1 stretches dt for both update callbacks and timers in this pass.
    if (m_fTimeScale != 1.0f) dt *= m_fTimeScale;

    // The three lists in order; each walk remembers the successor before running an entry.
    VeUpdateListEntry *pEntry, *pTmp;
    for (VeUpdateListEntry** list : {&m_pUpdatesNegList, &m_pUpdates0List, &m_pUpdatesPosList}) {
        DL_FOREACH_SAFE(*list, pEntry, pTmp)
        {
            // Entries unscheduled earlier in this pass are still linked but are skipped.
            if (!pEntry->paused && !pEntry->markedForDeletion) pEntry->target->update(dt);
        }
    }

    for (VeTimerHashEntry* elt = m_pHashForTimers; elt;) {
        m_pCurrentTarget = elt;
        m_bCurrentTargetSalvaged = false;
        if (!m_pCurrentTarget->paused) {
            // The loop counts with the element's own index so unscheduleSelector can step it back
            // when a timer at or before it is removed.
            for (elt->timerIndex = 0; elt->timerIndex < elt->timers->num; ++elt->timerIndex) {
                elt->currentTimer = static_cast<VeTimer*>(elt->timers->arr[elt->timerIndex]);
                elt->currentTimerSalvaged = false;
                elt->currentTimer->update(dt);
                if (elt->currentTimerSalvaged) elt->currentTimer->release();
                elt->currentTimer = nullptr;
            }
        }
        // Advance before a possible removal, because removeHashElement deletes elt. A target is
        // removed only when it was salvaged during this visit and its timer array ended up empty.
        elt = static_cast<VeTimerHashEntry*>(elt->hh.next);
        if (m_bCurrentTargetSalvaged && m_pCurrentTarget->timers->num == 0) removeHashElement(m_pCurrentTarget);
    }

    for (VeUpdateListEntry** list : {&m_pUpdatesNegList, &m_pUpdates0List, &m_pUpdatesPosList}) {
        DL_FOREACH_SAFE(*list, pEntry, pTmp)
        {
            // Finishes the removals that unscheduleUpdateForTarget deferred while the lists were
            // locked.
            if (pEntry->markedForDeletion) removeUpdateFromHash(pEntry);
        }
    }

    m_bUpdateHashLocked = false;
    m_pCurrentTarget = nullptr;
}

} // namespace ve
