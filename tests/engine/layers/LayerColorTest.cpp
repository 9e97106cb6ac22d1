// Colour and gradient layers drawn by the director through a real GLES2 context.
#include "engine/layers/VeLayer.h"
#include "tests/engine/GLDirectorFixture.h"

#include <gtest/gtest.h>

namespace ve {
namespace {

using LayerDrawTest = test::GLDirectorTest;

// Regions are {x, y, width, height} in frame pixels, with row 0 at the top. The top row must match
// the start colour and the bottom row the end colour, each within 3. The middle row is an even mix
// of the two, within 9.
TEST_F(LayerDrawTest, GradientRunsFromStartAtTheTopToEndAtTheBottom)
{
    scene->addChild(VeLayerGradient::create(_veColor4B{255, 0, 0, 255}, _veColor4B{0, 0, 255, 255}));
    test::Frame f = drawFrame();
    EXPECT_TRUE(test::regionMatches(f, {0, 0, w, 1}, {255, 0, 0, 255}, 3));
    EXPECT_TRUE(test::regionMatches(f, {0, h - 1, w, 1}, {0, 0, 255, 255}, 3));
    // The surface may be RGB565: a mid-tone is only good to one 5-bit step.
    EXPECT_TRUE(test::regionMatches(f, {0, h / 2, w, 1}, {128, 0, 128, 255}, 9));
    // One draw call covers the whole gradient layer.
    EXPECT_EQ(g_uNumberOfDraws, 1u) << "one strip per layer";
}

// The start colour is opaque red and the end colour is transparent blue. Red and alpha therefore
// equal the start weight t at a corner, and blue equals 1 - t. For "down" compressed, the lower
// corners take t = 0, which is pure end colour, and the upper corners take 1. Uncompressed, the
// same vector gives corners that fall short of 0 and 1. A zero vector leaves every corner at the
// start colour.
TEST_F(LayerDrawTest, CornerColoursFollowTheVector)
{
    struct Case {
        const char* name;
        VePoint vector;
        bool compressed;
        // start-colour weights at lower left, lower right, upper left, upper right
        float t[4];
    };
    const Case cases[] = {
        {"down", {0, -1}, true, {0, 0, 1, 1}},
        {"down, plain", {0, -1}, false, {0.146447f, 0.146447f, 0.853553f, 0.853553f}},
        {"right", {1, 0}, true, {1, 0, 1, 0}},
        {"diagonal, compressed", {1, 1}, true, {1, 0.5f, 0.5f, 0}},
        {"diagonal, plain", {1, 1}, false, {1, 0.5f, 0.5f, 0}},
        {"no vector", {0, 0}, true, {1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VeLayerGradient* g =
            VeLayerGradient::create(_veColor4B{255, 0, 0, 255}, _veColor4B{0, 0, 255, 0}, c.vector);
        g->setCompressedInterpolation(c.compressed);
        for (int i = 0; i < 4; ++i) {
            // getSquareColor holds channels as floats from 0 to 1, not bytes.
            EXPECT_NEAR(g->getSquareColor(i).r, c.t[i], 1e-4) << "corner " << i;
            EXPECT_NEAR(g->getSquareColor(i).b, 1 - c.t[i], 1e-4) << "corner " << i;
            EXPECT_NEAR(g->getSquareColor(i).a, c.t[i], 1e-4) << "corner " << i;
        }
    }
}

// The vertices are in the layer's own space, in the order lower left, lower right, upper left,
// upper right. Opacity 128 sets the alpha to 128/255, about 0.502, which blended over black gives
// green near 128.
TEST_F(LayerDrawTest, ColourLayerFillsItsRectangleWithItsOpacity)
{
    VeLayerColor* layer = VeLayerColor::create(_veColor4B{0, 255, 0, 255}, 100, 50);
    ASSERT_NE(layer, nullptr);
    const float expected[4][2] = {{0, 0}, {100, 0}, {0, 50}, {100, 50}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(layer->getSquareVertex(i)[0], expected[i][0]);
        EXPECT_EQ(layer->getSquareVertex(i)[1], expected[i][1]);
    }
    layer->setOpacity(128);
    EXPECT_FLOAT_EQ(layer->getSquareColor(3).a, 128 / 255.0f);
    layer->setPosition(VePoint(10, 20));
    scene->addChild(layer);

    test::Frame f = drawFrame();
    // GL y 20..70 is frame rows h-70..h-20; half-covered green over the black clear.
    EXPECT_TRUE(test::regionMatches(f, {10, h - 70, 100, 50}, {0, 128, 0, 255}, 5));
    // Column 111 onward lies just right of the layer, which spans x 10..110. Frame rows h-19..h-15
    // are GL y 19..15, just below its bottom edge at y 20. Both regions must stay exactly black.
    EXPECT_TRUE(test::regionMatches(f, {111, h - 70, 20, 50}, {0, 0, 0, 255}, 0));
    EXPECT_TRUE(test::regionMatches(f, {10, h - 19, 100, 5}, {0, 0, 0, 255}, 0));
}

} // namespace
} // namespace ve
