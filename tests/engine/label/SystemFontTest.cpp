// Text images drawn through the platform fonts, with fonts named by family or by a resource file.
#include "engine/core/VeFileUtils.h"
#include "engine/label/VeSystemFont.h"
#include "engine/render/VeImage.h"
#include "tests/engine/EngineTestFixture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace ve {
namespace {

class SystemFontTest : public test::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        veInstallSystemFontRenderer();
        VeFileUtils::sharedFileUtils()->setSearchPaths({dir.path()});
    }
    void TearDown() override
    {
        VeFileUtils::purgeFileUtils();
        EngineTest::TearDown();
    }
    // Width of the text image, 0 when rendering failed.
    int widthOf(const char* text, const char* font, int alignMask = 0x11, int boxW = 0, int boxH = 0)
    {
        VeImage* image = new VeImage();
        int width = 0;
        if (image->initWithStringShadowStroke(text, boxW, boxH, alignMask, font, 20, 1, 1, 1, false, 0, 0, 0, 0,
                                              false, 0, 0, 0, 0))
            width = image->getWidth();
        image->release();
        return width;
    }

    test::TempDir dir;
};

TEST_F(SystemFontTest, FontFilesResolveThroughTheSearchPaths)
{
    // A monospaced file copied into the resources: narrow and wide letters take the same room.
    dir.write("fonts/mono.ttf", test::TempDir::read("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"));
    EXPECT_EQ(widthOf("iiii", "fonts/mono.ttf"), widthOf("MMMM", "fonts/mono.ttf"));
    // By family name the proportional default is used.
    EXPECT_LT(widthOf("iiii", "DejaVu Sans"), widthOf("MMMM", "DejaVu Sans"));
    // A missing file still renders, with a substitute font.
    EXPECT_GT(widthOf("abc", "fonts/missing.ttf"), 0);
}

TEST_F(SystemFontTest, AlignmentCodesAndEmptyText)
{
    VeImage image;
    ASSERT_TRUE(image.initWithStringShadowStroke("x", 100, 40, 0x22, "DejaVu Sans", 20, 1, 1, 1, false, 0, 0, 0, 0,
                                                 false, 0, 0, 0, 0));
    ASSERT_EQ(image.getWidth(), 100);
    ASSERT_EQ(image.getHeight(), 40);
    // Bottom right: the top-left quarter is empty, the bottom-right corner region has ink.
    const unsigned char* px = image.getData();
    int topLeftInk = 0, bottomRightInk = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 100; ++x) {
            const int a = px[(y * 100 + x) * 4 + 3];
            if (x < 50 && y < 20) topLeftInk += a;
            if (x >= 80 && y >= 20) bottomRightInk += a;
        }
    }
    EXPECT_EQ(topLeftInk, 0);
    EXPECT_GT(bottomRightInk, 0);

    EXPECT_EQ(widthOf("", "DejaVu Sans"), 0) << "an empty text gives an empty image";
}

} // namespace
} // namespace ve
