#pragma once
// The touch road shared by the scroll view and the page view: press, move and release of a
// drag, and the phases a child widget reports while the container may take its drag over.

#include "engine/core/VeGeometry.h"

namespace ve::ui {

class Widget;

class UIScrollInterface {
public:
    virtual ~UIScrollInterface() = default;

protected:
    virtual void handlePress(const VePoint& point) = 0;
    virtual void handleMove(const VePoint& point) = 0;
    virtual void handleRelease(const VePoint& point) = 0;
    virtual void interceptChildTouch(int phase, Widget* sender, const VePoint& point) = 0;
};

} // namespace ve::ui
