/*
 * Implements scale, rotation, blink, opacity and tint actions. Each captures the node's starting
 * value in startWithTarget and interpolates linearly with progress t in update, so a reused action
 * starts from wherever the node is when restarted. Opacity and color go through veActionByte and
 * touch only targets that implement VeRGBAProtocol; other targets are left alone.
 */
#include "engine/actions/VeActionProperty.h"

#include "engine/core/VeNode.h"

#include <cmath>
#include <limits>

namespace ve {

unsigned char veActionByte(float v)
{
    // Rejects NaN, infinities and magnitudes of 2^31 and above, which the int conversion could not
    // represent; the comparison is false for NaN, so NaN lands here too.
    if (!(std::fabs(v) < static_cast<float>(std::numeric_limits<int>::max()))) return 0;
    // Truncates toward zero and keeps the low 8 bits: 127.5 gives 127, 256 gives 0, −1 gives 255.
    return static_cast<unsigned char>(static_cast<int>(v) & 0xFF);
}

namespace {

VeRGBAProtocol* rgbaOf(VeNode* pTarget)
{
    // Null for a null target or one that is not a VeRGBAProtocol; the color actions then do
    // nothing.
    return dynamic_cast<VeRGBAProtocol*>(pTarget);
}

// The start angle of a rotate-to: the rotation within one turn, keeping its sign, and the
// difference to the destination taken the short way round.
void shortestTurn(float current, float destination, float& start, float& diff)
{
    // fmod keeps the sign, so 370 becomes 10 and −370 becomes −10. Example: at 90 heading for 350,
    // diff 260 becomes −100, turning through 0 to −10, which faces the same way as 350.
    start = std::fmod(current, 360.0f);
    diff = destination - start;
    if (diff > 180) diff -= 360;
    if (diff < -180) diff += 360;
}

} // namespace

// --- scale

VeScaleTo* VeScaleTo::create(float duration, float s)
{
    return veCreateAction<VeScaleTo>(duration, s, s);
}

VeScaleTo* VeScaleTo::createWithScaleXY(float duration, float sx, float sy)
{
    return veCreateAction<VeScaleTo>(duration, sx, sy);
}

bool VeScaleTo::initWithDuration(float duration, float sx, float sy)
{
    VeActionInterval::initWithDuration(duration);
    m_fEndScaleX = sx;
    m_fEndScaleY = sy;
    return true;
}

VeObject* VeScaleTo::copyWithZone(VeZone* pZone)
{
    VeZone local;
    VeScaleTo* pCopy = veCopyTarget<VeScaleTo>(pZone, local);
    VeActionInterval::copyWithZone(pZone);
    pCopy->initWithDuration(m_fDuration, m_fEndScaleX, m_fEndScaleY);
    return pCopy;
}

void VeScaleTo::startWithTarget(VeNode* pTarget)
{
    VeActionInterval::startWithTarget(pTarget);
    m_fStartScaleX = pTarget->getScaleX();
    m_fStartScaleY = pTarget->getScaleY();
    // Deltas come from the scale at start: going from 2 to 0.5 gives −1.5, so t 0.5 sets 1.25.
    m_fDeltaX = m_fEndScaleX - m_fStartScaleX;
    m_fDeltaY = m_fEndScaleY - m_fStartScaleY;
}

void VeScaleTo::update(float t)
{
    if (!m_pTarget) return;
    m_pTarget->setScaleX(m_fStartScaleX + m_fDeltaX * t);
    m_pTarget->setScaleY(m_fStartScaleY + m_fDeltaY * t);
}

// --- rotate to

VeRotateTo* VeRotateTo::create(float duration, float fDeltaAngle)
{
    // The angle argument is stored as the destination, not as an offset.
    return veCreateAction<VeRotateTo>(duration, fDeltaAngle, fDeltaAngle);
}

VeRotateTo* VeRotateTo::createWithAngleXY(float duration, float fDeltaAngleX, float fDeltaAngleY)
{
    return veCreateAction<VeRotateTo>(duration, fDeltaAngleX, fDeltaAngleY);
}

bool VeRotateTo::initWithDuration(float duration, float fDeltaAngleX, float fDeltaAngleY)
{
    VeActionInterval::initWithDuration(duration);
    m_fDstAngleX = fDeltaAngleX;
    m_fDstAngleY = fDeltaAngleY;
    return true;
}

VeObject* VeRotateTo::copyWithZone(VeZone* pZone)
{
    VeZone local;
    VeRotateTo* pCopy = veCopyTarget<VeRotateTo>(pZone, local);
    VeActionInterval::copyWithZone(pZone);
    pCopy->initWithDuration(m_fDuration, m_fDstAngleX, m_fDstAngleY);
    return pCopy;
}

void VeRotateTo::startWithTarget(VeNode* pTarget)
{
    VeActionInterval::startWithTarget(pTarget);
    // Each axis takes its own shortest turn.
    shortestTurn(pTarget->getRotationX(), m_fDstAngleX, m_fStartAngleX, m_fDiffAngleX);
    shortestTurn(pTarget->getRotationY(), m_fDstAngleY, m_fStartAngleY, m_fDiffAngleY);
}

void VeRotateTo::update(float t)
{
    if (!m_pTarget) return;
    m_pTarget->setRotationX(m_fStartAngleX + m_fDiffAngleX * t);
    m_pTarget->setRotationY(m_fStartAngleY + m_fDiffAngleY * t);
}

// --- rotate by

VeRotateBy* VeRotateBy::create(float duration, float fDeltaAngle)
{
    return veCreateAction<VeRotateBy>(duration, fDeltaAngle, fDeltaAngle);
}

VeRotateBy* VeRotateBy::createWithAngleXY(float duration, float fDeltaAngleX, float fDeltaAngleY)
{
    return veCreateAction<VeRotateBy>(duration, fDeltaAngleX, fDeltaAngleY);
}

bool VeRotateBy::initWithDuration(float duration, float fDeltaAngleX, float fDeltaAngleY)
{
    VeActionInterval::initWithDuration(duration);
    m_fAngleX = fDeltaAngleX;
    m_fAngleY = fDeltaAngleY;
    return true;
}

VeObject* VeRotateBy::copyWithZone(VeZone* pZone)
{
    VeZone local;
    VeRotateBy* pCopy = veCopyTarget<VeRotateBy>(pZone, local);
    VeActionInterval::copyWithZone(pZone);
    pCopy->initWithDuration(m_fDuration, m_fAngleX, m_fAngleY);
    return pCopy;
}

void VeRotateBy::startWithTarget(VeNode* pTarget)
{
    VeActionInterval::startWithTarget(pTarget);
    // Start angles are not wrapped, so rotating by 90 from 350 ends at 440.
    m_fStartAngleX = pTarget->getRotationX();
    m_fStartAngleY = pTarget->getRotationY();
}

void VeRotateBy::update(float t)
{
    if (!m_pTarget) return;
    m_pTarget->setRotationX(m_fStartAngleX + m_fAngleX * t);
    m_pTarget->setRotationY(m_fStartAngleY + m_fAngleY * t);
}

VeFiniteTimeAction* VeRotateBy::reverse()
{
    return VeRotateBy::createWithAngleXY(m_fDuration, -m_fAngleX, -m_fAngleY);
}

// --- blink

VeBlink* VeBlink::create(float duration, unsigned int uBlinks)
{
    return veCreateAction<VeBlink>(duration, uBlinks);
}

bool VeBlink::initWithDuration(float duration, unsigned int uBlinks)
{
    VeActionInterval::initWithDuration(duration);
    m_nTimes = uBlinks;
    return true;
}

VeObject* VeBlink::copyWithZone(VeZone* pZone)
{
    VeZone local;
    VeBlink* pCopy = veCopyTarget<VeBlink>(pZone, local);
    VeActionInterval::copyWithZone(pZone);
    pCopy->initWithDuration(m_fDuration, m_nTimes);
    return pCopy;
}

void VeBlink::startWithTarget(VeNode* pTarget)
{
    VeActionInterval::startWithTarget(pTarget);
    // The visibility at start is remembered so stop can put it back.
    m_bOriginalState = pTarget->isVisible();
}

void VeBlink::stop()
{
    // Restored before the base stop runs, so a finished or interrupted blink leaves the node as it
    // found it.
    if (m_pTarget) m_pTarget->setVisible(m_bOriginalState);
    VeActionInterval::stop();
}

void VeBlink::update(float t)
{
    // Does nothing once isDone is true; stop restores the original state.
    if (!m_pTarget || isDone()) return;
    // Each blink gets a slice of t, hidden in the slice's first half and visible in its second.
    // With 3 blinks the slice is 1/3: t 0.1 hides the node and t 0.25 shows it.
    const float slice = 1.0f / static_cast<float>(m_nTimes);
    m_pTarget->setVisible(std::fmod(t, slice) > slice / 2.0f);
}

VeFiniteTimeAction* VeBlink::reverse()
{
    // Blinking is symmetric, so the reverse is an identical blink.
    return VeBlink::create(m_fDuration, m_nTimes);
}

// --- fades and tint

VeFadeIn* VeFadeIn::create(float d)
{
    // Only a duration is stored: a fade-in always runs from 0 to 255, whatever the starting
    // opacity.
    return veCreateAction<VeFadeIn>(d);
}

VeObject* VeFadeIn::copyWithZone(VeZone* pZone)
{
    VeZone local;
    VeFadeIn* pCopy = veCopyTarget<VeFadeIn>(pZone, local);
    VeActionInterval::copyWithZone(pZone);
    return pCopy;
}

void VeFadeIn::update(float t)
{
    // Example: t 0.5 gives 127.5, set as 127.
    if (VeRGBAProtocol* rgba = rgbaOf(m_pTarget)) rgba->setOpacity(veActionByte(255 * t));
}

VeFiniteTimeAction* VeFadeIn::reverse()
{
    // The reverse of a fade-in is a fade-out of equal length, and the reverse of a fade-out is a
    // fade-in.
    return VeFadeOut::create(m_fDuration);
}

VeFadeOut* VeFadeOut::create(float d)
{
    return veCreateAction<VeFadeOut>(d);
}

VeObject* VeFadeOut::copyWithZone(VeZone* pZone)
{
    VeZone local;
    VeFadeOut* pCopy = veCopyTarget<VeFadeOut>(pZone, local);
    VeActionInterval::copyWithZone(pZone);
    return pCopy;
}

void VeFadeOut::update(float t)
{
    // Runs from 255 down to 0: t 0.25 gives 191.25, set as 191.
    if (VeRGBAProtocol* rgba = rgbaOf(m_pTarget)) rgba->setOpacity(veActionByte(255 * (1 - t)));
}

VeFiniteTimeAction* VeFadeOut::reverse()
{
    return VeFadeIn::create(m_fDuration);
}

VeFadeTo* VeFadeTo::create(float duration, unsigned char opacity)
{
    return veCreateAction<VeFadeTo>(duration, opacity);
}

bool VeFadeTo::initWithDuration(float duration, unsigned char opacity)
{
    VeActionInterval::initWithDuration(duration);
    m_toOpacity = opacity;
    return true;
}

VeObject* VeFadeTo::copyWithZone(VeZone* pZone)
{
    VeZone local;
    VeFadeTo* pCopy = veCopyTarget<VeFadeTo>(pZone, local);
    VeActionInterval::copyWithZone(pZone);
    pCopy->initWithDuration(m_fDuration, m_toOpacity);
    return pCopy;
}

void VeFadeTo::startWithTarget(VeNode* pTarget)
{
    VeActionInterval::startWithTarget(pTarget);
    // The start opacity is captured only for RGBA targets; update then moves linearly from it to
    // m_toOpacity.
    if (VeRGBAProtocol* rgba = rgbaOf(pTarget)) m_fromOpacity = rgba->getOpacity();
}

void VeFadeTo::update(float t)
{
    if (VeRGBAProtocol* rgba = rgbaOf(m_pTarget))
        rgba->setOpacity(veActionByte(m_fromOpacity + (m_toOpacity - m_fromOpacity) * t));
}

VeTintTo* VeTintTo::create(float duration, unsigned char red, unsigned char green, unsigned char blue)
{
    return veCreateAction<VeTintTo>(duration, red, green, blue);
}

bool VeTintTo::initWithDuration(float duration, unsigned char red, unsigned char green, unsigned char blue)
{
    VeActionInterval::initWithDuration(duration);
    // Channels are held in r, g, b order at indices 0 to 2.
    m_to[0] = red;
    m_to[1] = green;
    m_to[2] = blue;
    return true;
}

VeObject* VeTintTo::copyWithZone(VeZone* pZone)
{
    VeZone local;
    VeTintTo* pCopy = veCopyTarget<VeTintTo>(pZone, local);
    VeActionInterval::copyWithZone(pZone);
    pCopy->initWithDuration(m_fDuration, m_to[0], m_to[1], m_to[2]);
    return pCopy;
}

void VeTintTo::startWithTarget(VeNode* pTarget)
{
    VeActionInterval::startWithTarget(pTarget);
    if (VeRGBAProtocol* rgba = rgbaOf(pTarget)) {
        // The start color is captured only from RGBA targets.
        const VeColor3B& c = rgba->getColor();
        m_from[0] = c.r;
        m_from[1] = c.g;
        m_from[2] = c.b;
    }
}

void VeTintTo::update(float t)
{
    VeRGBAProtocol* rgba = rgbaOf(m_pTarget);
    if (!rgba) return;
    VeColor3B c;
    // Each channel moves linearly and is truncated: red going from 0 to 255 gives 127 at t 0.5.
    c.r = veActionByte(m_from[0] + (m_to[0] - m_from[0]) * t);
    c.g = veActionByte(m_from[1] + (m_to[1] - m_from[1]) * t);
    c.b = veActionByte(m_from[2] + (m_to[2] - m_from[2]) * t);
    rgba->setColor(c);
}

} // namespace ve
