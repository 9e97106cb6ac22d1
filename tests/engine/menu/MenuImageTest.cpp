// An image menu item pressed through injected touches, checked on screen.
#include "engine/core/VeFileUtils.h"
#include "engine/menu/VeMenu.h"
#include "engine/render/VeTextureCache.h"
#include "platform/image/Image.h"
#include "tests/engine/GLDirectorFixture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace ve {
namespace {

// Each test gets two 40 by 20 solid PNGs, red and green, written to a temporary folder that is the
// only search path.
class MenuImageTest : public test::GLDirectorTest {
protected:
    void SetUp() override
    {
        GLDirectorTest::SetUp();
        // If the GL fixture could not start, the test stops here before it touches the file search
        // paths.
        if (HasFatalFailure()) return;
        VeFileUtils::sharedFileUtils()->setSearchPaths({dir.path()});
        solid("red.png", 255, 0, 0);
        solid("green.png", 0, 255, 0);
    }
    void TearDown() override
    {
        // Cached textures are dropped before the file utilities and touches are reset, so no
        // picture or leftover touch reaches the next test.
        VeTextureCache::purge();
        VeFileUtils::purgeFileUtils();
        VeEGLViewProtocol::resetTouches();
        GLDirectorTest::TearDown();
    }
    void solid(const std::string& name, std::uint8_t r, std::uint8_t g, std::uint8_t b)
    {
        std::vector<std::uint8_t> px;
        // The image is 800 pixels of four RGBA bytes each.
        for (int i = 0; i < 40 * 20; ++i) px.insert(px.end(), {r, g, b, 255});
        std::vector<std::uint8_t> bytes;
        std::string error;
        ASSERT_TRUE(platform::encodePng(px.data(), 40, 20, bytes, error)) << error;
        dir.write(name, bytes);
    }

    test::TempDir dir;
};

TEST_F(MenuImageTest, PressShowsTheSelectedPictureAndReleaseActivates)
{
    int taps = 0;
    struct Counter : VeObject {
        int* n = nullptr;
        void tap(VeObject*) { ++*n; }
    } counter;
    counter.n = &taps;
    VeMenuItemImage* item = VeMenuItemImage::create("red.png", "green.png", &counter, menu_selector(Counter::tap));
    EXPECT_EQ(item->getContentSize().width, 40);
    EXPECT_EQ(item->getContentSize().height, 20);
    // If the selected picture's file is missing, the item is still created, but with no selected
    // image.
    EXPECT_EQ(VeMenuItemImage::create("red.png", "missing.png")->getSelectedImage(), nullptr);

    VeMenu* menu = VeMenu::create(item, nullptr);
    menu->setPosition(VePoint(0, 0));
    item->setPosition(VePoint(100, 100)); // spans x 80..120, GL y 90..110
    scene->addChild(menu);
    const int rowY = h - 100;             // frame row of GL y 100

    // The sampled 36 by 16 region sits 2 pixels inside each edge of the 40 by 20 item, with a
    // tolerance of 8, so edge blending does not count. The item shows red before the press, green
    // while pressed and red again after release.
    EXPECT_TRUE(test::regionMatches(drawFrame(), {82, rowY - 8, 36, 16}, {255, 0, 0, 255}, 8));
    test::touchBegan(0, 100, static_cast<float>(rowY));
    EXPECT_TRUE(test::regionMatches(drawFrame(), {82, rowY - 8, 36, 16}, {0, 255, 0, 255}, 8));
    test::touchEnded(0, 100, static_cast<float>(rowY));
    EXPECT_TRUE(test::regionMatches(drawFrame(), {82, rowY - 8, 36, 16}, {255, 0, 0, 255}, 8));
    // The callback runs once, on release, not on the press.
    EXPECT_EQ(taps, 1);
}

} // namespace
} // namespace ve
