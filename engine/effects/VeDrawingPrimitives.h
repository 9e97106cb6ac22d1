#pragma once
// Immediate drawing of untextured shapes in one colour, in the caller's current transform.
// The blend function is left as it is. What is drawn comes from the caller's own state, so a
// change to the shape is the caller's to tell (VeSceneRevision.h); drawing it again is none.

#include "engine/core/VeGeometry.h"

namespace ve {

void veDrawSolidRect(VePoint origin, VePoint destination, const float colour[4]);
void veDrawSolidPoly(const VePoint* points, unsigned int count, const float colour[4]);
// Outline in the current draw colour (white): a loop when closed, else an open strip.
void veDrawPoly(const VePoint* points, unsigned int count, bool closed);
// Releases the program; the next draw takes it again (the director calls this when it ends).
void veDrawFree();

}  // namespace ve
