#pragma once
// The headless GL surface benchmarks draw on: one for the whole run, never torn down (unloading
// the driver mid-run helps nobody). Null when no GL is available.

#include "engine/core/VeConfiguration.h"
#include "engine/math/kmGLMatrix.h"
#include "engine/render/VeGLExtensions.h"
#include "platform/gl/HeadlessSurface.h"

#include <string>

namespace ve::bench {

inline platform::HeadlessSurface* benchSurface()
{
    static platform::HeadlessSurface* surface = [] {
        std::string error;
        platform::HeadlessSurface* s = platform::HeadlessSurface::create(platform::HeadlessOptions{}, error).release();
        if (s) {
            s->makeCurrent();
            VeConfiguration::sharedConfiguration()->gatherGLCapabilities();
            veGLSetProcLoader([s](const char* name) { return s->procAddress(name); });
        }
        return s;
    }();
    return surface;
}

// Points are pixels of the 1024 x 614 surface, origin at the bottom left.
inline void setFlatProjection()
{
    kmMat4 ortho;
    kmMat4OrthographicProjection(&ortho, 0, 1024, 0, 614, -1024, 1024);
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLLoadIdentity();
    kmGLMultMatrix(&ortho);
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLLoadIdentity();
}

} // namespace ve::bench

// Benchmark files written against the unqualified name.
using ve::bench::benchSurface;
