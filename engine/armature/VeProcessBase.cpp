#include "engine/armature/VeProcessBase.h"

#include "engine/core/VeSceneRevision.h"
#include "engine/support/VeSaturate.h"

#include <cmath>

namespace ve::extension {

void VeProcessBase::update(float dt)
{
    if (m_bIsComplete || m_bIsPause) return;
    // A frame longer than a second is dropped whole.
    if (m_iRawDuration <= 0 || dt > 1) return;
    if (m_iNextFrameIndex <= 0) {
        m_fCurrentPercent = 1;
        m_fCurrentFrame = 0;
    } else {
        m_fCurrentFrame += m_fProcessScale * (dt / m_fAnimationInternal);
        m_fCurrentPercent = m_fCurrentFrame / static_cast<float>(m_iNextFrameIndex);
        m_fCurrentFrame = std::fmod(m_fCurrentFrame, static_cast<float>(m_iNextFrameIndex));
    }
    updateHandler();
}

// A movement that starts, resumes or jumps changes the pose: what it shows is drawn (an
// armature tells the frame loop while it plays, VeArmature::draw, not while it stands).
void VeProcessBase::play(int durationTo, int durationTween, int loop, int tweenEasing)
{
    veSceneChanged();
    m_bIsComplete = false;
    m_bIsPause = false;
    m_bIsPlaying = true;
    m_fCurrentFrame = 0;
    m_iNextFrameIndex = durationTo;
    m_eTweenEasing = tweenEasing;
}

void VeProcessBase::pause()
{
    m_bIsPause = true;
    m_bIsPlaying = false;
}

void VeProcessBase::resume()
{
    veSceneChanged();
    m_bIsPause = false;
    m_bIsPlaying = true;
}

void VeProcessBase::stop()
{
    m_bIsComplete = true;
    m_bIsPlaying = false;
}

int VeProcessBase::updateFrameIndex()
{
    // A movement's speed comes from its export and can drive the percentage far out of range.
    m_iCurFrameIndex = veSaturatedInt(static_cast<float>(m_iRawDuration - 1) * m_fCurrentPercent);
    return m_iCurFrameIndex;
}

void VeProcessBase::gotoFrame(int frameIndex)
{
    veSceneChanged();
    if (m_eLoopType == ANIMATION_NO_LOOP)
        m_eLoopType = ANIMATION_MAX;
    else if (m_eLoopType == ANIMATION_TO_LOOP_FRONT)
        m_eLoopType = ANIMATION_LOOP_FRONT;
    m_iCurFrameIndex = frameIndex;
    m_iNextFrameIndex = m_iDurationTween;
}

} // namespace ve::extension
