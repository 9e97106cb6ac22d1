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

    // The clocks a press tells when it was made on: the director's frame clock (a scripted
    // press, on the run's virtual clock) or the platform's monotonic clock (an input event). In
    // velm the director reads its frame time from the monotonic clock: the two are one.
    enum class Clock { Frame, Platform };
    // When the press was made, in seconds on getMadeOn()'s clock, negative when its maker did
    // not tell (the earliest it can have been made, where the maker knows no better). A frame
    // that took long delays when a press is handled, not when it was made.
    double getMadeAt() const { return m_madeAt; }
    Clock getMadeOn() const { return m_madeOn; }
    void setMadeAt(double seconds, Clock clock = Clock::Frame)
    {
        m_madeAt = seconds;
        m_madeOn = clock;
    }

private:
    int m_nId = 0;
    bool m_startPointCaptured = false;
    VePoint m_startPoint;
    VePoint m_point;
    VePoint m_prevPoint;
    double m_madeAt = -1;
    Clock m_madeOn = Clock::Frame;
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
