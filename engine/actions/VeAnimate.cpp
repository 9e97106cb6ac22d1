/*
 * Plays the frames of a VeAnimation on a target sprite. Initialisation turns each frame's delay
 * units into a start time, as a share of one loop. Update scales progress by the loop count,
 * rewinds to the first frame when a new loop begins, then shows every frame whose start time has
 * been reached. When the animation asks for it, the target's frame is saved at start and put back
 * at stop.
 */
#include "engine/actions/VeAnimate.h"

#include "engine/core/VeArray.h"
#include "engine/render/VeSprite.h"
#include "engine/sprites/VeAnimation.h"
#include "engine/sprites/VeSpriteFrame.h"
#include "platform/base/VeAssert.h"

#include <algorithm>
#include <cmath>

namespace ve {

VeAnimate::~VeAnimate()
{
    VE_SAFE_RELEASE(m_pAnimation);
    VE_SAFE_RELEASE(m_pOrigFrame);
}

VeAnimate* VeAnimate::create(VeAnimation* pAnimation)
{
    VE_ASSERT(pAnimation != nullptr, "an animate needs an animation");
    auto* pRet = new VeAnimate();
    pRet->initWithAnimation(pAnimation);
    // The new action is returned autoreleased; a null animation is caught only by the assertion.
    return veAutoreleased(pRet);
}

bool VeAnimate::initWithAnimation(VeAnimation* pAnimation)
{
    const float singleDuration = pAnimation->getDuration();
    // The action lasts one loop's duration times the loop count, so update receives progress over
    // all loops.
    initWithDuration(singleDuration * static_cast<float>(pAnimation->getLoops()));
    m_nNextFrame = 0;
    setAnimation(pAnimation);
    VE_SAFE_RELEASE_NULL(m_pOrigFrame);
    m_uExecutedLoops = 0;

    VeArray* frames = pAnimation->getFrames();
    m_splitTimes.clear();
    m_splitTimes.reserve(frames ? frames->count() : 0);
    // Start times are fractions of one loop: unit × accumulated units / loop duration reduces to
    // accumulated units / total units. Delays 1, 2, 1 (total 4) give 0, 0.25 and 0.75.
    const float unit = singleDuration / pAnimation->getTotalDelayUnits();
    float accumulatedUnits = 0.0f;
    VeObject* pObj = nullptr;
    VEARRAY_FOREACH(frames, pObj)
    {
        auto* frame = static_cast<VeAnimationFrame*>(pObj);
        m_splitTimes.push_back(unit * accumulatedUnits / singleDuration);
        accumulatedUnits += frame->getDelayUnits();
    }
    return true;
}

void VeAnimate::setAnimation(VeAnimation* pAnimation)
{
    veAssignRetained(m_pAnimation, pAnimation);
}

VeObject* VeAnimate::copyWithZone(VeZone* pZone)
{
    VeZone local;
    VeAnimate* pCopy = veCopyTarget<VeAnimate>(pZone, local);
    VeActionInterval::copyWithZone(pZone);
    // The copy plays its own copy of the animation, taken through initWithAnimation's setAnimation
    // before this reference is released.
    auto* animation = static_cast<VeAnimation*>(m_pAnimation->copy());
    pCopy->initWithAnimation(animation);
    animation->release();
    return pCopy;
}

void VeAnimate::startWithTarget(VeNode* pTarget)
{
    VeActionInterval::startWithTarget(pTarget);
    // A frame saved by an earlier run is released first, so starting again does not keep the old
    // frame.
    VE_SAFE_RELEASE_NULL(m_pOrigFrame);
    auto* sprite = dynamic_cast<VeSprite*>(pTarget);
    if (m_pAnimation->getRestoreOriginalFrame() && sprite) {
        m_pOrigFrame = sprite->displayFrame();
        m_pOrigFrame->retain();
    }
    m_nNextFrame = 0;
    m_uExecutedLoops = 0;
}

void VeAnimate::stop()
{
    if (m_pAnimation->getRestoreOriginalFrame() && m_pTarget && m_pOrigFrame)
        if (auto* sprite = dynamic_cast<VeSprite*>(m_pTarget)) sprite->setDisplayFrame(m_pOrigFrame);
    VeActionInterval::stop();
}

void VeAnimate::update(float t)
{
    if (t < 1.0f) {
        // With 3 loops, t 0.5 becomes 1.5: loop number 1 exceeds the 0 loops run so far, the next
        // frame goes back to 0, and fmod leaves 0.5 inside the loop. At t = 1 no scaling happens,
        // so all remaining frames are shown.
        t *= static_cast<float>(m_pAnimation->getLoops());
        // An overshooting ease can hand in a progress below 0: that is still the first loop.
        const unsigned int loopNumber = t > 0.0f ? static_cast<unsigned int>(t) : 0u;
        // The loop counter advances by at most one per call.
        if (loopNumber > m_uExecutedLoops) {
            m_nNextFrame = 0;
            ++m_uExecutedLoops;
        }
        t = std::fmod(t, 1.0f);
    }

    VeArray* frames = m_pAnimation->getFrames();
    auto* sprite = dynamic_cast<VeSprite*>(m_pTarget);
    // Split times were taken at initialisation; frames set on the animation later get none.
    const int count = frames ? static_cast<int>(std::min<size_t>(frames->count(), m_splitTimes.size())) : 0;
    // Starts at the first frame not yet shown and stops at the first whose start lies beyond t. A
    // large step walks through the skipped frames in order and ends on the latest one due.
    for (int i = m_nNextFrame; i < count; ++i) {
        if (m_splitTimes[static_cast<size_t>(i)] > t) break;
        auto* frame = static_cast<VeAnimationFrame*>(frames->objectAtIndex(static_cast<unsigned int>(i)));
        if (sprite) sprite->setDisplayFrame(frame->getSpriteFrame());
        m_nNextFrame = i + 1;
    }
}

VeFiniteTimeAction* VeAnimate::reverse()
{
    // The reversed animation plays copies of the frames back to front. Each copy keeps its delay
    // units, and the delay per unit, loop count and restore flag are carried over.
    VeArray* frames = m_pAnimation->getFrames();
    auto* reversed = VeArray::createWithCapacity(frames ? frames->count() : 0);
    VeObject* pObj = nullptr;
    VEARRAY_FOREACH_REVERSE(frames, pObj)
    {
        auto* copy = static_cast<VeAnimationFrame*>(pObj->copy());
        reversed->addObject(copy);
        copy->release();
    }
    VeAnimation* animation = VeAnimation::create(reversed, m_pAnimation->getDelayPerUnit(), m_pAnimation->getLoops());
    animation->setRestoreOriginalFrame(m_pAnimation->getRestoreOriginalFrame());
    return VeAnimate::create(animation);
}

} // namespace ve
