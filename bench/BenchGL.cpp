#include "bench/BenchGL.h"

#include <string>

#include "engine/core/VeConfiguration.h"
#include "engine/render/VeGLExtensions.h"

namespace velm::bench {

ve::platform::HeadlessSurface* benchSurface()
{
    // Unloading the driver mid-run helps nobody.
    static ve::platform::HeadlessSurface* surface = [] {
        std::string error;
        ve::platform::HeadlessSurface* s =
            ve::platform::HeadlessSurface::create(ve::platform::HeadlessOptions{}, error).release();
        if (s) {
            s->makeCurrent();
            ve::VeConfiguration::sharedConfiguration()->gatherGLCapabilities();
            ve::veGLSetProcLoader([s](const char* name) { return s->procAddress(name); });
        }
        return s;
    }();
    return surface;
}

}  // namespace velm::bench
