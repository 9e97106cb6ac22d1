#pragma once
// An ordered list of points that callers build paths from.

#include "engine/core/VeGeometry.h"
#include "engine/core/VeObject.h"

#include <memory>
#include <vector>

namespace ve {

class VePointArray : public VeObject {
public:
    static VePointArray* create();

    void addControlPoint(const VePoint& controlPoint);
    // The point at min(index, count - 1); the array must not be empty.
    VePoint getControlPointAtIndex(unsigned int index) const;
    unsigned int count() const { return static_cast<unsigned int>(m_controlPoints.size()); }
    void setControlPoints(std::vector<VePoint> controlPoints);
    const std::vector<VePoint>& getControlPoints() const { return m_controlPoints; }

    VeObject* copyWithZone(VeZone* pZone) override;

private:
    std::vector<VePoint> m_controlPoints;
};

} // namespace ve
