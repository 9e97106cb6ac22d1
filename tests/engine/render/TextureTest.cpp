// Textures made from raw data and decoded images, checked by drawing them.

#include <GLES2/gl2.h>

#include <vector>

#include "engine/core/VeConfiguration.h"
#include "engine/render/VeFontDefinition.h"
#include "engine/render/VeImage.h"
#include "engine/render/VeTexture2D.h"
#include "tests/engine/render/RenderFixture.h"

namespace ve {
namespace {

using test::Rgba;
using test::render::RenderTest;

class TextureTest : public RenderTest {
protected:
    void TearDown() override
    {
        // The default alpha format is global, and DefaultAlphaFormatConvertsPixels changes it.
        // Restoring it here keeps later tests on RGBA8888.
        VeTexture2D::setDefaultAlphaPixelFormat(kVeTexture2DPixelFormat_RGBA8888);
        RenderTest::TearDown();
    }

    // Builds an image from RGBA bytes, with the premultiplied flag as given. The image is
    // autoreleased, so callers pass it straight to initWithImage without releasing it.
    static VeImage* rawImage(int w, int h, const std::vector<unsigned char>& rgba, bool premultiplied)
    {
        auto* image = new VeImage();
        image->setPixels(w, h, rgba, true, premultiplied);
        image->autorelease();
        return image;
    }
};

TEST_F(TextureTest, UnpackAlignmentFollowsRowBytes)
{
    struct Case {
        VeTexture2DPixelFormat format;
        unsigned int width;
        int alignment;
    } cases[] = {
        {kVeTexture2DPixelFormat_RGBA8888, 2, 8},
        {kVeTexture2DPixelFormat_RGBA8888, 3, 4},
        {kVeTexture2DPixelFormat_RGB565, 5, 2},
        {kVeTexture2DPixelFormat_RGB888, 3, 1},
    };
    // The row byte counts are 8, 12, 10 and 9. The expected alignment is the largest of 8, 4, 2
    // and 1 that divides them: 8, 4, 2 and 1. 64 bytes covers every single row.
    for (const auto& c : cases) {
        const std::vector<unsigned char> data(64, 0x80);
        VeTexture2D texture;
        ASSERT_TRUE(texture.initWithData(data.data(), c.format, c.width, 1, VeSize(static_cast<float>(c.width), 1)));
        GLint alignment = 0;
        // Reads the unpack alignment that initWithData left set.
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
        EXPECT_EQ(alignment, c.alignment) << "format " << c.format << " width " << c.width;
    }
}

TEST_F(TextureTest, ContentSmallerThanPixelsGivesPartialCoordinates)
{
    // 8x4 texels at 4 bytes each is 128 bytes.
    const std::vector<unsigned char> data(8 * 4 * 4, 0xFF);
    VeTexture2D texture;
    ASSERT_TRUE(texture.initWithData(data.data(), kVeTexture2DPixelFormat_RGBA8888, 8, 4, VeSize(6, 1)));
    // maxS is the content width over the pixel width: 6/8 = 0.75. maxT is 1/4 = 0.25.
    EXPECT_FLOAT_EQ(texture.getMaxS(), 0.75f);
    EXPECT_FLOAT_EQ(texture.getMaxT(), 0.25f);
    EXPECT_FLOAT_EQ(texture.getContentSize().width, 6.0f);
    const GLuint first = texture.getName();
    // A second initialisation replaces the GL texture instead of leaking it.
    ASSERT_TRUE(texture.initWithData(data.data(), kVeTexture2DPixelFormat_RGBA8888, 8, 4, VeSize(8, 4)));
    // Passes if the old name is no longer a texture or was reused for the new one.
    EXPECT_FALSE(glIsTexture(first) && first != texture.getName());
}

TEST_F(TextureTest, ImageSidesAreCheckedAgainstTheMaximum)
{
    const int max = VeConfiguration::sharedConfiguration()->getMaxTextureSize();
    ASSERT_GT(max, 0);
    struct Case {
        int w, h;
        bool accepted;
    } cases[] = {{max, 1, true}, {1, max, true}, {max + 1, 1, false}, {1, max + 1, false}};
    for (const auto& c : cases) {
        auto* image = new VeImage();
        image->setPixels(c.w, c.h, std::vector<unsigned char>(static_cast<size_t>(c.w) * c.h * 4, 0xFF), true, true);
        VeTexture2D texture;
        EXPECT_EQ(texture.initWithImage(image), c.accepted) << c.w << "x" << c.h;
        // A refused image leaves the texture without a GL name.
        EXPECT_EQ(texture.getName() != 0, c.accepted);
        image->release();
    }
    VeTexture2D texture;
    // A null image is refused.
    EXPECT_FALSE(texture.initWithImage(nullptr));
}

TEST_F(TextureTest, DefaultAlphaFormatConvertsPixels)
{
    // Two texels: the first half of the quad shows texel 0, the second texel 1.
    struct Case {
        VeTexture2DPixelFormat format;
        std::vector<unsigned char> rgba;
        Rgba left, right;
    } cases[] = {
        {kVeTexture2DPixelFormat_RGBA8888, {255, 0, 0, 255, 0, 0, 255, 255}, {255, 0, 0, 255}, {0, 0, 255, 255}},
        // White opaque stays white; transparent black adds nothing over the black clear colour.
        {kVeTexture2DPixelFormat_RGBA4444, {255, 255, 255, 255, 0, 0, 0, 0}, {255, 255, 255, 255}, {0, 0, 0, 255}},
        // Alpha 127 loses its alpha bit (nothing drawn with a straight blend), 128 keeps it.
        {kVeTexture2DPixelFormat_RGB5A1, {255, 255, 255, 128, 255, 255, 255, 127}, {255, 255, 255, 255}, {0, 0, 0, 255}},
        {kVeTexture2DPixelFormat_RGB565, {0, 255, 0, 0, 255, 255, 0, 255}, {0, 255, 0, 255}, {255, 255, 0, 255}},
    };
    // Each round sets the default format before initialising, so the image's RGBA data is
    // converted to that format.
    for (const auto& c : cases) {
        clear();
        VeTexture2D::setDefaultAlphaPixelFormat(c.format);
        VeTexture2D texture;
        ASSERT_TRUE(texture.initWithImage(rawImage(2, 1, c.rgba, false)));
        // The texture reports the format it was converted to.
        EXPECT_EQ(texture.getPixelFormat(), c.format);
        texture.setNearestFiltering();
        // Nearest filtering makes each texel fill one 20x10 half of the 40x10 quad. The straight
        // alpha blend lets converted alpha show up in the pixels.
        drawTexture(&texture, 0, 0, 40, 10, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        const auto frame = readBack();
        // Regions are inset by 2 pixels. A tolerance of 9 covers the 4- and 5-bit channel
        // precision. In the RGB565 case, texel 0 has alpha 0 but draws as opaque green because the
        // format keeps no alpha.
        EXPECT_TRUE(test::regionMatches(frame, glRegion(frame, 2, 2, 16, 6), c.left, 9)) << "format " << c.format;
        EXPECT_TRUE(test::regionMatches(frame, glRegion(frame, 22, 2, 16, 6), c.right, 9)) << "format " << c.format;
    }
}

TEST_F(TextureTest, ImagePremultipliedFlagIsKept)
{
    VeTexture2D straight;
    // The texture takes its premultiplied flag from the image.
    ASSERT_TRUE(straight.initWithImage(rawImage(1, 1, {10, 20, 30, 40}, false)));
    EXPECT_FALSE(straight.hasPremultipliedAlpha());
    VeTexture2D premultiplied;
    ASSERT_TRUE(premultiplied.initWithImage(rawImage(1, 1, {10, 20, 30, 40}, true)));
    EXPECT_TRUE(premultiplied.hasPremultipliedAlpha());
    // A premultiplied texture still has a shader program set.
    EXPECT_NE(premultiplied.getShaderProgram(), nullptr);
}

}  // namespace
}  // namespace ve

namespace ve {
namespace {

// Text textures go through the platform's renderer; a stand-in renderer records the request.
TEST_F(TextureTest, TextRequestCarriesAlignmentShadowAndStroke)
{
    VeTextRenderRequest seen;
    // The renderer records the last request and fills the image with a 4x2 opaque white bitmap so
    // that initWithString succeeds.
    VeImage::setTextRenderer([&seen](const VeTextRenderRequest& request, VeImage& image) {
        seen = request;
        image.setPixels(4, 2, std::vector<unsigned char>(32, 0xFF), true, true);
        return true;
    });
    // Each case pairs a horizontal and vertical alignment with the mask expected in the request. A
    // horizontal value of 7 must give the same mask as horizontal 2.
    struct Case {
        int horizontal, vertical, code;
    } cases[] = {{0, 0, 0x11}, {1, 0, 0x13}, {2, 0, 0x12}, {0, 1, 0x31}, {1, 1, 0x33},
                 {2, 1, 0x32}, {0, 2, 0x21}, {1, 2, 0x23}, {2, 2, 0x22}, {7, 0, 0x12}};
    for (const auto& c : cases) {
        _veFontDefinition definition;
        definition.m_alignment = c.horizontal;
        definition.m_vertAlignment = c.vertical;
        VeTexture2D texture;
        ASSERT_TRUE(texture.initWithString("hi", definition));
        EXPECT_EQ(seen.alignMask, c.code) << c.horizontal << "/" << c.vertical;
        // Text textures report premultiplied alpha whatever the alignment.
        EXPECT_TRUE(texture.hasPremultipliedAlpha());
    }

    _veFontDefinition definition;
    definition.m_fontName = "fonts/ui.ttf";
    definition.m_fontSize = 24;
    // The request receives 100 and 20: the fractional dimensions are cut off, not rounded.
    definition.m_dimensions = VeSize(100.7f, 20.2f);
    definition.m_shadow.m_shadowOffset = VeSize(3, -3);  // ignored while the shadow is off
    definition.m_stroke.m_strokeEnabled = true;
    definition.m_stroke.m_strokeColor = VeColor3B{255, 0, 51};
    definition.m_stroke.m_strokeSize = 2;
    VeTexture2D texture;
    ASSERT_TRUE(texture.initWithString("hi", definition));
    EXPECT_EQ(seen.width, 100);
    EXPECT_EQ(seen.height, 20);
    EXPECT_EQ(seen.fontName, "fonts/ui.ttf");
    EXPECT_FALSE(seen.shadow);
    // With the shadow off, the offset reaches the request as 0.
    EXPECT_EQ(seen.shadowOffsetX, 0.0f);
    EXPECT_TRUE(seen.stroke);
    // The stroke's blue channel, 51, reaches the request as 51/255 = 0.2.
    EXPECT_FLOAT_EQ(seen.strokeB, 0.2f);

    definition.m_vertAlignment = 3;
    // A vertical alignment of 3 is outside the cases above, and the request is refused.
    EXPECT_FALSE(texture.initWithString("hi", definition));
    // With no renderer set, even a valid definition gives no texture.
    VeImage::setTextRenderer(nullptr);
    definition.m_vertAlignment = 0;
    EXPECT_FALSE(texture.initWithString("hi", definition));
}

}  // namespace
}  // namespace ve
