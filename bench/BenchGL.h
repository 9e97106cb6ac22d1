#pragma once
// The headless GL surface of the benchmark run (1024x614, current), made on first use and
// never torn down; nullptr when no surface can be made.
#include "platform/gl/HeadlessSurface.h"

namespace velm::bench {

ve::platform::HeadlessSurface* benchSurface();

}  // namespace velm::bench
