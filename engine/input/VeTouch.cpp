/*
 * Stores view points as given and converts each to GL through the director only when asked, so the
 * current projection applies.
 */
#include "engine/input/VeTouch.h"

#include "engine/core/VeDirector.h"

namespace ve {

void VeTouch::setTouchInfo(int id, float x, float y)
{
    m_nId = id;
    // The first call leaves the previous point at its default; the start point is captured only
    // once.
    m_prevPoint = m_point;
    m_point = VePoint(x, y);
    if (!m_startPointCaptured) {
        m_startPoint = m_point;
        m_startPointCaptured = true;
    }
}

VePoint VeTouch::getLocation() const
{
    return VeDirector::sharedDirector()->convertToGL(m_point);
}

VePoint VeTouch::getPreviousLocation() const
{
    return VeDirector::sharedDirector()->convertToGL(m_prevPoint);
}

VePoint VeTouch::getStartLocation() const
{
    return VeDirector::sharedDirector()->convertToGL(m_startPoint);
}

VePoint VeTouch::getDelta() const
{
    // Both ends converted first, so the delta is in GL points.
    return getLocation() - getPreviousLocation();
}

} // namespace ve
