#pragma once
// Shared set-up of the rendering tests: the headless GL surface with the engine's GL state,
// a pixel-exact orthographic projection (GL y up, frame rows top down), and helpers to draw a
// texture and to write image fixtures into a temporary directory.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/GLTestSupport.h"

namespace ve {
class VeTexture2D;
}

namespace ve::test::render {

class RenderTest : public GLTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Clears to opaque black.
    void clear();
    // Draws the texture over the rectangle (GL coordinates, pixels) with plain texturing.
    void drawTexture(VeTexture2D* texture, float x, float y, float w, float h,
                     unsigned int blendSrc = 1 /* GL_ONE */, unsigned int blendDst = 0x0303 /* GL_ONE_MINUS_SRC_ALPHA */);
    // The pixel at GL coordinates (x up from the bottom).
    Rgba pixelAt(const Frame& frame, int x, int y) const { return frame.at(x, frame.height - 1 - y); }
    // A frame region given in GL coordinates.
    Region glRegion(const Frame& frame, int x, int y, int w, int h) const
    {
        return Region{x, frame.height - y - h, w, h};
    }
    // Writes bytes under a fresh temporary directory and returns the full path.
    std::string writeFile(const std::string& name, const std::vector<std::uint8_t>& bytes);
    std::string writeFile(const std::string& name, const std::string& bytes)
    {
        return writeFile(name, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    }

    std::string tempDir_;
};

// A solid-colour RGBA image as PNG bytes (straight alpha).
std::vector<std::uint8_t> pngBytes(int width, int height, std::vector<std::uint8_t> rgba);
std::vector<std::uint8_t> solidPng(int width, int height, Rgba colour);

}  // namespace ve::test::render
