/*
 * Drives one bone through a movement. VeProcessBase::update advances the percent. updateHandler
 * turns a percent past 1 into the next stage (a blend-in, then the movement's passes) and eases
 * the blend-in; in pass stages, updateFrameData picks the key-frame pair around the played time.
 * setBetween stores the chosen pair as a start pose plus a delta, arriveKeyFrame applies the start
 * frame's display, z order, blend and child movement, and tweenNodeTo writes start + percent ×
 * delta into the bone's tween data. play must run before the first update, which reads the
 * movement bone data.
 */
#include "engine/armature/VeTween.h"

#include "engine/armature/VeArmature.h"
#include "engine/armature/VeArmatureAnimation.h"
#include "engine/armature/VeBone.h"
#include "engine/armature/VeDatas.h"
#include "engine/armature/VeDisplayManager.h"
#include "engine/armature/VeTweenFunction.h"
#include "engine/support/VeSaturate.h"

#include <cmath>

namespace ve::extension {

VeTween* VeTween::create(VeBone* bone)
{
    auto* tween = new VeTween();
    tween->initWithBone(bone);
    tween->autorelease();
    return tween;
}

VeTween::~VeTween()
{
    VE_SAFE_RELEASE(m_pFrom);
    VE_SAFE_RELEASE(m_pBetween);
}

bool VeTween::initWithBone(VeBone* bone)
{
    VE_SAFE_RELEASE(m_pFrom);
    VE_SAFE_RELEASE(m_pBetween);
    m_pFrom = new VeFrameData();
    m_pBetween = new VeFrameData();
    m_pBone = bone;
    m_pTweenData = bone->getTweenData();
    m_pTweenData->displayIndex = -1;
    m_pAnimation = bone->getArmature() ? bone->getArmature()->getAnimation() : nullptr;
    return true;
}

void VeTween::play(VeMovementBoneData* movementBoneData, int durationTo, int durationTween, int loop,
                   int tweenEasing)
{
    VeProcessBase::play(durationTo, durationTween, loop, tweenEasing);
    // Replaces the stage VeProcessBase::play left with a blend-in that leads either to looping
    // passes or to a single pass.
    m_eLoopType = loop ? ANIMATION_TO_LOOP_FRONT : ANIMATION_NO_LOOP;
    m_iTotalDuration = m_iBetweenDuration = m_iFromIndex = m_iToIndex = 0;

    const bool difMovement = movementBoneData != m_pMovementBoneData;
    m_pMovementBoneData = movementBoneData;
    m_iRawDuration = veSaturatedInt(m_pMovementBoneData->duration);
    VeFrameData* nextKeyFrame = m_pMovementBoneData->getFrameData(0);
    m_pTweenData->displayIndex = nextKeyFrame->displayIndex;
    // The tween data holds the tween pose alone (the bone adds its bind pose into its world
    // pose), so nothing is taken back out of it here.

    if (m_iRawDuration <= 0 || m_pMovementBoneData->frameList.count() == 1) {
        m_eLoopType = SINGLE_FRAME;
        // A movement with one key frame blends from the current pose over durationTo frames, or
        // jumps straight to the frame when durationTo is 0.
        setBetween(durationTo == 0 ? nextKeyFrame : m_pTweenData, nextKeyFrame, true);
        m_eFrameTweenEasing = Linear;
    } else if (m_pMovementBoneData->frameList.count() > 1) {
        // The pass length scales with the movement: 30 frames at scale 0.5 give 15.
        m_iDurationTween = veSaturatedInt(static_cast<float>(durationTween) * m_pMovementBoneData->scale);
        if (loop && m_pMovementBoneData->delay != 0) {
            // A looping movement with a delay blends toward its pose at 1 - delay, so a delay of
            // 0.25 gives the pose at 0.75 of the pass.
            setBetween(m_pTweenData, tweenNodeTo(updateFrameData(1 - m_pMovementBoneData->delay), m_pBetween), true);
        } else {
            // Replaying the same movement starts from its first key frame instead of blending from
            // the current pose.
            setBetween(!difMovement || durationTo == 0 ? nextKeyFrame : m_pTweenData, nextKeyFrame, true);
        }
    }
    tweenNodeTo(0);
}

void VeTween::gotoAndPlay(int frameIndex)
{
    VeProcessBase::gotoFrame(frameIndex);
    m_iTotalDuration = m_iBetweenDuration = m_iFromIndex = m_iToIndex = 0;
    m_bIsPlaying = true;
    m_bIsComplete = m_bIsPause = false;
    // A movement of one frame has no span to divide by: it stays at its start.
    m_fCurrentPercent = m_iRawDuration > 1 ? static_cast<float>(m_iCurFrameIndex) / (m_iRawDuration - 1) : 0.0f;
    // A raw duration of 31 and frame 15 give a percent of 0.5; with a tween length of 60, the
    // clock then stands at frame 30.
    m_fCurrentFrame = static_cast<float>(m_iNextFrameIndex) * m_fCurrentPercent;
}

void VeTween::gotoAndPause(int frameIndex)
{
    gotoAndPlay(frameIndex);
    pause();
}

void VeTween::updateHandler()
{
    if (m_fCurrentPercent >= 1) {
        switch (m_eLoopType) {
        case SINGLE_FRAME:
        case ANIMATION_MAX:
            m_fCurrentPercent = 1;
            m_bIsComplete = true;
            m_bIsPlaying = false;
            break;
        case ANIMATION_NO_LOOP:
            m_eLoopType = ANIMATION_MAX;
            // The blend-in's overshoot is carried into the pass: a percent of 1.2 over a 10-frame
            // blend and a 40-frame pass gives (0.2 * 10) / 40 = 0.05.
            m_fCurrentPercent = m_iDurationTween <= 0
                                    ? 1
                                    : (m_fCurrentPercent - 1) * static_cast<float>(m_iNextFrameIndex) /
                                          static_cast<float>(m_iDurationTween);
            if (m_fCurrentPercent >= 1) {
                m_fCurrentPercent = 1;
                m_bIsComplete = true;
                m_bIsPlaying = false;
            } else {
                m_iNextFrameIndex = m_iDurationTween;
                m_fCurrentFrame = m_fCurrentPercent * static_cast<float>(m_iNextFrameIndex);
                m_iTotalDuration = m_iBetweenDuration = m_iFromIndex = m_iToIndex = 0;
            }
            break;
        case ANIMATION_TO_LOOP_FRONT:
            m_eLoopType = ANIMATION_LOOP_FRONT;
            // At least one frame, so a zero tween length does not pin the clock's percent at 1 and
            // end the pass at once.
            m_iNextFrameIndex = m_iDurationTween > 0 ? m_iDurationTween : 1;
            if (m_pMovementBoneData->delay != 0) {
                m_fCurrentFrame = (1 - m_pMovementBoneData->delay) * static_cast<float>(m_iNextFrameIndex);
                m_fCurrentPercent = m_fCurrentFrame / static_cast<float>(m_iNextFrameIndex);
            } else {
                m_fCurrentPercent = 0;
                m_fCurrentFrame = 0;
            }
            m_iTotalDuration = m_iBetweenDuration = m_iFromIndex = m_iToIndex = 0;
            break;
        default:
            // Later passes wrap the clock and clear the cached segment, so updateFrameData
            // searches again from the last to index.
            m_fCurrentFrame = std::fmod(m_fCurrentFrame, static_cast<float>(m_iNextFrameIndex));
            m_iTotalDuration = m_iBetweenDuration = 0;
            break;
        }
    }

    // Blend-in stages ease out with sin(p * pi/2), so 0.5 becomes about 0.707. The clock
    // recomputes the percent from its frame each update, so this easing never compounds.
    if (m_fCurrentPercent < 1 && m_eLoopType <= ANIMATION_TO_LOOP_BACK)
        m_fCurrentPercent = static_cast<float>(std::sin(m_fCurrentPercent * 1.5707963267948966));

    float percent = m_fCurrentPercent;
    if (m_eLoopType > ANIMATION_TO_LOOP_BACK) percent = updateFrameData(percent);
    if (m_eFrameTweenEasing != TWEEN_EASING_MAX) tweenNodeTo(percent);
}

void VeTween::setBetween(VeFrameData* from, VeFrameData* to, bool limit)
{
    // A side without a display takes the other side's pose with a zero delta, so nothing slides in
    // from a hidden frame.
    if (from->displayIndex < 0 && to->displayIndex >= 0) {
        m_pFrom->copy(to);
        m_pBetween->subtract(to, to, limit);
    } else if (to->displayIndex < 0 && from->displayIndex >= 0) {
        m_pFrom->copy(from);
        m_pBetween->subtract(to, to, limit);
    } else {
        m_pFrom->copy(from);
        m_pBetween->subtract(from, to, limit);
    }
    // A start frame that is not already tween data is copied into the bone's tween data at once.
    if (!from->isTween) {
        m_pTweenData->copy(from);
        m_pTweenData->isTween = true;
    }
    arriveKeyFrame(from);
}

void VeTween::arriveKeyFrame(VeFrameData* keyFrameData)
{
    if (!keyFrameData) return;
    VeDisplayManager* displayManager = m_pBone->getDisplayManager();
    // A display forced on the manager stays; otherwise each key frame that is reached picks the
    // bone's display.
    if (!displayManager->getForceChangeDisplay())
        displayManager->changeDisplayByIndex(keyFrameData->displayIndex, false);
    m_pTweenData->zOrder = keyFrameData->zOrder;
    m_pBone->updateZOrder();
    m_pBone->setBlendFunc(keyFrameData->blendFunc);
    VeArmature* childArmature = m_pBone->getChildArmature();
    if (childArmature && !keyFrameData->movementName.empty())
        childArmature->getAnimation()->play(keyFrameData->movementName.c_str(), -1, -1, -1, TWEEN_EASING_MAX);
}

VeFrameData* VeTween::tweenNodeTo(float percent, VeFrameData* node)
{
    if (!node) node = m_pTweenData;
    if (!m_pFrom->isTween) percent = 0;
    node->x = m_pFrom->x + percent * m_pBetween->x;
    node->y = m_pFrom->y + percent * m_pBetween->y;
    node->scaleX = m_pFrom->scaleX + percent * m_pBetween->scaleX;
    node->scaleY = m_pFrom->scaleY + percent * m_pBetween->scaleY;
    node->skewX = m_pFrom->skewX + percent * m_pBetween->skewX;
    node->skewY = m_pFrom->skewY + percent * m_pBetween->skewY;
    m_pBone->setTransformDirty(true);
    if (m_pBetween->useColor) tweenColorTo(percent, node);
    return node;
}

void VeTween::tweenColorTo(float percent, VeFrameData* node)
{
    node->a = veSaturatedInt(static_cast<float>(m_pFrom->a) + percent * static_cast<float>(m_pBetween->a));
    node->r = veSaturatedInt(static_cast<float>(m_pFrom->r) + percent * static_cast<float>(m_pBetween->r));
    node->g = veSaturatedInt(static_cast<float>(m_pFrom->g) + percent * static_cast<float>(m_pBetween->g));
    node->b = veSaturatedInt(static_cast<float>(m_pFrom->b) + percent * static_cast<float>(m_pBetween->b));
    m_pBone->updateColor();
}

float VeTween::updateFrameData(float currentPercent)
{
    if (currentPercent > 1 && m_pMovementBoneData->delay != 0) currentPercent = std::fmod(currentPercent, 1.0f);
    const float playedTime = static_cast<float>(m_iRawDuration - 1) * currentPercent;

    // The segment found last time is reused while the played time stays inside it.
    if (playedTime < m_iTotalDuration || playedTime >= m_iTotalDuration + m_iBetweenDuration) {
        const int length = static_cast<int>(m_pMovementBoneData->frameList.count());
        VeFrameData* first = m_pMovementBoneData->getFrameData(0);
        VeFrameData* last = m_pMovementBoneData->getFrameData(length - 1);
        if (playedTime < first->frameIndex) {
            setBetween(first, first, true);
            return m_fCurrentPercent;
        }
        if (playedTime >= last->frameIndex) {
            // At the last key frame the search runs once and fires its event; later updates only
            // hold that frame.
            if (m_bPassLastFrame) {
                setBetween(last, last, true);
                return m_fCurrentPercent;
            }
            m_bPassLastFrame = true;
        } else {
            m_bPassLastFrame = false;
        }

        VeFrameData* from = nullptr;
        VeFrameData* to = nullptr;
        // Walks forward from the previous to index, wrapping at the end. It fires the event of
        // each key frame it passes, unless frame events are ignored.
        do {
            m_iFromIndex = m_iToIndex;
            from = m_pMovementBoneData->getFrameData(m_iFromIndex);
            m_iTotalDuration = from->frameIndex;
            m_iToIndex = m_iFromIndex + 1;
            if (m_iToIndex >= length) m_iToIndex = 0;
            to = m_pMovementBoneData->getFrameData(m_iToIndex);

            if (!from->eventName.empty() && m_pAnimation && !m_pAnimation->isIgnoreFrameEvent())
                m_pAnimation->frameEvent(m_pBone, from->eventName.c_str(), from->frameIndex,
                                         veSaturatedInt(playedTime));
            // Stops on an exact key frame, or at the last one the first time it is passed.
            if (playedTime == from->frameIndex || (m_bPassLastFrame && m_iFromIndex == length - 1)) break;
        } while (playedTime < from->frameIndex || playedTime >= to->frameIndex);

        m_iBetweenDuration = to->frameIndex - from->frameIndex;
        m_eFrameTweenEasing = from->tweenEasing;
        setBetween(from, to, false);
    }

    // A segment starting at 10 and lasting 20, with a played time of 15, gives 0.25; a zero-length
    // segment gives 0.
    float p = m_iBetweenDuration != 0 ? (playedTime - m_iTotalDuration) / static_cast<float>(m_iBetweenDuration) : 0;
    const int easing = m_eFrameTweenEasing != Linear ? m_eFrameTweenEasing : m_eTweenEasing;
    // The frame's own easing wins over the movement's, and past the last frame no curve is
    // applied.
    if (easing != TWEEN_EASING_MAX && easing != Linear && !m_bPassLastFrame)
        p = VeTweenFunction::tweenTo(p, easing, m_pFrom->easingParams.get(),
                                     m_pFrom->easingParams ? m_pFrom->easingParamCount : 0);
    return p;
}

} // namespace ve::extension
