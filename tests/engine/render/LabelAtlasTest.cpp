// Atlas nodes and character-atlas labels: cell grid, quads per character, colour, and drawing.

#include <GLES2/gl2.h>

#include <vector>

#include "engine/core/VeDirector.h"
#include "engine/render/VeAtlasNode.h"
#include "engine/render/VeImage.h"
#include "engine/render/VeLabelAtlas.h"
#include "engine/render/VeTexture2D.h"
#include "engine/render/VeTextureAtlas.h"
#include "engine/render/VeTextureCache.h"
#include "tests/engine/render/RenderFixture.h"

namespace ve {
namespace {

using test::Rgba;
using test::render::RenderTest;

// The textures made here are autoreleased into the pool RenderTest pushes, so they live until
// TearDown unless something retains them.
class LabelAtlasTest : public RenderTest {
protected:
    VeTexture2D* texture(unsigned w, unsigned h, bool premultiplied, const std::vector<unsigned char>& rgba = {})
    {
        auto* image = new VeImage();
        // Without explicit pixels the image is filled with 0xFF bytes, which is opaque white.
        image->setPixels(static_cast<int>(w), static_cast<int>(h),
                         rgba.empty() ? std::vector<unsigned char>(static_cast<size_t>(w) * h * 4, 0xFF) : rgba, true,
                         premultiplied);
        VeTexture2D* t = VeTextureCache::instance()->addImageWithKey(image, nullptr);
        // Only the local image reference is dropped here, and the texture made from it is
        // returned.
        image->release();
        t->autorelease();
        return t;
    }
};

TEST_F(LabelAtlasTest, AtlasNodeGridColourAndBlend)
{
    auto* node = new VeAtlasNode();
    // 256 / 16 gives 16 cells per row, and 32 / 32 gives one row. A premultiplied texture gets
    // GL_ONE as the source factor.
    ASSERT_TRUE(node->initWithTexture(texture(256, 32, true), 16, 32, 4));
    EXPECT_EQ(node->getItemsPerRow(), 16);
    EXPECT_EQ(node->getItemsPerColumn(), 1);
    EXPECT_EQ(node->getBlendFunc().src, GLenum(GL_ONE));
    node->setOpacity(128);
    node->setColor(VeColor3B{255, 0, 100});
    EXPECT_TRUE(node->getColor() == (VeColor3B{255, 0, 100}));
    const VeColor3B shown = node->getDisplayedColor();
    // With a premultiplied texture, opacity scales the displayed colour: 255 * 128 / 255 = 128 and
    // 100 * 128 / 255 is about 50.
    EXPECT_EQ((std::vector<int>{shown.r, shown.g, shown.b}), (std::vector<int>{128, 0, 50}));
    EXPECT_FALSE(node->initWithTexture(texture(16, 16, true), 0, 16, 1));  // zero-width cells
    node->release();

    auto* straight = new VeAtlasNode();
    // A straight-alpha texture leaves the colour alone and blends with the source alpha instead.
    ASSERT_TRUE(straight->initWithTexture(texture(32, 32, false), 16, 16, 1));
    EXPECT_EQ(straight->getBlendFunc().src, GLenum(GL_SRC_ALPHA));
    EXPECT_FALSE(straight->isOpacityModifyRGB());
    straight->release();
}

TEST_F(LabelAtlasTest, CharactersMapToCells)
{
    // 12x32 cells, the map starts at '.', 10 cells per row in a 120-pixel-wide image.
    VeLabelAtlas* label = VeLabelAtlas::create("", "", 12, 32, '.');
    // With no image to load, create fails and returns null.
    EXPECT_EQ(label, nullptr);  // no image

    auto* digits = new VeLabelAtlas();
    // The 120x64 image holds 10 cells per row and 2 rows. '0' is two codes past '.', so it takes
    // cell 2: u runs from 24/120 to 36/120 and v from 0 to 32/64.
    ASSERT_TRUE(digits->initWithTexture("0", texture(120, 64, true), 12, 32, '.'));
    const _veV3F_C4B_T2F_Quad& q = digits->getTextureAtlas()->getQuads()[0];
    EXPECT_FLOAT_EQ(q.tl.texCoords.u, 24.0f / 120);
    EXPECT_FLOAT_EQ(q.tr.texCoords.u, 36.0f / 120);
    EXPECT_FLOAT_EQ(q.tl.texCoords.v, 0.0f);
    EXPECT_FLOAT_EQ(q.bl.texCoords.v, 0.5f);

    digits->setString("");
    // The width follows the string length, while the height stays one cell high even with no
    // characters.
    EXPECT_FLOAT_EQ(digits->getContentSize().width, 0.0f);
    EXPECT_FLOAT_EQ(digits->getContentSize().height, 32.0f);
    EXPECT_EQ(digits->getQuadsToDraw(), 0u);

    digits->setString("12345");  // longer than the first capacity: grows to exactly its length
    // The capacity is 5 and the width is 5 * 12 = 60.
    EXPECT_EQ(digits->getTextureAtlas()->getCapacity(), 5u);
    EXPECT_FLOAT_EQ(digits->getContentSize().width, 60.0f);
    digits->setString("12");  // shorter: the capacity stays
    EXPECT_EQ(digits->getTextureAtlas()->getCapacity(), 5u);
    EXPECT_STREQ(digits->getString(), "12");
    // A byte below the start character wraps around and still indexes inside the quad array.
    digits->setString(" ");
    // The wrapped index still yields one quad to draw.
    EXPECT_EQ(digits->getQuadsToDraw(), 1u);
    digits->release();
}

TEST_F(LabelAtlasTest, DrawsTextInOneCall)
{
    // Four 2x2 cells in a row: '0' red, '1' green, '2' blue, '3' white.
    const unsigned char cells[4][4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
    std::vector<unsigned char> rgba;
    // Each pixel column x takes cell x / 2, so every cell is two pixels wide on both rows.
    for (int row = 0; row < 2; ++row)
        for (int x = 0; x < 8; ++x) rgba.insert(rgba.end(), cells[x / 2], cells[x / 2] + 4);
    VeTexture2D* map = texture(8, 2, true, rgba);
    // Nearest filtering keeps the 10x scaled cells from blending into their neighbours at the
    // edges.
    map->setNearestFiltering();

    auto* label = new VeLabelAtlas();
    // With start '0', "2103" picks blue, green, red, white.
    ASSERT_TRUE(label->initWithTexture("2103", map, 2, 2, '0'));
    label->setScale(10);
    label->setAnchorPoint(VePoint(0, 0));
    label->setPosition(VePoint(50, 50));
    // Tinting multiplies each channel: blue becomes black, green and red are unchanged, and white
    // becomes yellow. This gives the expected colours below.
    label->setColor(VeColor3B{255, 255, 0});  // tints through the colour uniform
    const unsigned int drawsBefore = g_uNumberOfDraws;
    label->visit();
    // All four characters go out in a single draw call.
    EXPECT_EQ(g_uNumberOfDraws, drawsBefore + 1);
    const auto frame = readBack();
    const Rgba expected[] = {{0, 0, 0, 255}, {0, 255, 0, 255}, {255, 0, 0, 255}, {255, 255, 0, 255}};
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(test::regionMatches(frame, glRegion(frame, 52 + 20 * i, 52, 16, 16), expected[i], 2)) << "char " << i;
    label->release();
}

}  // namespace
}  // namespace ve
