#pragma once
// The touch road shared by the scroll view and the page view: press, move and release of a
// drag, the phases a child widget reports while the container may take its drag over, and the
// mouse wheel of a windowed run, which scrolls as a short drag would.

#include "engine/core/VeGeometry.h"

namespace ve::ui {

class Widget;

class UIScrollInterface {
public:
    virtual ~UIScrollInterface() = default;
    // Notches to the right and up (fractions from smooth-scrolling devices).
    virtual void handleWheel(float notchesRight, float notchesUp) = 0;

protected:
    virtual void handlePress(const VePoint& point) = 0;
    virtual void handleMove(const VePoint& point) = 0;
    virtual void handleRelease(const VePoint& point) = 0;
    virtual void interceptChildTouch(int phase, Widget* sender, const VePoint& point) = 0;
};

} // namespace ve::ui
