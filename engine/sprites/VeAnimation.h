#pragma once
// A sprite-frame animation: frames, each shown for a number of delay units, a delay per unit in
// seconds, a loop count and whether the sprite's earlier frame comes back at the end.

#include "engine/core/VeObject.h"

namespace ve {

class VeArray;
class VeDictionary;
class VeSpriteFrame;

class VeAnimationFrame : public VeObject {
public:
    ~VeAnimationFrame() override;

    static VeAnimationFrame* create(VeSpriteFrame* spriteFrame, float delayUnits, VeDictionary* userInfo);
    bool initWithSpriteFrame(VeSpriteFrame* spriteFrame, float delayUnits, VeDictionary* userInfo);

    // A copy holds a copy of the sprite frame and of the user info.
    VeObject* copyWithZone(VeZone* pZone) override;

    virtual VeSpriteFrame* getSpriteFrame() { return m_pSpriteFrame; }
    virtual void setSpriteFrame(VeSpriteFrame* pSpriteFrame);
    virtual float getDelayUnits() { return m_fDelayUnits; }
    virtual void setDelayUnits(float fDelayUnits) { m_fDelayUnits = fDelayUnits; }
    virtual VeDictionary* getUserInfo() { return m_pUserInfo; }
    virtual void setUserInfo(VeDictionary* pUserInfo);

private:
    VeSpriteFrame* m_pSpriteFrame = nullptr;
    float m_fDelayUnits = 0.0f;
    VeDictionary* m_pUserInfo = nullptr;
};

class VeAnimation : public VeObject {
public:
    ~VeAnimation() override;

    // One unit per sprite frame, played once. A null array gives no frames.
    static VeAnimation* createWithSpriteFrames(VeArray* arrayOfSpriteFrameNames, float delay = 0.0f);
    // The animation owns copies of the given animation frames.
    static VeAnimation* create(VeArray* arrayOfAnimationFrameNames, float delayPerUnit, unsigned int loops);

    bool initWithSpriteFrames(VeArray* pFrames, float delay);
    bool initWithAnimationFrames(VeArray* arrayOfAnimationFrames, float delayPerUnit, unsigned int loops);

    VeObject* copyWithZone(VeZone* pZone) override;

    virtual float getTotalDelayUnits() { return m_fTotalDelayUnits; }
    virtual float getDelayPerUnit() { return m_fDelayPerUnit; }
    virtual void setDelayPerUnit(float fDelayPerUnit) { m_fDelayPerUnit = fDelayPerUnit; }
    virtual float getDuration() { return m_fDelayPerUnit * m_fTotalDelayUnits; }
    virtual VeArray* getFrames() { return m_pFrames; }
    virtual void setFrames(VeArray* pFrames);
    virtual bool getRestoreOriginalFrame() { return m_bRestoreOriginalFrame; }
    virtual void setRestoreOriginalFrame(bool bRestoreOriginalFrame) { m_bRestoreOriginalFrame = bRestoreOriginalFrame; }
    virtual unsigned int getLoops() { return m_uLoops; }
    virtual void setLoops(unsigned int uLoops) { m_uLoops = uLoops; }

private:
    float m_fTotalDelayUnits = 0.0f;
    float m_fDelayPerUnit = 0.0f;
    VeArray* m_pFrames = nullptr;
    bool m_bRestoreOriginalFrame = false;
    unsigned int m_uLoops = 0;
};

} // namespace ve
