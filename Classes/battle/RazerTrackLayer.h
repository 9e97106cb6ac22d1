#pragma once
// Shows the rune tutorial how a stroke goes: the finger trail's flame and streak run along a
// path of two to four points in 1.5 s, over and over, jumping back to the start without
// drawing a line back, until the layer is removed.
#include "engine/layers/VeLayer.h"

namespace ve {
class VeMotionStreak;
class VeParticleSystemQuad;
class VePointArray;
} // namespace ve

class RazerTrackLayer : public ve::VeLayer {
public:
    static RazerTrackLayer* create();

    void update(float dt) override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // Two to four points; any other count is refused (logged) and nothing runs.
    bool showTrack(ve::VePointArray* points);
    void restartTrack();

    ve::VeParticleSystemQuad* particle() const { return m_pParticle; }
    ve::VeMotionStreak* streak() const { return m_pStreak; }

private:
    ve::VeParticleSystemQuad* m_pParticle = nullptr;
    ve::VeMotionStreak* m_pStreak = nullptr;
    ve::VePoint m_startPoint;
};
