#pragma once
// Reading the drawn frame back from GL, for screenshots and for tests that check pixels.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gl/GLSurface.h"

namespace ve::platform {

// The current framebuffer's pixels as RGBA8888, row 0 at the top (GL's own rows run upwards).
std::vector<std::uint8_t> readFramebuffer(int width, int height);

// The surface's whole frame written as a PNG file.
bool saveScreenshot(GLSurface& surface, const std::string& path, std::string& error);

}  // namespace ve::platform
