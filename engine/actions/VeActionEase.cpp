#include "engine/actions/VeActionEase.h"

#include <cmath>

namespace ve {

namespace {

constexpr float kHalfPi = 1.5707964f;
constexpr float kPi = 3.1415927f;

// Wraps the reverse of an ease's inner action in the ease class R, or gives null when the inner
// action has none (an ease around nothing could not be started).
template <class R>
R* easeAround(VeActionInterval* pInnerReverse)
{
    return pInnerReverse ? R::create(pInnerReverse) : nullptr;
}

template <class R>
R* elasticAround(VeActionInterval* pInnerReverse, float fPeriod)
{
    return pInnerReverse ? R::create(pInnerReverse, fPeriod) : nullptr;
}

} // namespace

// --- base wrapper

VeActionEase::~VeActionEase()
{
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
    initWithDuration(pAction->getDuration());
    pAction->retain();
    VE_SAFE_RELEASE(m_pInner);
    m_pInner = pAction;
    return true;
}

VeObject* VeActionEase::copyWithZone(VeZone* pZone)
{
    VeZone local;
    VeActionEase* pCopy = veCopyTarget<VeActionEase>(pZone, local);
    VeActionInterval::copyWithZone(pZone);
    auto* pInner = static_cast<VeActionInterval*>(m_pInner->copy());
    pCopy->initWithAction(pInner);
    pInner->release();
    return pCopy;
}

void VeActionEase::startWithTarget(VeNode* pTarget)
{
    VeActionInterval::startWithTarget(pTarget);
    m_pInner->startWithTarget(pTarget);
}

void VeActionEase::stop()
{
    m_pInner->stop();
    VeActionInterval::stop();
}

void VeActionEase::update(float t)
{
    m_pInner->update(t);
}

VeActionInterval* VeActionEase::innerReverse()
{
    return static_cast<VeActionInterval*>(m_pInner->reverse());
}

VeFiniteTimeAction* VeActionEase::reverse()
{
    return easeAround<VeActionEase>(innerReverse());
}

// --- exponential

void VeEaseExponentialIn::update(float t)
{
    m_pInner->update(t == 0.0f ? 0.0f : std::exp2(10.0f * (t - 1.0f)) - 0.001f);
}

VeFiniteTimeAction* VeEaseExponentialIn::reverse()
{
    return easeAround<VeEaseExponentialOut>(innerReverse());
}

void VeEaseExponentialOut::update(float t)
{
    m_pInner->update(t == 1.0f ? 1.0f : 1.0f - std::exp2(-10.0f * t));
}

VeFiniteTimeAction* VeEaseExponentialOut::reverse()
{
    return easeAround<VeEaseExponentialIn>(innerReverse());
}

void VeEaseExponentialInOut::update(float t)
{
    const float s = t * 2.0f;
    if (s < 1.0f)
        m_pInner->update(0.5f * std::exp2(10.0f * (s - 1.0f)));
    else
        m_pInner->update(0.5f * (2.0f - std::exp2(-10.0f * (s - 1.0f))));
}

VeFiniteTimeAction* VeEaseExponentialInOut::reverse()
{
    return easeAround<VeEaseExponentialInOut>(innerReverse());
}

// --- sine

void VeEaseSineIn::update(float t)
{
    m_pInner->update(1.0f - std::cos(t * kHalfPi));
}

VeFiniteTimeAction* VeEaseSineIn::reverse()
{
    return easeAround<VeEaseSineOut>(innerReverse());
}

void VeEaseSineOut::update(float t)
{
    m_pInner->update(std::sin(t * kHalfPi));
}

VeFiniteTimeAction* VeEaseSineOut::reverse()
{
    return easeAround<VeEaseSineIn>(innerReverse());
}

void VeEaseSineInOut::update(float t)
{
    m_pInner->update(-0.5f * (std::cos(t * kPi) - 1.0f));
}

VeFiniteTimeAction* VeEaseSineInOut::reverse()
{
    return easeAround<VeEaseSineInOut>(innerReverse());
}

// --- elastic

bool VeEaseElastic::initWithAction(VeActionInterval* pAction, float fPeriod)
{
    VeActionEase::initWithAction(pAction);
    m_fPeriod = fPeriod;
    return true;
}

VeObject* VeEaseElastic::copyWithZone(VeZone* pZone)
{
    VeZone local;
    VeEaseElastic* pCopy = veCopyTarget<VeEaseElastic>(pZone, local);
    VeActionEase::copyWithZone(pZone);
    pCopy->m_fPeriod = m_fPeriod;
    return pCopy;
}

VeEaseElasticIn* VeEaseElasticIn::create(VeActionInterval* pAction, float fPeriod)
{
    VeEaseElasticIn* pRet = create(pAction);
    if (pRet) pRet->m_fPeriod = fPeriod;
    return pRet;
}

void VeEaseElasticIn::update(float t)
{
    if (t == 0.0f || t == 1.0f) {
        m_pInner->update(t);
        return;
    }
    const float s = m_fPeriod / 4.0f;
    const float v = t - 1.0f;
    m_pInner->update(-(std::exp2(10.0f * v) * std::sin((v - s) * 2.0f * kPi / m_fPeriod)));
}

VeFiniteTimeAction* VeEaseElasticIn::reverse()
{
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
    if (t == 0.0f || t == 1.0f) {
        m_pInner->update(t);
        return;
    }
    const float s = m_fPeriod / 4.0f;
    m_pInner->update(std::exp2(-10.0f * t) * std::sin((t - s) * 2.0f * kPi / m_fPeriod) + 1.0f);
}

VeFiniteTimeAction* VeEaseElasticOut::reverse()
{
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
    if (t == 0.0f || t == 1.0f) {
        m_pInner->update(t);
        return;
    }
    if (m_fPeriod == 0.0f) m_fPeriod = 0.3f * 1.5f;
    const float s = m_fPeriod / 4.0f;
    const float v = t * 2.0f - 1.0f;
    const float wave = std::sin((v - s) * 2.0f * kPi / m_fPeriod);
    if (v < 0.0f)
        m_pInner->update(-0.5f * std::exp2(10.0f * v) * wave);
    else
        m_pInner->update(std::exp2(-10.0f * v) * wave * 0.5f + 1.0f);
}

VeFiniteTimeAction* VeEaseElasticInOut::reverse()
{
    return elasticAround<VeEaseElasticInOut>(innerReverse(), m_fPeriod);
}

// --- bounce

float VeEaseBounce::bounceTime(float t)
{
    const double td = t;
    if (td < 1 / 2.75) return 7.5625f * t * t;
    if (td < 2 / 2.75) {
        const float v = t - 0.54545456f;
        return 7.5625f * v * v + 0.75f;
    }
    if (td < 2.5 / 2.75) {
        const float v = t - 0.8181818f;
        return 7.5625f * v * v + 0.9375f;
    }
    const float v = t - 0.95454544f;
    return 7.5625f * v * v + 0.984375f;
}

void VeEaseBounceIn::update(float t)
{
    m_pInner->update(1.0f - bounceTime(1.0f - t));
}

VeFiniteTimeAction* VeEaseBounceIn::reverse()
{
    return easeAround<VeEaseBounceOut>(innerReverse());
}

void VeEaseBounceOut::update(float t)
{
    m_pInner->update(bounceTime(t));
}

VeFiniteTimeAction* VeEaseBounceOut::reverse()
{
    return easeAround<VeEaseBounceIn>(innerReverse());
}

void VeEaseBounceInOut::update(float t)
{
    if (t < 0.5f)
        m_pInner->update((1.0f - bounceTime(1.0f - t * 2.0f)) * 0.5f);
    else
        m_pInner->update(bounceTime(t * 2.0f - 1.0f) * 0.5f + 0.5f);
}

VeFiniteTimeAction* VeEaseBounceInOut::reverse()
{
    return easeAround<VeEaseBounceInOut>(innerReverse());
}

// --- back

void VeEaseBackIn::update(float t)
{
    m_pInner->update(t * t * (2.70158f * t - 1.70158f));
}

VeFiniteTimeAction* VeEaseBackIn::reverse()
{
    return easeAround<VeEaseBackOut>(innerReverse());
}

void VeEaseBackOut::update(float t)
{
    const float v = t - 1.0f;
    m_pInner->update(v * v * (2.70158f * v + 1.70158f) + 1.0f);
}

VeFiniteTimeAction* VeEaseBackOut::reverse()
{
    return easeAround<VeEaseBackIn>(innerReverse());
}

void VeEaseBackInOut::update(float t)
{
    const float s = t * 2.0f;
    if (s < 1.0f) {
        m_pInner->update(s * s * (3.5949094f * s - 2.5949094f) * 0.5f);
    } else {
        const float v = s - 2.0f;
        m_pInner->update(v * v * (3.5949094f * v + 2.5949094f) * 0.5f + 1.0f);
    }
}

VeFiniteTimeAction* VeEaseBackInOut::reverse()
{
    return easeAround<VeEaseBackInOut>(innerReverse());
}

} // namespace ve
