#pragma once
// GL test helpers: one headless surface per test binary, frame read-back with row 0 at the
// top, PNG dumps of frames, and pixel-region checks that say where they failed.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gl/GLSurface.h"

namespace ve::test {

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
};

struct Frame {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // row 0 is the top of the picture

    Rgba at(int x, int y) const;
};

struct Region {
    int x = 0, y = 0, width = 0, height = 0;  // top-left origin, like Frame
};

// The process-wide surface (1024x614), made on first use and current on return. nullptr when
// it cannot be made; error then holds why.
platform::GLSurface* sharedSurface(std::string* error = nullptr);

// Reads the whole current framebuffer.
Frame readFrame(int width, int height);
Frame readFrame(const platform::GLSurface& surface);

bool writeFramePng(const Frame& frame, const std::string& path, std::string& error);

// Success when every pixel of the region is within tolerance of colour on each channel;
// otherwise names the first bad pixel, what it held and what was wanted.
::testing::AssertionResult regionMatches(const Frame& frame, const Region& region, Rgba colour,
                                         int tolerance);

// Base for tests that draw: makes the shared surface current with a full-frame viewport and
// fails the test (not the binary) when there is no GL.
class GLTest : public ::testing::Test {
protected:
    void SetUp() override;
    Frame readBack() const { return readFrame(*surface_); }
    platform::GLSurface& surface() const { return *surface_; }

private:
    platform::GLSurface* surface_ = nullptr;
};

}  // namespace ve::test
