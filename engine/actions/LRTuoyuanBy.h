#pragma once
// Moves its target along an ellipse around a fixed centre: starting aLength to the right of the
// centre and turning counter-clockwise through angleFactor half-turns over the duration. The
// position is set absolutely on every update, whatever the target did before.

#include "engine/actions/VeActionInterval.h"
#include "engine/core/VeGeometry.h"

namespace ve {

struct _lrTuoyuanConfig {
    VePoint centerPosition;     // in the target's parent coordinates
    float aLength = 0.0f;       // semi-axis along x
    float cLength = 0.0f;       // centre to focus; the y semi-axis is sqrt(a² - c²)
    float angleFactor = 0.0f;   // angle swept, in units of pi
};

class LRTuoyuanBy : public VeActionInterval {
public:
    static LRTuoyuanBy* create(float duration, const _lrTuoyuanConfig& config);
    bool initWithDuration(float duration, const _lrTuoyuanConfig& config);

    VeObject* copyWithZone(VeZone* pZone) override;
    void update(float t) override;

    const _lrTuoyuanConfig& getConfig() const { return m_config; }

private:
    _lrTuoyuanConfig m_config;
};

} // namespace ve
