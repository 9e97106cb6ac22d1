#include "platform/gl/FrameCapture.h"

#include <GLES2/gl2.h>

#include <algorithm>

#include "platform/image/Image.h"

namespace ve::platform {

std::vector<std::uint8_t> readFramebuffer(int width, int height)
{
    if (width <= 0 || height <= 0) return {};
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> bottomUp(stride * static_cast<std::size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<std::uint8_t> topDown(bottomUp.size());
    for (int y = 0; y < height; ++y)
        std::copy_n(bottomUp.data() + stride * static_cast<std::size_t>(height - 1 - y), stride,
                    topDown.data() + stride * static_cast<std::size_t>(y));
    return topDown;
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
