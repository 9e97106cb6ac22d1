// Text images drawn through the platform fonts, with fonts named by family or by a resource file.
#include "engine/core/VeFileUtils.h"
#include "engine/label/VeSystemFont.h"
#include "engine/render/VeImage.h"
#include "tests/engine/EngineTestFixture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <unistd.h>
#include <vector>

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

TEST_F(SystemFontTest, FontBytesAreReadOnceAndSharedByEveryNameOfTheSameBytes)
{
    const std::vector<std::uint8_t> mono = test::TempDir::read("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf");
    ASSERT_FALSE(mono.empty());
    std::vector<std::uint8_t> altered = mono;
    altered[altered.size() / 2] ^= 0xFF;
    const std::string first = dir.write("fonts/a.ttf", mono);
    dir.write("gameui/copy.ttf", mono);
    dir.write("fonts/altered.ttf", altered);
    ASSERT_EQ(::link(first.c_str(), dir.file("fonts/link.ttf").c_str()), 0);
    auto bytesOf = [](const std::shared_ptr<const platform::FileBytes>& b) {
        return b ? std::vector<std::uint8_t>(b->data(), b->data() + b->size()) : std::vector<std::uint8_t>();
    };

    const auto a = veFontFileBytes("fonts/a.ttf");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(bytesOf(a), mono);
    EXPECT_EQ(veFontFileBytes("fonts/a.ttf"), a) << "read once";
    EXPECT_EQ(veFontFileBytes("fonts/link.ttf"), a) << "the same file by another name";
    EXPECT_EQ(veFontFileBytes("gameui/copy.ttf"), a) << "a copy holding the same bytes";
    const auto other = veFontFileBytes("fonts/altered.ttf");
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, a) << "same size, other bytes";
    EXPECT_EQ(bytesOf(other), altered);
    EXPECT_EQ(veFontFileBytes("fonts/missing.ttf"), nullptr);

    // Replaced (a resource update renames the new file into place): read again; the old bytes
    // stay with whoever holds them.
    ASSERT_EQ(std::rename(dir.write("gameui/new.ttf", altered).c_str(), dir.file("gameui/copy.ttf").c_str()), 0);
    EXPECT_EQ(bytesOf(veFontFileBytes("gameui/copy.ttf")), altered);
    EXPECT_EQ(bytesOf(a), mono);

    // Both names draw with the file's face.
    EXPECT_EQ(widthOf("iiii", "fonts/link.ttf"), widthOf("MMMM", "fonts/a.ttf"));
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
