#pragma once
// Plays a sprite-frame animation on a sprite: each frame starts at its share of the animation's
// time, loops restart at the first frame, and with the restore flag the sprite gets back the
// frame it showed before the start when the action stops.

#include "engine/actions/VeActionInterval.h"

#include <vector>

namespace ve {

class VeAnimation;
class VeSpriteFrame;

class VeAnimate : public VeActionInterval {
public:
    ~VeAnimate() override;

    // The animation must not be null.
    static VeAnimate* create(VeAnimation* pAnimation);
    bool initWithAnimation(VeAnimation* pAnimation);

    virtual VeAnimation* getAnimation() { return m_pAnimation; }
    virtual void setAnimation(VeAnimation* pAnimation);

    VeObject* copyWithZone(VeZone* pZone) override;
    void startWithTarget(VeNode* pTarget) override;
    void stop() override;
    void update(float t) override;
    VeFiniteTimeAction* reverse() override;

private:
    VeAnimation* m_pAnimation = nullptr;
    std::vector<float> m_splitTimes;
    int m_nNextFrame = 0;
    VeSpriteFrame* m_pOrigFrame = nullptr;
    unsigned int m_uExecutedLoops = 0;
};

} // namespace ve
