#pragma once
// Reading the drawn frame back from GL, for screenshots and for tests that check pixels.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gl/GLSurface.h"

namespace ve::platform {

// The current framebuffer's pixels as RGBA8888, row 0 at the top (GL's own rows run upwards).
std::vector<std::uint8_t> readFramebuffer(int width, int height);

// The same pixels in GL's own row order (row 0 at the bottom), into `rows`, whose storage is kept
// from one call to the next: for comparing frames often without a fresh frame-sized allocation
// (and its page faults) each time.
void readFramebufferRows(int width, int height, std::vector<std::uint8_t>& rows);

// Pixels in GL's row order turned into row 0 at the top.
std::vector<std::uint8_t> flipRows(const std::vector<std::uint8_t>& rows, int width, int height);

// The surface's whole frame written as a PNG file.
bool saveScreenshot(GLSurface& surface, const std::string& path, std::string& error);

}  // namespace ve::platform
