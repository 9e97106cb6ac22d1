#pragma once
// The headless GL surface of the benchmark run (1024x614, current), made on first use and never
// torn down (GL objects of the engine's caches belong to one context), and a pixel projection.
#include "platform/gl/HeadlessSurface.h"

namespace ve::bench {

// nullptr when no surface can be made.
platform::HeadlessSurface* benchSurface();

// Points are pixels of the 1024 x 614 surface.
void pixelProjection();

}  // namespace ve::bench
