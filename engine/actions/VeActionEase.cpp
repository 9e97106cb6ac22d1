/*
 * Implements the ease wrappers. Each one holds a reference to a single inner interval action,
 * mirrors its duration, and starts and stops that action together with itself. On update it passes
 * the inner action the progress mapped through a curve from the ease module. Reversing builds the
 * matching ease around the inner action's reverse: in becomes out, out becomes in, and in-out
 * stays in-out. Copies are deep, and each class level fills its own fields through the shared
 * zone.
 */
#include "engine/actions/VeActionEase.h"

#include "engine/actions/VeEaseCurves.h"


namespace ve {

namespace {

// Wraps the reverse of an ease's inner action in the ease class R, or gives null when the inner
// action has none (an ease around nothing could not be started).
template <class R>
R* easeAround(VeActionInterval* pInnerReverse)
{
    return pInnerReverse ? R::create(pInnerReverse) : nullptr;
}

// Like easeAround, but it also passes the period on, so a reversed elastic ease keeps the
// original's period.
template <class R>
R* elasticAround(VeActionInterval* pInnerReverse, float fPeriod)
{
    return pInnerReverse ? R::create(pInnerReverse, fPeriod) : nullptr;
}

} // namespace

// --- base wrapper

VeActionEase::~VeActionEase()
{
    // Drops the reference to the inner action that initWithAction took.
    VE_SAFE_RELEASE(m_pInner);
}

VeActionEase* VeActionEase::create(VeActionInterval* pAction)
{
    if (!pAction) return nullptr;
    auto* pRet = new VeActionEase();
    pRet->initWithAction(pAction);
    return veAutoreleased(pRet);
}

bool VeActionEase::initWithAction(VeActionInterval* pAction)
{
    // The wrapper's own clock lasts exactly as long as the inner action. A zero duration still
    // becomes FLT_EPSILON, as it does in initWithDuration.
    initWithDuration(pAction->getDuration());
    // The wrapper keeps this reference until it is destroyed.
    veAssignRetained(m_pInner, pAction);
    return true;
}

VeObject* VeActionEase::copyWithZone(VeZone* pZone)
{
    VeZone local;
    VeActionEase* pCopy = veCopyTarget<VeActionEase>(pZone, local);
    VeActionInterval::copyWithZone(pZone);
    // The inner action is copied too, so the original and the copy can run on different nodes at
    // the same time. The release afterwards drops the reference that copy() returned, because
    // initWithAction took its own.
    auto* pInner = static_cast<VeActionInterval*>(m_pInner->copy());
    pCopy->initWithAction(pInner);
    pInner->release();
    return pCopy;
}

void VeActionEase::startWithTarget(VeNode* pTarget)
{
    VeActionInterval::startWithTarget(pTarget);
    // The wrapper starts first, then the inner action, so both get the same target and a reset
    // clock.
    m_pInner->startWithTarget(pTarget);
}

void VeActionEase::stop()
{
    // The inner action is stopped first, while the wrapper is still running.
    m_pInner->stop();
    VeActionInterval::stop();
}

void VeActionEase::update(float t)
{
    m_pInner->update(t);
}

VeActionInterval* VeActionEase::innerReverse()
{
    // Passes through whatever the inner action's reverse gives, including null.
    return static_cast<VeActionInterval*>(m_pInner->reverse());
}

VeFiniteTimeAction* VeActionEase::reverse()
{
    // The plain wrapper reverses to another plain wrapper around the reversed inner action.
    return easeAround<VeActionEase>(innerReverse());
}

// --- exponential

void VeEaseExponentialIn::update(float t)
{
    m_pInner->update(ease::exponentialIn(t));
}

VeFiniteTimeAction* VeEaseExponentialIn::reverse()
{
    // An in-curve reverses to the matching out-curve: played backwards, slow-then-fast becomes
    // fast-then-slow.
    return easeAround<VeEaseExponentialOut>(innerReverse());
}

void VeEaseExponentialOut::update(float t)
{
    m_pInner->update(ease::exponentialOut(t));
}

VeFiniteTimeAction* VeEaseExponentialOut::reverse()
{
    return easeAround<VeEaseExponentialIn>(innerReverse());
}

void VeEaseExponentialInOut::update(float t)
{
    m_pInner->update(ease::exponentialInOut(t));
}

VeFiniteTimeAction* VeEaseExponentialInOut::reverse()
{
    // The symmetric in-out curve reverses to itself.
    return easeAround<VeEaseExponentialInOut>(innerReverse());
}

// --- sine

void VeEaseSineIn::update(float t)
{
    m_pInner->update(ease::sineIn(t));
}

VeFiniteTimeAction* VeEaseSineIn::reverse()
{
    return easeAround<VeEaseSineOut>(innerReverse());
}

void VeEaseSineOut::update(float t)
{
    m_pInner->update(ease::sineOut(t));
}

VeFiniteTimeAction* VeEaseSineOut::reverse()
{
    return easeAround<VeEaseSineIn>(innerReverse());
}

void VeEaseSineInOut::update(float t)
{
    m_pInner->update(ease::sineInOut(t));
}

VeFiniteTimeAction* VeEaseSineInOut::reverse()
{
    return easeAround<VeEaseSineInOut>(innerReverse());
}

// --- elastic

bool VeEaseElastic::initWithAction(VeActionInterval* pAction, float fPeriod)
{
    // Uses the base wrapper setup, so the duration and inner action come from pAction as they do
    // for every other ease.
    VeActionEase::initWithAction(pAction);
    m_fPeriod = fPeriod;
    return true;
}

VeObject* VeEaseElastic::copyWithZone(VeZone* pZone)
{
    VeZone local;
    // The concrete elastic class passes its copy object down through the zone. VeActionEase then
    // fills the duration and inner action but leaves the period at its default, so the period is
    // copied here.
    VeEaseElastic* pCopy = veCopyTarget<VeEaseElastic>(pZone, local);
    VeActionEase::copyWithZone(pZone);
    pCopy->m_fPeriod = m_fPeriod;
    return pCopy;
}

VeEaseElasticIn* VeEaseElasticIn::create(VeActionInterval* pAction, float fPeriod)
{
    // The one-argument factory's initWithAction resolves to VeEaseElastic's, which sets the period
    // to 0.3. The period is then overwritten here, and the result is null when pAction is null.
    VeEaseElasticIn* pRet = create(pAction);
    if (pRet) pRet->m_fPeriod = fPeriod;
    return pRet;
}

void VeEaseElasticIn::update(float t)
{
    m_pInner->update(ease::elasticIn(t, m_fPeriod));
}

VeFiniteTimeAction* VeEaseElasticIn::reverse()
{
    // The out-curve it reverses to keeps this period.
    return elasticAround<VeEaseElasticOut>(innerReverse(), m_fPeriod);
}

VeEaseElasticOut* VeEaseElasticOut::create(VeActionInterval* pAction, float fPeriod)
{
    VeEaseElasticOut* pRet = create(pAction);
    if (pRet) pRet->m_fPeriod = fPeriod;
    return pRet;
}

void VeEaseElasticOut::update(float t)
{
    m_pInner->update(ease::elasticOut(t, m_fPeriod));
}

VeFiniteTimeAction* VeEaseElasticOut::reverse()
{
    // The in-curve it reverses to keeps this period.
    return elasticAround<VeEaseElasticIn>(innerReverse(), m_fPeriod);
}

VeEaseElasticInOut* VeEaseElasticInOut::create(VeActionInterval* pAction, float fPeriod)
{
    VeEaseElasticInOut* pRet = create(pAction);
    if (pRet) pRet->m_fPeriod = fPeriod;
    return pRet;
}

void VeEaseElasticInOut::update(float t)
{
    // A period of 0 is replaced (and kept) from the first update strictly inside the curve.
    if (t != 0.0f && t != 1.0f) m_fPeriod = ease::elasticInOutPeriod(m_fPeriod);
    m_pInner->update(ease::elasticInOut(t, m_fPeriod));
}

VeFiniteTimeAction* VeEaseElasticInOut::reverse()
{
    // The reverse takes the period as it stands now. Once this ease has run, that may already be
    // the replaced value.
    return elasticAround<VeEaseElasticInOut>(innerReverse(), m_fPeriod);
}

// --- bounce

float VeEaseBounce::bounceTime(float t)
{
    return ease::bounceTime(t);
}

void VeEaseBounceIn::update(float t)
{
    m_pInner->update(ease::bounceIn(t));
}

VeFiniteTimeAction* VeEaseBounceIn::reverse()
{
    // Bounce in reverses to bounce out around the reversed inner action.
    return easeAround<VeEaseBounceOut>(innerReverse());
}

void VeEaseBounceOut::update(float t)
{
    m_pInner->update(ease::bounceOut(t));
}

VeFiniteTimeAction* VeEaseBounceOut::reverse()
{
    return easeAround<VeEaseBounceIn>(innerReverse());
}

void VeEaseBounceInOut::update(float t)
{
    m_pInner->update(ease::bounceInOut(t));
}

VeFiniteTimeAction* VeEaseBounceInOut::reverse()
{
    // Like the other in-out eases, it reverses to its own kind.
    return easeAround<VeEaseBounceInOut>(innerReverse());
}

// --- back

void VeEaseBackIn::update(float t)
{
    m_pInner->update(ease::backIn(t));
}

VeFiniteTimeAction* VeEaseBackIn::reverse()
{
    // Back in reverses to back out.
    return easeAround<VeEaseBackOut>(innerReverse());
}

void VeEaseBackOut::update(float t)
{
    m_pInner->update(ease::backOut(t));
}

VeFiniteTimeAction* VeEaseBackOut::reverse()
{
    return easeAround<VeEaseBackIn>(innerReverse());
}

void VeEaseBackInOut::update(float t)
{
    m_pInner->update(ease::backInOut(t));
}

VeFiniteTimeAction* VeEaseBackInOut::reverse()
{
    // Back in-out reverses to back in-out around the reversed inner action.
    return easeAround<VeEaseBackInOut>(innerReverse());
}

} // namespace ve
