// Texture atlas bookkeeping and drawing, with and without the vertex-array and map-buffer
// extensions.

#include <GLES2/gl2.h>

#include <vector>

#include "engine/core/VeDirector.h"
#include "engine/render/VeGLExtensions.h"
#include "engine/render/VeGLProgram.h"
#include "engine/render/VeGLStateCache.h"
#include "engine/render/VeRenderSupport.h"
#include "engine/render/VeShaderCache.h"
#include "engine/render/VeTexture2D.h"
#include "engine/render/VeTextureAtlas.h"
#include "tests/engine/render/RenderFixture.h"

namespace ve {
namespace {

using test::Rgba;
using test::render::RenderTest;

// A quad covering [x, x+w] x [y, y+h] showing the whole texture in one colour.
_veV3F_C4B_T2F_Quad quadAt(float x, float y, float w, float h, _veColor4B colour)
{
    // Zero-initialises the quad and then sets all four corners at depth 0. The top corners take v
    // = 0 and the bottom corners v = 1, so the texture's first row lands on the quad's top edge,
    // while u runs from 0 on the left to 1 on the right. For example, quadAt(10, 10, 30, 30, c)
    // spans x 10..40 and y 10..40.
    _veV3F_C4B_T2F_Quad q{};
    q.tl = {{x, y + h, 0}, colour, {0, 0}};
    q.bl = {{x, y, 0}, colour, {0, 1}};
    q.tr = {{x + w, y + h, 0}, colour, {1, 0}};
    q.br = {{x + w, y, 0}, colour, {1, 1}};
    return q;
}

// The bool parameter chooses the GL path: true keeps the vertex-array and map-buffer extensions,
// false turns them off so the atlas takes its fallback path. The instantiation at the end of the
// file runs every test both ways.
class TextureAtlasTest : public RenderTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        // If the base setup failed fatally, there is no context to configure or upload a texture
        // to.
        if (HasFatalFailure()) return;
        // The parameter is inverted here: GetParam() true means "do not disable".
        veGLDisableExtensions(!GetParam());
        // Sixteen bytes of 0xFF are four opaque white RGBA texels for the 2x2 texture, so drawn
        // pixels show each quad's vertex colour.
        const std::vector<unsigned char> white(4 * 4, 0xFF);
        white_ = new VeTexture2D();
        white_->initWithData(white.data(), kVeTexture2DPixelFormat_RGBA8888, 2, 2, VeSize(2, 2));
    }
    void TearDown() override
    {
        // Releases the texture made with new in SetUp before the base teardown runs.
        VE_SAFE_RELEASE(white_);
        RenderTest::TearDown();
    }

    // Every draw in this file goes through here first, so the atlas draws with a bound program
    // whose built-in uniforms are set.
    void prepareDraw()
    {
        VeGLProgram* program = VeShaderCache::instance()->getProgram(kVeShader_PositionTextureColor);
        program->use();
        program->setBuiltinUniforms();
        // ONE, ZERO makes each drawn pixel replace the framebuffer, so pixel colours equal quad
        // colours within the tolerance of 1.
        veGLBlendFunc(GL_ONE, GL_ZERO);
    }

    VeTexture2D* white_ = nullptr;
};

TEST_P(TextureAtlasTest, QuadBookkeeping)
{
    VeTextureAtlas* atlas = VeTextureAtlas::create(white_, 10);
    ASSERT_NE(atlas, nullptr);
    // Quads are told apart by the red channel of their top-left colour, which the tests set to a
    // small index-like value.
    auto colourOf = [&](unsigned i) { return atlas->getQuads()[i].tl.colors.r; };
    const auto fifth = quadAt(0, 0, 1, 1, {5, 0, 0, 255});
    // Writing index 5 into an empty atlas raises the total to 6 (index + 1), and quads 0..4 stay
    // all-zero.
    atlas->updateQuad(&fifth, 5);
    EXPECT_EQ(atlas->getTotalQuads(), 6u);
    EXPECT_EQ(colourOf(0), 0);  // untouched quads stay zero
    EXPECT_EQ(colourOf(5), 5);

    // Starts the insert sequence from an empty atlas, with total 0.
    atlas->removeAllQuads();
    for (GLubyte c : {1, 2, 3}) {
        const auto q = quadAt(0, 0, 1, 1, {c, 0, 0, 255});
        // Inserting at the current total appends, so the quads come out in order 1, 2, 3.
        atlas->insertQuad(&q, atlas->getTotalQuads());
    }
    const auto front = quadAt(0, 0, 1, 1, {9, 0, 0, 255});
    // Inserting at 0 shifts the three existing quads up one place, giving 9 1 2 3.
    atlas->insertQuad(&front, 0);
    EXPECT_EQ(atlas->getTotalQuads(), 4u);
    EXPECT_EQ((std::vector<int>{colourOf(0), colourOf(1), colourOf(2), colourOf(3)}), (std::vector<int>{9, 1, 2, 3}));
    // Removing index 1 shifts the later quads down, giving 9 2 3.
    atlas->removeQuadAtIndex(1);
    EXPECT_EQ((std::vector<int>{colourOf(0), colourOf(1), colourOf(2)}), (std::vector<int>{9, 2, 3}));
    atlas->removeQuadAtIndex(2);  // the last one: nothing moves
    EXPECT_EQ(atlas->getTotalQuads(), 2u);
    EXPECT_EQ(colourOf(1), 2);

    // Shrinking the capacity below the total of 2 truncates the total to 1 and keeps quad 0 (red
    // 9).
    ASSERT_TRUE(atlas->resizeCapacity(1));
    EXPECT_EQ(atlas->getTotalQuads(), 1u);
    // Growing keeps the surviving quad, and slots 1..3 come out zeroed.
    ASSERT_TRUE(atlas->resizeCapacity(4));
    EXPECT_EQ(atlas->getCapacity(), 4u);
    EXPECT_EQ(colourOf(0), 9);
    EXPECT_EQ(colourOf(3), 0);  // grown part is zero
}

