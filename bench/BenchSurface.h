#pragma once
// The one headless GL surface of a benchmark run, shared by every benchmark file (GL objects
// of the engine's caches belong to one context), made on first use and never torn down.

#include "engine/core/VeConfiguration.h"
#include "engine/render/VeGLExtensions.h"
#include "platform/gl/HeadlessSurface.h"

#include <string>

inline ve::platform::HeadlessSurface* benchSurface()
{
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
