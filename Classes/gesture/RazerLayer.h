#pragma once
// The burning line under the player's finger while a rune stroke is drawn: a flame emitter
// at the finger and a fading light streak behind it. The gesture layer owns one and drives
// it from its touch handlers; between strokes the emitter hides and the streak fades out.
#include "engine/layers/VeLayer.h"

namespace ve {
class VeMotionStreak;
class VeParticleSystemQuad;
class VeTouch;
} // namespace ve

// The streak and the emitter every finger trail uses, added to `layer` (the emitter hidden).
// Either may come back null when its file cannot be used; the trail then draws without it.
void addRazerEffect(ve::VeLayer* layer, ve::VeParticleSystemQuad** particle, ve::VeMotionStreak** streak);

class RazerLayer : public ve::VeLayer {
public:
    ~RazerLayer() override;
    static RazerLayer* create();

    void update(float dt) override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void beginTrail(ve::VeTouch* touch);
    void moveTrail(ve::VeTouch* touch);
    void endTrail(ve::VeTouch* touch);

    ve::VeParticleSystemQuad* particle() const { return m_pParticle; }
    ve::VeMotionStreak* streak() const { return m_pStreak; }

private:
    ve::VeParticleSystemQuad* m_pParticle = nullptr;  // also retained by the layer itself
    ve::VeMotionStreak* m_pStreak = nullptr;
};
