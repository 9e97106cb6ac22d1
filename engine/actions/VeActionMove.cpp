/*
 * Implements line, jump and cubic-curve movement. Each update turns progress t into an offset from
 * the start position and hands it to placeStacked. The "to" classes keep their absolute goal and
 * rebuild the inherited offset in startWithTarget, so a reused action aims from wherever the node
 * is at that start. copyWithZone re-initialises the copy with this action's duration and
 * parameters.
 */
#include "engine/actions/VeActionMove.h"

#include "engine/core/VeNode.h"

#include <cmath>

namespace ve {

namespace {

// Takes in what moved the node since this action's previous update, then places it at start +
// offset; concurrent movers therefore add up.
void placeStacked(VeNode* pTarget, VePoint& start, VePoint& previous, const VePoint& offset)
{
    // Example: start (0,0), previous (0,0), another action has moved the node to (5,0), offset
    // (10,0). Start becomes (5,0) and the node lands at (15,0).
    start = start + (pTarget->getPosition() - previous);
    const VePoint now = start + offset;
    pTarget->setPosition(now);
    previous = now;
}

float bezierAt(float a, float b, float c, float d, float t)
{
    // Cubic Bernstein form: t 0 gives a, t 1 gives d, and b and c pull the curve between them.
    return std::pow(1 - t, 3.0f) * a + 3 * t * std::pow(1 - t, 2.0f) * b + 3 * std::pow(t, 2.0f) * (1 - t) * c +
           std::pow(t, 3.0f) * d;
}

} // namespace

// --- move

VeMoveBy* VeMoveBy::create(float duration, const VePoint& deltaPosition)
{
    return veCreateAction<VeMoveBy>(duration, deltaPosition);
}

bool VeMoveBy::initWithDuration(float duration, const VePoint& deltaPosition)
{
    VeActionInterval::initWithDuration(duration);
    m_positionDelta = deltaPosition;
    return true;
}

VeObject* VeMoveBy::copyWithZone(VeZone* pZone)
{
    VeZone local;
    VeMoveBy* pCopy = veCopyTarget<VeMoveBy>(pZone, local);
    VeActionInterval::copyWithZone(pZone);
    pCopy->initWithDuration(m_fDuration, m_positionDelta);
    return pCopy;
}

void VeMoveBy::startWithTarget(VeNode* pTarget)
{
    VeActionInterval::startWithTarget(pTarget);
    // Start and previous are set equal so the first update folds in no outside movement.
    m_previousPosition = m_startPosition = pTarget->getPosition();
}

void VeMoveBy::update(float t)
{
    // Example: delta (100,0) at t 0.5 places the node at start + (50,0).
    if (m_pTarget) placeStacked(m_pTarget, m_startPosition, m_previousPosition, m_positionDelta * t);
}

VeFiniteTimeAction* VeMoveBy::reverse()
{
    return VeMoveBy::create(m_fDuration, -m_positionDelta);
}

VeMoveTo* VeMoveTo::create(float duration, const VePoint& position)
{
    return veCreateAction<VeMoveTo>(duration, position);
}

bool VeMoveTo::initWithDuration(float duration, const VePoint& position)
{
    VeActionInterval::initWithDuration(duration);
    m_endPosition = position;
    return true;
}

VeObject* VeMoveTo::copyWithZone(VeZone* pZone)
{
    VeZone local;
    VeMoveTo* pCopy = veCopyTarget<VeMoveTo>(pZone, local);
    VeMoveBy::copyWithZone(pZone);
    pCopy->initWithDuration(m_fDuration, m_endPosition);
    return pCopy;
}

void VeMoveTo::startWithTarget(VeNode* pTarget)
{
    VeMoveBy::startWithTarget(pTarget);
    // Delta is taken from the position at this start: end (100,50) reached from (40,10) gives
    // (60,40).
    m_positionDelta = m_endPosition - pTarget->getPosition();
}

// --- jump

VeJumpBy* VeJumpBy::create(float duration, const VePoint& position, float height, unsigned int jumps)
{
    return veCreateAction<VeJumpBy>(duration, position, height, jumps);
}

bool VeJumpBy::initWithDuration(float duration, const VePoint& position, float height, unsigned int jumps)
{
    VeActionInterval::initWithDuration(duration);
    m_delta = position;
    m_height = height;
    m_nJumps = jumps;
    return true;
}

VeObject* VeJumpBy::copyWithZone(VeZone* pZone)
{
    VeZone local;
    VeJumpBy* pCopy = veCopyTarget<VeJumpBy>(pZone, local);
    VeActionInterval::copyWithZone(pZone);
    pCopy->initWithDuration(m_fDuration, m_delta, m_height, m_nJumps);
    return pCopy;
}

void VeJumpBy::startWithTarget(VeNode* pTarget)
{
    VeActionInterval::startWithTarget(pTarget);
    m_previousPos = m_startPosition = pTarget->getPosition();
}

void VeJumpBy::update(float t)
{
    if (!m_pTarget) return;
    // frac is the progress within the current hop. 4·frac·(1−frac) is 0 at each hop's ends and 1
    // at its middle, so the arc peaks at m_height. Example: with 2 jumps, t 0.25 gives frac 0.5, a
    // full-height arc above the line, and t 0.5 gives frac 0. At t 1 frac is 0, so the node ends
    // on the straight line to delta.
    const float frac = std::fmod(t * static_cast<float>(m_nJumps), 1.0f);
    const float y = m_height * 4 * frac * (1 - frac) + m_delta.y * t;
    placeStacked(m_pTarget, m_startPosition, m_previousPos, VePoint(m_delta.x * t, y));
}

VeFiniteTimeAction* VeJumpBy::reverse()
{
    // Height and jump count are kept; only the displacement is negated.
    return VeJumpBy::create(m_fDuration, -m_delta, m_height, m_nJumps);
}

VeJumpTo* VeJumpTo::create(float duration, const VePoint& position, float height, unsigned int jumps)
{
    return veCreateAction<VeJumpTo>(duration, position, height, jumps);
}

bool VeJumpTo::initWithDuration(float duration, const VePoint& position, float height, unsigned int jumps)
{
    // The By init also stores position as delta; startWithTarget replaces it.
    VeJumpBy::initWithDuration(duration, position, height, jumps);
    m_endPosition = position;
    return true;
}

VeObject* VeJumpTo::copyWithZone(VeZone* pZone)
{
    VeZone local;
    VeJumpTo* pCopy = veCopyTarget<VeJumpTo>(pZone, local);
    VeJumpBy::copyWithZone(pZone);
    pCopy->initWithDuration(m_fDuration, m_endPosition, m_height, m_nJumps);
    return pCopy;
}

void VeJumpTo::startWithTarget(VeNode* pTarget)
{
    VeJumpBy::startWithTarget(pTarget);
    // Uses the start just captured by JumpBy::startWithTarget, so height and hops stay while the
    // delta now aims at the end point.
    m_delta = m_endPosition - m_startPosition;
}

// --- bezier

VeBezierBy* VeBezierBy::create(float t, const veBezierConfig& c)
{
    return veCreateAction<VeBezierBy>(t, c);
}

bool VeBezierBy::initWithDuration(float t, const veBezierConfig& c)
{
    VeActionInterval::initWithDuration(t);
    m_sConfig = c;
    return true;
}

VeObject* VeBezierBy::copyWithZone(VeZone* pZone)
{
    VeZone local;
    VeBezierBy* pCopy = veCopyTarget<VeBezierBy>(pZone, local);
    VeActionInterval::copyWithZone(pZone);
    pCopy->initWithDuration(m_fDuration, m_sConfig);
    return pCopy;
}

void VeBezierBy::startWithTarget(VeNode* pTarget)
{
    VeActionInterval::startWithTarget(pTarget);
    m_previousPosition = m_startPosition = pTarget->getPosition();
}

void VeBezierBy::update(float t)
{
    if (!m_pTarget) return;
    const veBezierConfig& c = m_sConfig;
    // A first point of 0 makes the curve start at zero offset; at t 1 it reaches endPosition.
    const VePoint offset(bezierAt(0, c.controlPoint_1.x, c.controlPoint_2.x, c.endPosition.x, t),
                         bezierAt(0, c.controlPoint_1.y, c.controlPoint_2.y, c.endPosition.y, t));
    placeStacked(m_pTarget, m_startPosition, m_previousPosition, offset);
}

VeFiniteTimeAction* VeBezierBy::reverse()
{
    veBezierConfig r;
    // Runs the same curve backwards from the old end, with control points swapped and shifted by
    // −end. Example: end (100,0), c1 (0,50), c2 (100,50) give end (−100,0), c1 (0,50), c2
    // (−100,50).
    r.endPosition = -m_sConfig.endPosition;
    r.controlPoint_1 = m_sConfig.controlPoint_2 - m_sConfig.endPosition;
    r.controlPoint_2 = m_sConfig.controlPoint_1 - m_sConfig.endPosition;
    return VeBezierBy::create(m_fDuration, r);
}

VeBezierTo* VeBezierTo::create(float t, const veBezierConfig& c)
{
    return veCreateAction<VeBezierTo>(t, c);
}

bool VeBezierTo::initWithDuration(float t, const veBezierConfig& c)
{
    VeActionInterval::initWithDuration(t);
    // The absolute points stay in m_sToConfig; m_sConfig is rebuilt from them at each start.
    m_sToConfig = c;
    return true;
}

VeObject* VeBezierTo::copyWithZone(VeZone* pZone)
{
    VeZone local;
    VeBezierTo* pCopy = veCopyTarget<VeBezierTo>(pZone, local);
    VeBezierBy::copyWithZone(pZone);
    pCopy->initWithDuration(m_fDuration, m_sToConfig);
    return pCopy;
}

void VeBezierTo::startWithTarget(VeNode* pTarget)
{
    VeBezierBy::startWithTarget(pTarget);
    // Converts absolute points to offsets from the start just captured: end (100,0) from start
    // (20,0) becomes (80,0).
    m_sConfig.controlPoint_1 = m_sToConfig.controlPoint_1 - m_startPosition;
    m_sConfig.controlPoint_2 = m_sToConfig.controlPoint_2 - m_startPosition;
    m_sConfig.endPosition = m_sToConfig.endPosition - m_startPosition;
}

} // namespace ve
