/*
 * Builds animation frames and animations, which hold their members through retained pointers. An
 * animation keeps an array of animation frames and the sum of their delay units, so its duration
 * is that sum times the delay per unit. initWithAnimationFrames and both copy paths copy each
 * frame, so animations built that way hold frame objects of their own.
 */
#include "engine/sprites/VeAnimation.h"

#include "engine/core/VeArray.h"
#include "engine/core/VeDictionary.h"
#include "engine/sprites/VeSpriteFrame.h"

namespace ve {

// --- frame

VeAnimationFrame::~VeAnimationFrame()
{
    VE_SAFE_RELEASE(m_pSpriteFrame);
    VE_SAFE_RELEASE(m_pUserInfo);
}

VeAnimationFrame* VeAnimationFrame::create(VeSpriteFrame* spriteFrame, float delayUnits, VeDictionary* userInfo)
{
    auto* pRet = new VeAnimationFrame();
    pRet->initWithSpriteFrame(spriteFrame, delayUnits, userInfo);
    pRet->autorelease();
    return pRet;
}

bool VeAnimationFrame::initWithSpriteFrame(VeSpriteFrame* spriteFrame, float delayUnits, VeDictionary* userInfo)
{
    setSpriteFrame(spriteFrame);
    setDelayUnits(delayUnits);
    setUserInfo(userInfo);
    return true;
}

VeObject* VeAnimationFrame::copyWithZone(VeZone* pZone)
{
    // An object already in the zone is reused and filled in place; otherwise a fresh frame is
    // made.
    auto* pCopy = pZone && pZone->m_pCopyObject ? static_cast<VeAnimationFrame*>(pZone->m_pCopyObject)
                                                 : new VeAnimationFrame();
    VeSpriteFrame* frame = m_pSpriteFrame ? static_cast<VeSpriteFrame*>(m_pSpriteFrame->copy()) : nullptr;
    VeDictionary* info = m_pUserInfo ? static_cast<VeDictionary*>(m_pUserInfo->copy()) : nullptr;
    pCopy->initWithSpriteFrame(frame, m_fDelayUnits, info);
    // The copies come back with a reference this method owns; they are released once
    // initWithSpriteFrame has handed them to the setters.
    VE_SAFE_RELEASE(frame);
    VE_SAFE_RELEASE(info);
    return pCopy;
}

void VeAnimationFrame::setSpriteFrame(VeSpriteFrame* pSpriteFrame)
{
    veAssignRetained(m_pSpriteFrame, pSpriteFrame);
}

void VeAnimationFrame::setUserInfo(VeDictionary* pUserInfo)
{
    veAssignRetained(m_pUserInfo, pUserInfo);
}

// --- animation

VeAnimation::~VeAnimation()
{
    VE_SAFE_RELEASE(m_pFrames);
}

VeAnimation* VeAnimation::createWithSpriteFrames(VeArray* frames, float delay)
{
    auto* pRet = new VeAnimation();
    pRet->initWithSpriteFrames(frames, delay);
    pRet->autorelease();
    return pRet;
}

VeAnimation* VeAnimation::create(VeArray* arrayOfAnimationFrames, float delayPerUnit, unsigned int loops)
{
    auto* pRet = new VeAnimation();
    pRet->initWithAnimationFrames(arrayOfAnimationFrames, delayPerUnit, loops);
    pRet->autorelease();
    return pRet;
}

bool VeAnimation::initWithSpriteFrames(VeArray* pFrames, float delay)
{
    m_uLoops = 1;
    m_fDelayPerUnit = delay;
    setFrames(VeArray::create());
    VeObject* pObj = nullptr;
    VEARRAY_FOREACH(pFrames, pObj)
    {
        auto* spriteFrame = dynamic_cast<VeSpriteFrame*>(pObj);
        // Stops at the first element that is not a sprite frame, so later sprite frames are not
        // added; each added frame counts as one unit.
        if (!spriteFrame) break;
        m_pFrames->addObject(VeAnimationFrame::create(spriteFrame, 1, nullptr));
        m_fTotalDelayUnits += 1;
    }
    return true;
}

bool VeAnimation::initWithAnimationFrames(VeArray* arrayOfAnimationFrames, float delayPerUnit, unsigned int loops)
{
    m_fDelayPerUnit = delayPerUnit;
    m_uLoops = loops;
    // Delay units are summed: frames of 1, 2 and 1 units give 4, so at 0.1 s per unit the duration
    // is 0.4 s.
    m_fTotalDelayUnits = 0;
    auto* frames = VeArray::create();
    VeObject* pObj = nullptr;
    VEARRAY_FOREACH(arrayOfAnimationFrames, pObj)
    {
        auto* frame = dynamic_cast<VeAnimationFrame*>(pObj);
        if (!frame) continue;
        // Elements that are not animation frames are skipped; the release balances the reference
        // copy returned, leaving the array to hold the frame.
        auto* own = static_cast<VeAnimationFrame*>(frame->copy());
        frames->addObject(own);
        own->release();
        m_fTotalDelayUnits += frame->getDelayUnits();
    }
    setFrames(frames);
    return true;
}

VeObject* VeAnimation::copyWithZone(VeZone* pZone)
{
    auto* pCopy =
        pZone && pZone->m_pCopyObject ? static_cast<VeAnimation*>(pZone->m_pCopyObject) : new VeAnimation();
    // Rebuilding through initWithAnimationFrames copies every frame again; the restore flag is set
    // separately because init does not take it.
    pCopy->initWithAnimationFrames(m_pFrames, m_fDelayPerUnit, m_uLoops);
    pCopy->setRestoreOriginalFrame(m_bRestoreOriginalFrame);
    return pCopy;
}

void VeAnimation::setFrames(VeArray* pFrames)
{
    veAssignRetained(m_pFrames, pFrames);
}

} // namespace ve
