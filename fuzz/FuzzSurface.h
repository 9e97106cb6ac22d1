#pragma once
// One small headless GL context for the fuzz targets whose code makes textures, made on first
// use and kept for the process.
#include <memory>
#include <string>

#include "engine/core/VeConfiguration.h"
#include "engine/render/VeGLExtensions.h"
#include "platform/gl/HeadlessSurface.h"

// False when no GL context can be made (the target then skips its input).
inline bool fuzzGLContext()
{
    static std::unique_ptr<ve::platform::HeadlessSurface> surface = [] {
        std::string error;
        ve::platform::HeadlessOptions options;
        options.width = 16;
        options.height = 16;
        auto created = ve::platform::HeadlessSurface::create(options, error);
        if (created) {
            created->makeCurrent();
            ve::VeConfiguration::sharedConfiguration()->gatherGLCapabilities();
            ve::platform::HeadlessSurface* s = created.get();
            ve::veGLSetProcLoader([s](const char* name) { return s->procAddress(name); });
        }
        return created;
    }();
    return surface != nullptr;
}
