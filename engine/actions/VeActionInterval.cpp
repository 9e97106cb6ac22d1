/*
 * Implements timed actions and the ways of combining them. step turns frame time into a progress t
 * from 0 to 1 and passes it to update. A sequence splits that t between two children by their
 * share of the total time; a spawn gives both children the same t; repeat-forever restarts its
 * child whenever it finishes. The variadic and array factories fold any number of actions into
 * nested two-child sequences or spawns. Composite actions hold references to their children and
 * copy them deeply.
 */
#include "engine/actions/VeActionInterval.h"

#include "engine/core/VeArray.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdarg>

namespace ve {

namespace {

// Folds a null-terminated argument list from the left through the two-action factory.
template <class T>
T* chainFromArgs(VeFiniteTimeAction* pFirst, va_list args)
{
    // A null first action yields null.
    if (!pFirst) return nullptr;
    VeFiniteTimeAction* pNow = pFirst;
    // The argument list ends at the first null.
    VeFiniteTimeAction* pNext = va_arg(args, VeFiniteTimeAction*);
    // A lone action is paired with ExtraAction so the result is still a T.
    if (!pNext) return T::createWithTwoActions(pNow, ExtraAction::create());
    while (pNext) {
        // This is a left fold: create(a, b, c, nullptr) gives T(T(a, b), c).
        pNow = T::createWithTwoActions(pNow, pNext);
        if (!pNow) return nullptr;
        pNext = va_arg(args, VeFiniteTimeAction*);
    }
    return static_cast<T*>(pNow);
}

template <class T>
T* chainFromArray(VeArray* pArray)
{
    if (!pArray || pArray->count() == 0) return nullptr;
    auto* pNow = static_cast<VeFiniteTimeAction*>(pArray->objectAtIndex(0));
    // A single element is paired with ExtraAction, as in chainFromArgs.
    if (pArray->count() == 1) return T::createWithTwoActions(pNow, ExtraAction::create());
    // A null element makes the pair fail; the loop then stops and null is returned.
    for (unsigned int i = 1; i < pArray->count() && pNow; ++i)
        pNow = T::createWithTwoActions(pNow, static_cast<VeFiniteTimeAction*>(pArray->objectAtIndex(i)));
    return static_cast<T*>(pNow);
}

} // namespace

// --- interval base

bool VeActionInterval::initWithDuration(float d)
{
    // A zero duration becomes FLT_EPSILON, so isDone stays false until a step after the first adds
    // time.
    m_fDuration = d == 0.0f ? FLT_EPSILON : d;
    m_elapsed = 0.0f;
    m_bFirstTick = true;
    return true;
}

VeObject* VeActionInterval::copyWithZone(VeZone* pZone)
{
    VeZone local;
    VeActionInterval* pCopy = veCopyTarget<VeActionInterval>(pZone, local);
    VeFiniteTimeAction::copyWithZone(pZone);
    // Running initWithDuration again also resets the copy's clock, so a copy starts unplayed.
    pCopy->initWithDuration(m_fDuration);
    return pCopy;
}

bool VeActionInterval::isDone()
{
    return m_elapsed >= m_fDuration;
}

void VeActionInterval::startWithTarget(VeNode* pTarget)
{
    VeFiniteTimeAction::startWithTarget(pTarget);
    // Restarting resets the clock, so an action reused on another node plays from its beginning.
    m_elapsed = 0.0f;
    m_bFirstTick = true;
}

void VeActionInterval::step(float dt)
{
    // The first step after a start ignores dt and delivers t = 0; time counts from the second
    // step. For example, with duration 2 and dt 0.5 the steps give t = 0, 0.25, 0.5, 0.75, 1.
    if (m_bFirstTick) {
        m_bFirstTick = false;
        m_elapsed = 0.0f;
    } else {
        m_elapsed += dt;
    }
    const float ratio = m_elapsed / std::max(FLT_EPSILON, m_fDuration);
    float t = ratio;
    // t is clamped to [0, 1]. A NaN ratio counts as finished, and a negative ratio, as from a
    // negative dt, counts as not begun.
    if (ratio >= 1.0f || std::isnan(ratio))
        t = 1.0f;
    else if (ratio <= 0.0f)
        t = 0.0f;
    update(t);
}

// --- extra action and delay

ExtraAction* ExtraAction::create()
{
    return veAutoreleased(new ExtraAction());
}

VeObject* ExtraAction::copyWithZone(VeZone* pZone)
{
    // Returns a fresh ExtraAction and copies nothing from this one.
    return new ExtraAction();
}

VeFiniteTimeAction* ExtraAction::reverse()
{
    return ExtraAction::create();
}

VeDelayTime* VeDelayTime::create(float d)
{
    return veCreateAction<VeDelayTime>(d);
}

VeObject* VeDelayTime::copyWithZone(VeZone* pZone)
{
    VeZone local;
    VeDelayTime* pCopy = veCopyTarget<VeDelayTime>(pZone, local);
    VeActionInterval::copyWithZone(pZone);
    return pCopy;
}

VeFiniteTimeAction* VeDelayTime::reverse()
{
    // A delay reverses to a new delay of the same length.
    return VeDelayTime::create(m_fDuration);
}

// --- sequence

VeSequence::~VeSequence()
{
    // Releases the references taken in initWithTwoActions.
    VE_SAFE_RELEASE(m_pActions[0]);
    VE_SAFE_RELEASE(m_pActions[1]);
}

VeSequence* VeSequence::createWithTwoActions(VeFiniteTimeAction* pActionOne, VeFiniteTimeAction* pActionTwo)
{
    // Null when either part is null.
    if (!pActionOne || !pActionTwo) return nullptr;
    auto* pRet = new VeSequence();
    pRet->initWithTwoActions(pActionOne, pActionTwo);
    return veAutoreleased(pRet);
}

VeSequence* VeSequence::create(VeFiniteTimeAction* pAction1, ...)
{
    va_list args;
    va_start(args, pAction1);
    VeSequence* pRet = chainFromArgs<VeSequence>(pAction1, args);
    va_end(args);
    return pRet;
}

VeSequence* VeSequence::createWithArray(VeArray* pArrayOfActions)
{
    return chainFromArray<VeSequence>(pArrayOfActions);
}

bool VeSequence::initWithTwoActions(VeFiniteTimeAction* pActionOne, VeFiniteTimeAction* pActionTwo)
{
    // The sequence lasts as long as both parts together.
    initWithDuration(pActionOne->getDuration() + pActionTwo->getDuration());
    veAssignRetained(m_pActions[0], pActionOne);
    veAssignRetained(m_pActions[1], pActionTwo);
    return true;
}

VeObject* VeSequence::copyWithZone(VeZone* pZone)
{
    VeZone local;
    VeSequence* pCopy = veCopyTarget<VeSequence>(pZone, local);
    VeActionInterval::copyWithZone(pZone);
    // Both parts are copied. The releases that follow drop the references copy() returned, because
    // initWithTwoActions takes its own.
    auto* pOne = static_cast<VeFiniteTimeAction*>(m_pActions[0]->copy());
    auto* pTwo = static_cast<VeFiniteTimeAction*>(m_pActions[1]->copy());
    pCopy->initWithTwoActions(pOne, pTwo);
    pOne->release();
    pTwo->release();
    return pCopy;
}

void VeSequence::startWithTarget(VeNode* pTarget)
{
    VeActionInterval::startWithTarget(pTarget);
    // The share of the total time taken by the first part. For example, durations 1 and 3 give 1 /
    // 4 = 0.25.
    m_split = m_pActions[0]->getDuration() / m_fDuration;
    // -1 means neither part has run since the start.
    m_last = -1;
}

void VeSequence::stop()
{
    // Only the part that last ran is stopped; update already stopped the first part when control
    // moved past it.
    if (m_last != -1) m_pActions[m_last]->stop();
    VeActionInterval::stop();
}

void VeSequence::update(float t)
{
    int found = 0;
    float newT = 0.0f;
    if (t < m_split) {
        // With split 0.25, t = 0.1 maps to 0.4 of the first part. The check keeps a zero split
        // from dividing by zero.
        newT = m_split != 0.0f ? t / m_split : 1.0f;
        if (m_last == 1) {
            // Going back from the second action to the first: undo the second.
            m_pActions[1]->update(0);
            m_pActions[1]->stop();
        }
    } else {
        found = 1;
        // With split 0.25, t = 0.625 maps to (0.625 - 0.25) / 0.75 = 0.5 of the second part. A
        // split of 1 means the second part takes no time, so it gets 1.
        newT = m_split == 1.0f ? 1.0f : (t - m_split) / (1.0f - m_split);
        if (m_last == -1) {
            // The first action was skipped over in one frame: run it whole.
            m_pActions[0]->startWithTarget(m_pTarget);
            m_pActions[0]->update(1.0f);
            m_pActions[0]->stop();
        } else if (m_last == 0) {
            m_pActions[0]->update(1.0f);
            m_pActions[0]->stop();
        }
    }
    // Once the current part reports done, further updates are not passed to it.
    if (found == m_last && m_pActions[found]->isDone()) return;
    // A part is started only when control moves to it, including the move back to the first part.
    if (found != m_last) m_pActions[found]->startWithTarget(m_pTarget);
    m_pActions[found]->update(newT);
    m_last = found;
}

VeFiniteTimeAction* VeSequence::reverse()
{
    // Plays the reversed second part before the reversed first. The result is null when either
    // part has no reverse, because createWithTwoActions rejects null.
    return VeSequence::createWithTwoActions(m_pActions[1]->reverse(), m_pActions[0]->reverse());
}

// --- spawn

VeSpawn::~VeSpawn()
{
    // Releases the two retained children, padded or not.
    VE_SAFE_RELEASE(m_pOne);
    VE_SAFE_RELEASE(m_pTwo);
}

VeSpawn* VeSpawn::createWithTwoActions(VeFiniteTimeAction* pAction1, VeFiniteTimeAction* pAction2)
{
    // Null when either part is null.
    if (!pAction1 || !pAction2) return nullptr;
    auto* pRet = new VeSpawn();
    pRet->initWithTwoActions(pAction1, pAction2);
    return veAutoreleased(pRet);
}

VeSpawn* VeSpawn::create(VeFiniteTimeAction* pAction1, ...)
{
    va_list args;
    va_start(args, pAction1);
    VeSpawn* pRet = chainFromArgs<VeSpawn>(pAction1, args);
    va_end(args);
    return pRet;
}

VeSpawn* VeSpawn::createWithArray(VeArray* arrayOfActions)
{
    return chainFromArray<VeSpawn>(arrayOfActions);
}

bool VeSpawn::initWithTwoActions(VeFiniteTimeAction* pAction1, VeFiniteTimeAction* pAction2)
{
    const float d1 = pAction1->getDuration();
    const float d2 = pAction2->getDuration();
    // The spawn lasts as long as its longer part.
    initWithDuration(std::max(d1, d2));
    VeFiniteTimeAction* pOne = pAction1;
    VeFiniteTimeAction* pTwo = pAction2;
    // The shorter part is padded with a delay inside a sequence, so both parts last equally long
    // and can share one t. For example, durations 2 and 5 turn the first part into a sequence of
    // itself and a delay of 3.
    if (d1 > d2)
        pTwo = VeSequence::createWithTwoActions(pAction2, VeDelayTime::create(d1 - d2));
    else if (d1 < d2)
        pOne = VeSequence::createWithTwoActions(pAction1, VeDelayTime::create(d2 - d1));
    veAssignRetained(m_pOne, pOne);
    veAssignRetained(m_pTwo, pTwo);
    return true;
}

VeObject* VeSpawn::copyWithZone(VeZone* pZone)
{
    VeZone local;
    VeSpawn* pCopy = veCopyTarget<VeSpawn>(pZone, local);
    VeActionInterval::copyWithZone(pZone);
    // The children are already padded to equal length, so initWithTwoActions adds no further delay
    // to the copy.
    auto* pOne = static_cast<VeFiniteTimeAction*>(m_pOne->copy());
    auto* pTwo = static_cast<VeFiniteTimeAction*>(m_pTwo->copy());
    pCopy->initWithTwoActions(pOne, pTwo);
    pOne->release();
    pTwo->release();
    return pCopy;
}

void VeSpawn::startWithTarget(VeNode* pTarget)
{
    VeActionInterval::startWithTarget(pTarget);
    // Both children start on the same node in the same call.
    m_pOne->startWithTarget(pTarget);
    m_pTwo->startWithTarget(pTarget);
}

void VeSpawn::stop()
{
    m_pOne->stop();
    m_pTwo->stop();
    VeActionInterval::stop();
}

void VeSpawn::update(float t)
{
    // Both parts get the same t, which the padding makes right for each of them.
    if (m_pOne) m_pOne->update(t);
    if (m_pTwo) m_pTwo->update(t);
}

VeFiniteTimeAction* VeSpawn::reverse()
{
    // Each padded part reverses with its delay first, so the shorter action plays at the end of
    // the spawn's time.
    return VeSpawn::createWithTwoActions(m_pOne->reverse(), m_pTwo->reverse());
}

// --- repeat forever

VeRepeatForever::~VeRepeatForever()
{
    VE_SAFE_RELEASE(m_pInnerAction);
}

VeRepeatForever* VeRepeatForever::create(VeActionInterval* pAction)
{
    // Null when the inner action is null.
    if (!pAction) return nullptr;
    auto* pRet = new VeRepeatForever();
    pRet->initWithAction(pAction);
    return veAutoreleased(pRet);
}

bool VeRepeatForever::initWithAction(VeActionInterval* pAction)
{
    // initWithDuration is not called here, so the action's own duration stays at its default of 0.
    veAssignRetained(m_pInnerAction, pAction);
    return true;
}

VeObject* VeRepeatForever::copyWithZone(VeZone* pZone)
{
    VeZone local;
    VeRepeatForever* pCopy = veCopyTarget<VeRepeatForever>(pZone, local);
    VeActionInterval::copyWithZone(pZone);
    // Its own duration stays 0: it has none.
    pCopy->m_fDuration = 0.0f;
    // Copying VeActionInterval ran initWithDuration(0), which set FLT_EPSILON; that is why the
    // duration is reset to 0 above. The inner action is copied deeply, and the release balances
    // copy().
    auto* pInner = static_cast<VeActionInterval*>(m_pInnerAction->copy());
    pCopy->initWithAction(pInner);
    pInner->release();
    return pCopy;
}

void VeRepeatForever::startWithTarget(VeNode* pTarget)
{
    VeActionInterval::startWithTarget(pTarget);
    // Starts the inner action on the same node.
    m_pInnerAction->startWithTarget(pTarget);
}

void VeRepeatForever::step(float dt)
{
    m_pInnerAction->step(dt);
    if (m_pInnerAction->isDone()) {
        // Time run past the end of a pass is carried into the next pass. For example, inner
        // duration 1 and elapsed 1.2 give an overshoot of 0.2.
        const float overshoot = m_pInnerAction->getElapsed() - m_pInnerAction->getDuration();
        m_pInnerAction->startWithTarget(m_pTarget);
        // The first step after a restart discards its dt. This zero step uses up that first step,
        // so the next one really advances by the overshoot, landing at t = 0.2 in the example.
        m_pInnerAction->step(0.0f);
        m_pInnerAction->step(overshoot);
    }
}

VeFiniteTimeAction* VeRepeatForever::reverse()
{
    // Null when the inner action has no reverse, since create rejects null.
    return VeRepeatForever::create(static_cast<VeActionInterval*>(m_pInnerAction->reverse()));
}

} // namespace ve