TEST_P(TextureAtlasTest, DrawsQuadsWithOneCallAndUploadsOnlyWhenChanged)
{
    // A capacity of 3 holds exactly the three quads below. They sit at x 10, 50 and 90, each 30
    // wide.
    VeTextureAtlas* atlas = VeTextureAtlas::create(white_, 3);
    const auto red = quadAt(10, 10, 30, 30, {255, 0, 0, 255});
    const auto blue = quadAt(50, 10, 30, 30, {0, 0, 255, 255});
    const auto green = quadAt(90, 10, 30, 30, {0, 255, 0, 255});
    atlas->updateQuad(&red, 0);
    atlas->updateQuad(&blue, 1);
    atlas->updateQuad(&green, 2);

    prepareDraw();
    const unsigned int drawsBefore = g_uNumberOfDraws;
    // Draws only quads 0 and 1. The global draw counter must rise by exactly one, so both quads go
    // out in a single call.
    atlas->drawNumberOfQuads(2);
    EXPECT_EQ(g_uNumberOfDraws, drawsBefore + 1);
    auto frame = readBack();
    // Each region is inset one pixel inside its quad (11..39 of 10..40) so edge rasterisation does
    // not affect the check.
    EXPECT_TRUE(test::regionMatches(frame, glRegion(frame, 11, 11, 28, 28), Rgba{255, 0, 0, 255}, 1));
    EXPECT_TRUE(test::regionMatches(frame, glRegion(frame, 51, 11, 28, 28), Rgba{0, 0, 255, 255}, 1));
    // The third quad was not drawn, so its area still holds the opaque black clear colour.
    EXPECT_TRUE(test::regionMatches(frame, glRegion(frame, 91, 11, 28, 28), Rgba{0, 0, 0, 255}, 1));

    // getUploadedBytes counts bytes sent to the GL buffer. After a two-quad draw, a three-quad
    // draw must send more.
    const unsigned long uploaded = atlas->getUploadedBytes();
    clear();
    atlas->drawQuads();  // a longer run than last time must be sent
    EXPECT_GT(atlas->getUploadedBytes(), uploaded);
    const unsigned long afterAll = atlas->getUploadedBytes();
    // Nothing has changed since the last upload, so the byte count must stay the same.
    atlas->drawQuads();
    EXPECT_EQ(atlas->getUploadedBytes(), afterAll);
    frame = readBack();
    EXPECT_TRUE(test::regionMatches(frame, glRegion(frame, 91, 11, 28, 28), Rgba{0, 255, 0, 255}, 1));

    // A zero-capacity atlas has no quads, and drawQuads must not issue any GL draw call.
    VeTextureAtlas* empty = VeTextureAtlas::create(white_, 0);
    const unsigned int drawsNow = g_uNumberOfDraws;
    empty->drawQuads();
    EXPECT_EQ(g_uNumberOfDraws, drawsNow);
}

TEST_P(TextureAtlasTest, MoreQuadsThanSixteenBitIndicesReachStillDraw)
{
    // Two more quads than one draw can reach, so the drawing has to be split.
    const unsigned int count = VeTextureAtlas::kQuadsPerDraw + 2;
    VeTextureAtlas* atlas = VeTextureAtlas::create(white_, count);
    // Zero-size quads cover no pixels, so only the last quad is visible.
    const auto hidden = quadAt(0, 0, 0, 0, {0, 0, 0, 255});
    for (unsigned int i = 0; i + 1 < count; ++i) atlas->updateQuad(&hidden, i);
    const auto last = quadAt(200, 200, 20, 20, {255, 255, 0, 255});
    // The visible quad is the very last one, so it falls in the second draw. It only shows up if
    // that draw starts at the right quad offset.
    atlas->updateQuad(&last, count - 1);
    prepareDraw();
    const unsigned int drawsBefore = g_uNumberOfDraws;
    atlas->drawQuads();
    // Exactly two calls: one for the first kQuadsPerDraw quads and one for the remaining two.
    EXPECT_EQ(g_uNumberOfDraws, drawsBefore + 2);
    const auto frame = readBack();
    EXPECT_TRUE(test::regionMatches(frame, glRegion(frame, 201, 201, 18, 18), Rgba{255, 255, 0, 255}, 1));
    // Neither split draw may leave a GL error behind.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Test names get a WithExtensions or Fallback suffix depending on the parameter.
INSTANTIATE_TEST_SUITE_P(Extensions, TextureAtlasTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "WithExtensions" : "Fallback"; });

}  // namespace
}  // namespace ve
