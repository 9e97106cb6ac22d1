// The headless GL surface: config preference, a real ES2 context that clears and reads back
// the right pixels the right way up, and a lifetime that does not disturb other surfaces.

#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/AddressSanitizer.h"
#include "platform/gl/EglConfigChoice.h"
#include "platform/gl/FrameCapture.h"
#include "platform/gl/HeadlessSurface.h"
#include "platform/image/Image.h"
#include "tests/support/GLTestSupport.h"
#include "tests/support/TempDir.h"

namespace ve::test {
namespace {

using platform::ConfigCandidate;
using platform::ConfigTier;

// Builds a candidate from its id, channel bits, depth, stencil, sample count and ES2 support; the
// cases leave every non-ES2 candidate unchosen.
ConfigCandidate config(int id, int r, int g, int b, int a, int depth, int stencil, int samples = 0,
                       bool es2 = true)
{
    return ConfigCandidate{id, r, g, b, a, depth, stencil, samples, es2};
}

TEST(ConfigChoice, FollowsThePreferenceOrder)
{
    struct Case {
        const char* name;
        std::vector<ConfigCandidate> offered;
        int chosen;  // -1: none
        ConfigTier tier;
    };
    // The tiers run from 565 with depth 24 and stencil 8, through 565 with depth 16, then 888 with
    // stencil, to any ES2 config. Within a tier a single-sampled config beats a multisampled one,
    // depth 24 beats 32, and less alpha wins.
    const Case cases[] = {
        {"565 d24s8 beats 8888 and deeper 565",
         {config(0, 8, 8, 8, 8, 24, 8), config(1, 5, 6, 5, 0, 32, 8), config(2, 5, 6, 5, 0, 24, 8)},
         2, ConfigTier::Rgb565Depth24Stencil8},
        {"multisampled 565 loses to single-sampled",
         {config(0, 5, 6, 5, 0, 24, 8, 4), config(1, 5, 6, 5, 0, 24, 8)}, 1,
         ConfigTier::Rgb565Depth24Stencil8},
        {"no stencil: 565 depth 16",
         {config(0, 8, 8, 8, 0, 24, 8), config(1, 5, 6, 5, 0, 24, 0), config(2, 5, 6, 5, 0, 16, 0)},
         2, ConfigTier::Rgb565Depth16},
        {"no 565: 888 with stencil, least alpha",
         {config(0, 8, 8, 8, 8, 24, 8), config(1, 8, 8, 8, 0, 24, 8), config(2, 10, 10, 10, 2, 0, 0)},
         1, ConfigTier::Rgb888Stencil8},
        {"only odd configs: anything ES2",
         {config(0, 10, 10, 10, 2, 0, 0, 0, false), config(1, 10, 10, 10, 2, 0, 0)}, 1,
         ConfigTier::AnyEs2},
        {"no ES2 config", {config(0, 5, 6, 5, 0, 24, 8, 0, false)}, -1, ConfigTier::AnyEs2},
        {"nothing offered", {}, -1, ConfigTier::AnyEs2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Returns an empty optional when nothing is offered or no candidate supports ES2;
        // otherwise the chosen id and its tier.
        const auto choice = platform::chooseConfig(c.offered);
        if (c.chosen < 0) {
            EXPECT_FALSE(choice.has_value());
            continue;
        }
        ASSERT_TRUE(choice.has_value());
        EXPECT_EQ(choice->id, c.chosen);
        EXPECT_EQ(choice->format.tier, c.tier);
    }
}

// Uses GLTest's surface, current on entry to each test, which these tests expect to be 1024 by
// 614.
class HeadlessSurfaceTest : public GLTest {};

TEST_F(HeadlessSurfaceTest, HasTheDesignSizeAndThePreferredConfig)
{
    EXPECT_TRUE(surface().isReady());
    EXPECT_EQ(surface().width(), 1024);
    EXPECT_EQ(surface().height(), 614);
    // Mesa's llvmpipe offers the first choice; a fallback here means the ranking broke.
    const platform::SurfaceFormat& f = surface().format();
    EXPECT_EQ(f.tier, ConfigTier::Rgb565Depth24Stencil8) << f.describe();
    // Five, six and five bits add up to 16, so a configuration with more colour bits fails here.
    EXPECT_EQ(f.red + f.green + f.blue, 16) << f.describe();
    EXPECT_EQ(f.samples, 0);
    EXPECT_NE(f.describe().find("RGB565"), std::string::npos);
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    ASSERT_NE(version, nullptr);
    // rfind with position 0 matches only at the start, so this checks that the version string
    // begins with "OpenGL ES".
    EXPECT_EQ(std::string(version).rfind("OpenGL ES", 0), 0u) << version;
    EXPECT_TRUE(surface().swapBuffers());
}

TEST_F(HeadlessSurfaceTest, ClearColourReadsBackWithinRgb565Precision)
{
    struct Case {
        const char* name;
        float r, g, b;
        Rgba expected;
    };
    const Case cases[] = {
        {"black", 0, 0, 0, {0, 0, 0, 255}},
        {"white", 1, 1, 1, {255, 255, 255, 255}},
        {"red", 1, 0, 0, {255, 0, 0, 255}},
        {"mid tones", 0.5f, 0.25f, 0.75f, {128, 64, 191, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        glClearColor(c.r, c.g, c.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        const Frame frame = readBack();
        // The tolerance of 8 per channel absorbs 565 rounding: 0.5 in five bits is 15/31 or 16/31,
        // which reads back as 123 or 132, both within 8 of 128.
        EXPECT_TRUE(regionMatches(frame, Region{0, 0, frame.width, frame.height}, c.expected, 8));
    }
}

// Scissored clears land in GL's bottom-left origin; the read-back must put them at the bottom
// of the frame, which is also what the PNG dump shows.
TEST_F(HeadlessSurfaceTest, FrameRowZeroIsTheTopAndDumpsAsPng)
{
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    // A 100 by 50 box from GL's origin, which is the bottom-left corner.
    glScissor(0, 0, 100, 50);  // bottom-left corner in GL terms
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);

    const Frame frame = readBack();
    const Rgba red{255, 0, 0, 255}, green{0, 255, 0, 255};
    // Row zero is the top, so the green box covers frame rows 564 to 613 and columns 0 to 99.
    EXPECT_TRUE(regionMatches(frame, Region{0, 614 - 50, 100, 50}, green, 8));
    EXPECT_TRUE(regionMatches(frame, Region{0, 0, 100, 614 - 50}, red, 8));
    EXPECT_TRUE(regionMatches(frame, Region{100, 0, 924, 614}, red, 8));
    // The 4 by 4 box at x 98 to 101 crosses the green edge at x 100, so the match fails, and the
    // message must name (100,600), the first pixel outside the green box.
    const auto failure = regionMatches(frame, Region{98, 600, 4, 4}, green, 8);
    EXPECT_FALSE(failure);
    EXPECT_NE(std::string(failure.message()).find("pixel (100,600)"), std::string::npos)
        << failure.message();

    TempDir dir;
    std::string error;
    ASSERT_TRUE(platform::saveScreenshot(surface(), dir.file("frame.png"), error)) << error;
    const auto bytes = TempDir::read(dir.file("frame.png"));
    platform::Image image;
    ASSERT_TRUE(platform::decodePng(bytes.data(), bytes.size(), {}, image, error)) << error;
    // The decoded PNG equals the read-back pixels, so the dump keeps the same top-down row order.
    EXPECT_EQ(image.pixels, frame.rgba);
}

// Surfaces share one EGL display: ending one must leave the others drawing.
TEST_F(HeadlessSurfaceTest, EndingASecondSurfaceLeavesTheFirstWorking)
{
    std::string error;
    // The clear that follows lands in this surface, so creating it leaves its context current.
    auto second = platform::HeadlessSurface::create({64, 32}, error);
    ASSERT_NE(second, nullptr) << error;
    EXPECT_EQ(second->width(), 64);
    EXPECT_EQ(second->height(), 32);
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_TRUE(regionMatches(readFrame(*second), Region{0, 0, 64, 32}, Rgba{0, 0, 255, 255}, 8));

    // Once ended, the surface refuses makeCurrent and swapBuffers, and a second end does nothing.
    second->end();
    EXPECT_FALSE(second->isReady());
    EXPECT_FALSE(second->makeCurrent());
    EXPECT_FALSE(second->swapBuffers());
    second->end();  // twice is harmless
    second.reset();

    // The first surface has to be made current again before drawing; the frame then proves its
    // context survived the second's end.
    ASSERT_TRUE(surface().makeCurrent());
    glClearColor(0, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_TRUE(regionMatches(readBack(), Region{0, 0, 1024, 614}, Rgba{0, 255, 255, 255}, 8));
}

// Resident memory of this process in KiB, from /proc.
long residentKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    // Zero when the line is absent, which the ASSERT_GT on the frame-10 figure then turns into a
    // failure.
    return 0;
}

// A present sends the frame's drawing to the driver: were frames left queued, the driver would
// hold the work of frame after frame and the process would grow until it ran them.
TEST_F(HeadlessSurfaceTest, PresentingKeepsMemoryFlatOverManyFrames)
{
#if VE_ADDRESS_SANITIZER
    GTEST_SKIP() << "the address sanitizer's allocator holds freed memory back, so resident memory says nothing";
#endif
    const char* vs = "attribute vec2 p; void main() { gl_Position = vec4(p, 0.0, 1.0); }";
    const char* fs = "precision mediump float; uniform vec4 c; void main() { gl_FragColor = c; }";
    const GLuint program = glCreateProgram();
    for (auto [type, source] : {std::pair<GLenum, const char*>{GL_VERTEX_SHADER, vs}, {GL_FRAGMENT_SHADER, fs}}) {
        const GLuint shader = glCreateShader(type);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        glAttachShader(program, shader);
        glDeleteShader(shader);
    }
    // Binds p to location 0 before linking, the index that glVertexAttribPointer and
    // glEnableVertexAttribArray use below.
    glBindAttribLocation(program, 0, "p");
    glLinkProgram(program);
    glUseProgram(program);
    // Overlapping triangles over the whole surface, as a title screen's layers are.
    std::vector<GLfloat> triangles;
    for (int i = 0; i < 300; ++i) {
        // Twenty columns 0.1 apart and fifteen rows 0.13 apart; each triangle is 0.6 wide, so
        // neighbours overlap.
        const float x = -1.0f + (i % 20) * 0.1f, y = -1.0f + (i / 20) * 0.13f;
        triangles.insert(triangles.end(), {x, y, x + 0.6f, y, x, y + 0.6f});
    }
    // A client-side array, so triangles must stay alive and unchanged until the last draw.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, triangles.data());
    glEnableVertexAttribArray(0);
    const GLint colour = glGetUniformLocation(program, "c");
    long atFrame10 = 0, most = 0;
    for (int frame = 1; frame <= 600; ++frame) {
        glClear(GL_COLOR_BUFFER_BIT);
        for (int pass = 0; pass < 4; ++pass) {
            // The colour changes with pass and frame, so successive frames differ.
            glUniform4f(colour, 0.2f * pass, (frame % 7) / 7.0f, 0.5f, 1.0f);
            glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(triangles.size() / 2));
        }
        ASSERT_TRUE(surface().swapBuffers());
        // Frame 10 is the baseline, so growth from startup is not counted; every later frame is
        // checked against it.
        if (frame == 10) atFrame10 = residentKiB();
        if (frame > 10) most = std::max(most, residentKiB());
    }
    glDisableVertexAttribArray(0);
    glUseProgram(0);
    glDeleteProgram(program);
    ASSERT_GT(atFrame10, 0);
    // The allowance is 2 MiB over the remaining 590 frames.
    EXPECT_LE(most - atFrame10, 2 * 1024) << "KiB at frame 10: " << atFrame10 << ", most after: " << most;
}

TEST(HeadlessSurface, BadSizeIsAnErrorNotACrash)
{
    // A zero width and a negative height must both fail with the same message, without a surface.
    for (auto size : {platform::HeadlessOptions{0, 10}, platform::HeadlessOptions{10, -1}}) {
        std::string error;
        EXPECT_EQ(platform::HeadlessSurface::create(size, error), nullptr);
        EXPECT_NE(error.find("invalid surface size"), std::string::npos) << error;
    }
}

TEST_F(HeadlessSurfaceTest, KeyboardStateAndExtensionLookup)
{
    // The IME keyboard state starts closed and follows each set call.
    EXPECT_FALSE(surface().isIMEKeyboardOpen());
    surface().setIMEKeyboardState(true);
    EXPECT_TRUE(surface().isIMEKeyboardOpen());
    surface().setIMEKeyboardState(false);
    EXPECT_FALSE(surface().isIMEKeyboardOpen());
    // procAddress must resolve a core entry point such as glClear.
    EXPECT_NE(surface().procAddress("glClear"), nullptr);
}

}  // namespace
}  // namespace ve::test
