#pragma once
// Animates one bone through one movement: finds the key-frame segment of the play position,
// raises the frame events of the key frames it passes, applies each key frame's display, z-order
// and blend as it arrives there, and writes the eased pose into the bone's tween data.

#include "engine/armature/VeProcessBase.h"

namespace ve::extension {

class VeArmatureAnimation;
class VeBone;
class VeFrameData;
class VeMovementBoneData;

class VeTween : public VeProcessBase {
public:
    static VeTween* create(VeBone* bone);
    ~VeTween() override;

    virtual bool initWithBone(VeBone* bone);
    virtual void play(VeMovementBoneData* movementBoneData, int durationTo, int durationTween, int loop,
                      int tweenEasing);
    using VeProcessBase::play;
    void gotoAndPlay(int frameIndex);
    void gotoAndPause(int frameIndex);

    void setAnimation(VeArmatureAnimation* animation) { m_pAnimation = animation; }
    VeArmatureAnimation* getAnimation() const { return m_pAnimation; }

protected:
    void updateHandler() override;
    float updateFrameData(float currentPercent);
    void setBetween(VeFrameData* from, VeFrameData* to, bool limit);
    VeFrameData* tweenNodeTo(float percent, VeFrameData* node = nullptr);
    void tweenColorTo(float percent, VeFrameData* node);
    void arriveKeyFrame(VeFrameData* keyFrameData);

    VeMovementBoneData* m_pMovementBoneData = nullptr;
    VeFrameData* m_pTweenData = nullptr;
    VeFrameData* m_pFrom = nullptr;
    VeFrameData* m_pBetween = nullptr;
    VeBone* m_pBone = nullptr;
    int m_eFrameTweenEasing = 0;
    int m_iBetweenDuration = 0;
    int m_iTotalDuration = 0;
    int m_iFromIndex = 0;
    int m_iToIndex = 0;
    VeArmatureAnimation* m_pAnimation = nullptr;
    bool m_bPassLastFrame = false;
};

} // namespace ve::extension
