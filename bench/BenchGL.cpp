#include "bench/BenchGL.h"

#include <string>

#include "engine/core/VeConfiguration.h"
#include "engine/math/kmGLMatrix.h"
#include "engine/math/kmMat4.h"
#include "engine/render/VeGLExtensions.h"

namespace ve::bench {

platform::HeadlessSurface* benchSurface()
{
    // Unloading the driver mid-run helps nobody.
    static platform::HeadlessSurface* surface = [] {
        std::string error;
        platform::HeadlessSurface* s =
            platform::HeadlessSurface::create(platform::HeadlessOptions{}, error).release();
        if (s) {
            s->makeCurrent();
            VeConfiguration::sharedConfiguration()->gatherGLCapabilities();
            veGLSetProcLoader([s](const char* name) { return s->procAddress(name); });
        }
        return s;
    }();
    return surface;
}

void pixelProjection()
{
    kmMat4 ortho;
    kmMat4OrthographicProjection(&ortho, 0, 1024, 0, 614, -1024, 1024);
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLLoadIdentity();
    kmGLMultMatrix(&ortho);
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLLoadIdentity();
}

}  // namespace ve::bench
