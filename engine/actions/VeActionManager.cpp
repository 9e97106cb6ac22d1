/*
 * Keeps a hash table of entries keyed by target pointer, each holding that target's actions, a
 * pause flag and update's position in the list. update steps the actions of each unpaused entry in
 * order, stopping and removing those that report done. A step can remove actions, so a removed
 * running action is retained until its step returns. An emptied entry of the target being stepped
 * is only flagged, and update frees it after its loop. An entry retains its target from creation
 * until deleteTargetEntry releases it.
 */
#include "engine/actions/VeActionManager.h"

#include "engine/actions/VeAction.h"
#include "engine/core/VeDataArray.h"
#include "engine/core/VeNode.h"
#include "platform/base/VeAssert.h"

#include <uthash.h>

namespace ve {

// One per target. actionIndex and currentAction track update's pass over the list.
// currentActionSalvaged marks that the running action was removed mid-step and retained, so update
// must release it afterwards.
struct ActionTargetEntry {
    ObjectArray* actions;
    VeObject* target;
    unsigned int actionIndex;
    VeAction* currentAction;
    bool currentActionSalvaged;
    bool paused;
    UT_hash_handle hh;
};

VeActionManager::~VeActionManager()
{
    removeAllActions();
}

void VeActionManager::deleteTargetEntry(ActionTargetEntry* pElement)
{
    // The target is read before the entry is freed and released last, balancing the retain taken
    // when addAction created the entry.
    VeObject* pTarget = pElement->target;
    if (pElement->actions) arrayFree(pElement->actions);
    HASH_DEL(m_pTargets, pElement);
    delete pElement;
    pTarget->release();
}

void VeActionManager::removeActionAtIndex(unsigned int uIndex, ActionTargetEntry* pElement)
{
    VeAction* pAction = static_cast<VeAction*>(pElement->actions->arr[uIndex]);
    // Removing the action now being stepped: retain it once so it outlives its removal until
    // update releases it after step returns.
    if (pAction == pElement->currentAction && !pElement->currentActionSalvaged) {
        pElement->currentAction->retain();
        pElement->currentActionSalvaged = true;
    }
    arrayRemoveObjectAtIndex(pElement->actions, uIndex, true);

    // Keep the running loop from skipping the next action (the index may wrap; the loop's
    // increment brings it back).
    if (pElement->actionIndex >= uIndex) --pElement->actionIndex;

    // An emptied entry of the target being stepped is only flagged; update frees it after its
    // loop, so the loop never reads freed memory.
    if (pElement->actions->num == 0) {
        if (m_pCurrentTarget == pElement)
            m_bCurrentTargetSalvaged = true;
        else
            deleteTargetEntry(pElement);
    }
}

void VeActionManager::pauseTarget(VeObject* pTarget)
{
    ActionTargetEntry* pElement = nullptr;
    HASH_FIND_PTR(m_pTargets, &pTarget, pElement);
    if (pElement) pElement->paused = true;
}

void VeActionManager::resumeTarget(VeObject* pTarget)
{
    ActionTargetEntry* pElement = nullptr;
    HASH_FIND_PTR(m_pTargets, &pTarget, pElement);
    if (pElement) pElement->paused = false;
}

void VeActionManager::addAction(VeAction* pAction, VeNode* pTarget, bool paused)
{
    VE_ASSERT(pAction != nullptr, "action can't be nullptr");
    VE_ASSERT(pTarget != nullptr, "target can't be nullptr");

    VeObject* pKey = pTarget;
    ActionTargetEntry* pElement = nullptr;
    HASH_FIND_PTR(m_pTargets, &pKey, pElement);
    // A new entry retains the target and takes the paused flag; for an existing entry the paused
    // argument is ignored.
    if (!pElement) {
        pElement = new ActionTargetEntry();
        pElement->paused = paused;
        pElement->target = pKey;
        pKey->retain();
        HASH_ADD_PTR(m_pTargets, target, pElement);
    }
    if (!pElement->actions)
        pElement->actions = arrayNew(4);
    else if (pElement->actions->num == pElement->actions->max)
        arrayDoubleCapacity(pElement->actions);
    arrayAppendObject(pElement->actions, pAction);

    // The action starts on the target at once, even when the entry is paused.
    pAction->startWithTarget(pTarget);
}

void VeActionManager::removeAllActions()
{
    for (ActionTargetEntry* pElement = m_pTargets; pElement;) {
        // The next entry is saved first because clearing a target's actions may delete its entry.
        auto* pNext = static_cast<ActionTargetEntry*>(pElement->hh.next);
        removeAllActionsFromTarget(pElement->target);
        pElement = pNext;
    }
}

void VeActionManager::removeAllActionsFromTarget(VeObject* pTarget)
{
    if (!pTarget) return;
    ActionTargetEntry* pElement = nullptr;
    HASH_FIND_PTR(m_pTargets, &pTarget, pElement);
    if (!pElement) return;

    // If the running action is among those cleared, it is retained so its step can finish; update
    // releases it.
    if (pElement->currentAction && arrayContainsObject(pElement->actions, pElement->currentAction) &&
        !pElement->currentActionSalvaged) {
        pElement->currentAction->retain();
        pElement->currentActionSalvaged = true;
    }
    arrayRemoveAllObjects(pElement->actions);
    if (m_pCurrentTarget == pElement)
        m_bCurrentTargetSalvaged = true;
    else
        deleteTargetEntry(pElement);
}

void VeActionManager::removeAction(VeAction* pAction)
{
    if (!pAction) return;
    // Looked up by the action's original target; an action not in that list is ignored.
    VeObject* pTarget = pAction->getOriginalTarget();
    ActionTargetEntry* pElement = nullptr;
    HASH_FIND_PTR(m_pTargets, &pTarget, pElement);
    if (!pElement) return;
    unsigned int i = arrayGetIndexOfObject(pElement->actions, pAction);
    if (i != VE_INVALID_INDEX) removeActionAtIndex(i, pElement);
}

unsigned int VeActionManager::numberOfRunningActionsInTarget(VeObject* pTarget)
{
    ActionTargetEntry* pElement = nullptr;
    HASH_FIND_PTR(m_pTargets, &pTarget, pElement);
    return pElement && pElement->actions ? pElement->actions->num : 0;
}

void VeActionManager::update(float dt)
{
    for (ActionTargetEntry* elt = m_pTargets; elt;) {
        m_pCurrentTarget = elt;
        m_bCurrentTargetSalvaged = false;

        if (!m_pCurrentTarget->paused) {
            // The count is re-read on each pass, so actions removed or appended by a step are seen
            // in the same frame.
            for (m_pCurrentTarget->actionIndex = 0; m_pCurrentTarget->actionIndex < m_pCurrentTarget->actions->num;
                 ++m_pCurrentTarget->actionIndex) {
                m_pCurrentTarget->currentAction =
                    static_cast<VeAction*>(m_pCurrentTarget->actions->arr[m_pCurrentTarget->actionIndex]);
                if (!m_pCurrentTarget->currentAction) continue;

                m_pCurrentTarget->currentActionSalvaged = false;
                m_pCurrentTarget->currentAction->step(dt);

                // Removed during its own step: drop the retain taken at removal and skip the done
                // check.
                if (m_pCurrentTarget->currentActionSalvaged) {
                    m_pCurrentTarget->currentAction->release();
                } else if (m_pCurrentTarget->currentAction->isDone()) {
                    m_pCurrentTarget->currentAction->stop();
                    VeAction* pAction = m_pCurrentTarget->currentAction;
                    // currentAction is cleared first so removeActionAtIndex does not treat the
                    // action as running and retain it.
                    m_pCurrentTarget->currentAction = nullptr;
                    removeAction(pAction);
                }
                m_pCurrentTarget->currentAction = nullptr;
            }
        }

        // The next entry is taken before the current one may be freed; an entry that got new
        // actions during its pass is kept.
        elt = static_cast<ActionTargetEntry*>(elt->hh.next);
        if (m_bCurrentTargetSalvaged && m_pCurrentTarget->actions->num == 0) deleteTargetEntry(m_pCurrentTarget);
    }
    m_pCurrentTarget = nullptr;
}

} // namespace ve
