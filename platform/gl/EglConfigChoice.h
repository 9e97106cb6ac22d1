#pragma once
// Picking a framebuffer layout from what the driver offers. Kept apart from EGL itself so the
// preference order is one plain function over plain records.

#include <optional>
#include <vector>

#include "platform/gl/GLSurface.h"

namespace ve::platform {

struct ConfigCandidate {
    int id = 0;  // the backend's handle (index into its own config list)
    int red = 0, green = 0, blue = 0, alpha = 0;
    int depth = 0, stencil = 0, samples = 0;
    bool es2Renderable = false;
};

struct ConfigChoice {
    int id = 0;
    SurfaceFormat format;
};

// The best candidate of the earliest tier that has one; within a tier the closest fit
// (no multisampling, then the fewest surplus alpha/depth/stencil bits). Nothing when no
// candidate can render ES2 at all.
std::optional<ConfigChoice> chooseConfig(const std::vector<ConfigCandidate>& candidates);

}  // namespace ve::platform
