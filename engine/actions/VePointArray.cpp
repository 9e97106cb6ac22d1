/*
 * Keeps an ordered vector of points. Reads past the end are clamped to the last point, and copies
 * duplicate the whole vector.
 */
#include "engine/actions/VePointArray.h"

#include "platform/base/VeAssert.h"

#include <algorithm>

namespace ve {

VePointArray* VePointArray::create()
{
    auto* pRet = new VePointArray();
    pRet->autorelease();
    return pRet;
}

void VePointArray::addControlPoint(const VePoint& controlPoint)
{
    m_controlPoints.push_back(controlPoint);
}

VePoint VePointArray::getControlPointAtIndex(unsigned int index) const
{
    VE_ASSERT(!m_controlPoints.empty(), "no control point to return");
    // Index 5 on three points returns the point at index 2.
    return m_controlPoints[std::min<size_t>(index, m_controlPoints.size() - 1)];
}

void VePointArray::setControlPoints(std::vector<VePoint> controlPoints)
{
    // The vector is taken by value and moved in, so a caller passing a temporary avoids a second
    // copy.
    m_controlPoints = std::move(controlPoints);
}

VeObject* VePointArray::copyWithZone(VeZone* pZone)
{
    auto* pCopy = new VePointArray();
    pCopy->m_controlPoints = m_controlPoints;
    return pCopy;
}

} // namespace ve
