/*
 * Lazily makes a single headless GL surface and keeps it for the life of the process. It reads the
 * current framebuffer back into a Frame of 4-byte RGBA pixels, writes frames as PNG files, and
 * checks that a rectangle of pixels is near one colour. GLTest::SetUp gets the shared surface,
 * makes it current and sets a viewport that covers the whole surface, so readBack reads what a
 * case drew. regionMatches checks the region against the frame before reading any pixel.
 */
#include "tests/support/GLTestSupport.h"

#include <GLES2/gl2.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/gl/FrameCapture.h"
#include "platform/gl/HeadlessSurface.h"
#include "platform/image/Image.h"

namespace ve::test {

Rgba Frame::at(int x, int y) const
{
    // Four bytes per pixel and width pixels per row: in a frame 4 pixels wide, pixel (1,1) starts
    // at (1*4+1)*4 = 20. There is no bounds check, so callers must keep x and y inside the frame.
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
    return Rgba{rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

platform::GLSurface* sharedSurface(std::string* error)
{
    // Only the first call's create fills this, so later calls with no surface copy the same text.
    static std::string creationError;
    // Kept until the process ends, never destroyed: tearing the display down unloads the Mesa
    // driver, after which the leak checker cannot name (or be told to ignore) the driver's
    // own small leaks.
    static platform::HeadlessSurface* surface =
        platform::HeadlessSurface::create(platform::HeadlessOptions{}, creationError).release();
    // The static is initialised once, so a failed create is never retried and every later call
    // also returns nullptr.
    if (!surface) {
        if (error) *error = creationError;
        return nullptr;
    }
    // Made current on every call, so each caller gets it current whatever context was current
    // before.
    surface->makeCurrent();
    return surface;
}

Frame readFrame(int width, int height)
{
    Frame frame;
    frame.width = width;
    frame.height = height;
    frame.rgba = platform::readFramebuffer(width, height);
    return frame;
}

Frame readFrame(const platform::GLSurface& surface)
{
    return readFrame(surface.width(), surface.height());
}

bool writeFramePng(const Frame& frame, const std::string& path, std::string& error)
{
    return platform::writePngFile(path, frame.rgba.data(), frame.width, frame.height, error);
}

::testing::AssertionResult regionMatches(const Frame& frame, const Region& region, Rgba colour,
                                         int tolerance)
{
    // Empty or out-of-frame regions fail here with both sizes named, so frame.at below never reads
    // past rgba.
    if (region.width <= 0 || region.height <= 0 || region.x < 0 || region.y < 0 ||
        region.x + region.width > frame.width || region.y + region.height > frame.height) {
        return ::testing::AssertionFailure()
               << "region (" << region.x << "," << region.y << " " << region.width << "x"
               << region.height << ") is not inside the " << frame.width << "x" << frame.height
               << " frame";
    }
    // Compares each channel as an absolute difference: with tolerance 2, a wanted 128 accepts 126
    // to 130.
    auto near = [tolerance](int got, int want) { return std::abs(got - want) <= tolerance; };
    for (int y = region.y; y < region.y + region.height; ++y) {
        for (int x = region.x; x < region.x + region.width; ++x) {
            const Rgba p = frame.at(x, y);
            if (near(p.r, colour.r) && near(p.g, colour.g) && near(p.b, colour.b) &&
                near(p.a, colour.a))
                continue;
            char text[200];
            // snprintf truncates a message that is too long rather than writing past text.
            std::snprintf(text, sizeof text,
                          "pixel (%d,%d) is RGBA(%d,%d,%d,%d), wanted RGBA(%d,%d,%d,%d) +-%d", x,
                          y, p.r, p.g, p.b, p.a, colour.r, colour.g, colour.b, colour.a,
                          tolerance);
            // Stops at the first mismatch, scanning the top row first and left to right.
            return ::testing::AssertionFailure() << text;
        }
    }
    return ::testing::AssertionSuccess();
}

void GLTest::SetUp()
{
    std::string error;
    surface_ = sharedSurface(&error);
    // A fatal assertion in SetUp ends SetUp and GoogleTest skips the case body, so the viewport
    // call never sees a null surface.
    ASSERT_NE(surface_, nullptr) << "no GL surface: " << error;
    glViewport(0, 0, surface_->width(), surface_->height());
}

}  // namespace ve::test
