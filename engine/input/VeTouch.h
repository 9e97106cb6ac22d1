#pragma once
// One touch in design points (origin top left of the design area), kept in one of five slots
// from the finger's first contact until it lifts.

#include "engine/core/VeGeometry.h"
#include "engine/core/VeObject.h"

namespace ve {

class VeSet;

class VeTouch : public VeObject {
public:
    VeTouch() = default;

    VePoint getLocationInView() const { return m_point; }
    VePoint getPreviousLocationInView() const { return m_prevPoint; }
    VePoint getStartLocationInView() const { return m_startPoint; }
    // GL coordinates (origin bottom left) through the director's projection.
    VePoint getLocation() const;
    VePoint getPreviousLocation() const;
    VePoint getStartLocation() const;
    VePoint getDelta() const;

    void setTouchInfo(int id, float x, float y);
    int getID() const { return m_nId; }

    // When the press was made, in seconds, negative when its maker did not tell: the time of
    // the input event (the platform's monotonic clock, on which the director's frame time runs
    // too) or of a scripted press (the run's virtual clock). A frame that took long delays when
    // a press is handled, not when it was made.
    double getMadeAt() const { return m_madeAt; }
    void setMadeAt(double seconds) { m_madeAt = seconds; }

private:
    int m_nId = 0;
    bool m_startPointCaptured = false;
    VePoint m_startPoint;
    VePoint m_point;
    VePoint m_prevPoint;
    double m_madeAt = -1;
};

class VeEvent : public VeObject {};

// Receiver of touch sets from the GL view.
class EGLTouchDelegate {
public:
    virtual void touchesBegan(VeSet* touches, VeEvent* pEvent) = 0;
    virtual void touchesMoved(VeSet* touches, VeEvent* pEvent) = 0;
    virtual void touchesEnded(VeSet* touches, VeEvent* pEvent) = 0;
    virtual void touchesCancelled(VeSet* touches, VeEvent* pEvent) = 0;
    // A mouse wheel turned over the point (design points, origin top left): notches to the
    // right and up. Windowed runs only; a phone has no wheel.
    virtual void wheelScrolled(const VePoint& locationInView, float notchesRight, float notchesUp) {}
    virtual ~EGLTouchDelegate() = default;
};

} // namespace ve
