#pragma once
// The frame clock of movement playback and of every bone tween: elapsed time becomes frames at
// 60 per second, progress runs through the current stage (blend-in, then passes of the
// movement), and a stage handler runs after each advance.

#include "engine/core/VeObject.h"

namespace ve::extension {

enum AnimationType {
    SINGLE_FRAME = -4,
    ANIMATION_NO_LOOP,  // blending into a movement played once
    ANIMATION_TO_LOOP_FRONT,
    ANIMATION_TO_LOOP_BACK,
    ANIMATION_LOOP_FRONT,
    ANIMATION_LOOP_BACK,
    ANIMATION_MAX,  // the single pass of a movement played once
};

class VeProcessBase : public VeObject {
public:
    void update(float dt) override;

    virtual void play(int durationTo, int durationTween, int loop, int tweenEasing);
    virtual void pause();
    virtual void resume();
    virtual void stop();
    virtual int updateFrameIndex();
    virtual void gotoFrame(int frameIndex);
    virtual void updateHandler() {}

    virtual float getProcessScale() const { return m_fProcessScale; }
    virtual void setProcessScale(float scale) { m_fProcessScale = scale; }
    virtual bool isPause() const { return m_bIsPause; }
    virtual void setIsPause(bool pause) { m_bIsPause = pause; }
    virtual bool isComplete() const { return m_bIsComplete; }
    virtual void setIsComplete(bool complete) { m_bIsComplete = complete; }
    virtual bool isPlaying() const { return m_bIsPlaying; }
    virtual void setIsPlaying(bool playing) { m_bIsPlaying = playing; }
    virtual float getCurrentPercent() const { return m_fCurrentPercent; }
    virtual void setCurrentPercent(float percent) { m_fCurrentPercent = percent; }
    virtual int getRawDuration() const { return m_iRawDuration; }
    virtual void setRawDuration(int duration) { m_iRawDuration = duration; }
    virtual int getLoop() const { return m_eLoopType; }
    virtual void setLoop(int loop) { m_eLoopType = loop; }
    virtual int getTweenEasing() const { return m_eTweenEasing; }
    virtual void setTweenEasing(int easing) { m_eTweenEasing = easing; }

protected:
    float m_fProcessScale = 1;
    bool m_bIsPause = true;
    bool m_bIsComplete = true;
    bool m_bIsPlaying = false;
    float m_fCurrentPercent = 0;
    int m_iRawDuration = 0;
    int m_eLoopType = ANIMATION_LOOP_BACK;
    int m_eTweenEasing = 0;
    int m_iDurationTween = 0;
    float m_fCurrentFrame = 0;
    int m_iCurFrameIndex = 0;
    int m_iNextFrameIndex = 0;
    bool m_bIsLoopBack = false;
    float m_fAnimationInternal = 1.0f / 60;
};

} // namespace ve::extension
