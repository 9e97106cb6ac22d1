/*
 * Reads the current GL framebuffer as RGBA bytes and reorders glReadPixels's bottom-up rows into
 * top-down ones. saveScreenshot makes the surface current first, then reads its full size and
 * writes the pixels as a PNG.
 */
#include "platform/gl/FrameCapture.h"

#include <GLES2/gl2.h>

#include <algorithm>

#include "platform/image/Image.h"

namespace ve::platform {

void readFramebufferRows(int width, int height, std::vector<std::uint8_t>& rows)
{
    if (width <= 0 || height <= 0) {
        rows.clear();
        return;
    }
    rows.resize(static_cast<std::size_t>(width) * 4 * static_cast<std::size_t>(height));
    // Packs rows with no padding, so each row is exactly width*4 bytes, matching the size the
    // buffer was given.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
}

std::vector<std::uint8_t> flipRows(const std::vector<std::uint8_t>& rows, int width, int height)
{
    if (width <= 0 || height <= 0) return {};
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> topDown(rows.size());
    // Output row y takes input row height-1-y; for height 3, row 0 takes row 2. The size check
    // stops early on a short buffer, leaving the remaining rows zero.
    for (int y = 0; y < height && stride * static_cast<std::size_t>(y + 1) <= rows.size(); ++y)
        std::copy_n(rows.data() + stride * static_cast<std::size_t>(height - 1 - y), stride,
                    topDown.data() + stride * static_cast<std::size_t>(y));
    return topDown;
}

std::vector<std::uint8_t> readFramebuffer(int width, int height)
{
    std::vector<std::uint8_t> bottomUp;
    readFramebufferRows(width, height, bottomUp);
    return flipRows(bottomUp, width, height);
}

bool saveScreenshot(GLSurface& surface, const std::string& path, std::string& error)
{
    if (!surface.makeCurrent()) {
        error = "screenshot: the GL surface is not ready";
        return false;
    }
    const std::vector<std::uint8_t> pixels = readFramebuffer(surface.width(), surface.height());
    return writePngFile(path, pixels.data(), surface.width(), surface.height(), error);
}

}  // namespace ve::platform
