/*
 * Implements the elliptical orbit action. create builds and autoreleases it, and a copy carries
 * the same config. Each update places the target from the progress t alone, so the path does not
 * depend on frame timing.
 */
#include "engine/actions/LRTuoyuanBy.h"

#include "engine/core/VeNode.h"

#include <cmath>

namespace ve {

LRTuoyuanBy* LRTuoyuanBy::create(float duration, const _lrTuoyuanConfig& config)
{
    return veCreateAction<LRTuoyuanBy>(duration, config);
}

bool LRTuoyuanBy::initWithDuration(float duration, const _lrTuoyuanConfig& config)
{
    if (!VeActionInterval::initWithDuration(duration))
        return false;
    m_config = config;
    return true;
}

VeObject* LRTuoyuanBy::copyWithZone(VeZone* pZone)
{
    VeZone local;
    LRTuoyuanBy* pCopy = veCopyTarget<LRTuoyuanBy>(pZone, local);
    VeActionInterval::copyWithZone(pZone);
    pCopy->initWithDuration(m_fDuration, m_config);
    return pCopy;
}

void LRTuoyuanBy::update(float t)
{
    if (!m_pTarget)
        return;
    // 3.1415926 is pi, so angleFactor 2 makes one full turn over the duration.
    const double angle = static_cast<double>(m_config.angleFactor) * 3.1415926 * static_cast<double>(t);
    const double a = m_config.aLength;
    const float x = static_cast<float>(a * std::cos(angle) + a);
    // A focus beyond the semi-axis leaves no real ellipse; the orbit then flattens to a line
    // rather than moving the target to NaN.
    const float squares = m_config.aLength * m_config.aLength - m_config.cLength * m_config.cLength;
    const float b = squares > 0.0f ? static_cast<float>(std::sqrt(static_cast<double>(squares))) : 0.0f;
    const float y = static_cast<float>(static_cast<double>(b) * std::sin(angle));
    // Subtracting aLength again leaves an offset of (a·cos, b·sin) from the centre. For example,
    // with a=100 and c=60, b is 80; then t=0.5 and angleFactor 1 give angle pi/2 and an offset of
    // (0, 80).
    m_pTarget->setPosition(m_config.centerPosition + VePoint(x - m_config.aLength, y));
}

} // namespace ve
