// Loading textures from real files: the loader chosen by name, one texture per file, unused
// textures dropped, malformed files refused, PVR headers checked against their data.

#include <GLES2/gl2.h>

#include <vector>

#include "engine/core/VeFileUtils.h"
#include "engine/core/VeFileUtilsLinux.h"
#include "engine/render/VeImage.h"
#include "engine/render/VeSprite.h"
#include "engine/render/VeTexture2D.h"
#include "engine/render/VeTextureCache.h"
#include "engine/render/VeTexturePVR.h"
#include "tests/engine/render/PvrBuilder.h"
#include "tests/engine/render/RenderFixture.h"
#include "tests/platform/ImageFixtures.h"
#include "tests/platform/PngBuilder.h"

namespace ve {
namespace {

using test::Rgba;
using test::render::RenderTest;
using namespace test::render;

// Copies a fixture byte array into a vector so it fits the bytes field of the case tables.
std::vector<std::uint8_t> bytesOf(const std::uint8_t* data, size_t size)
{
    return std::vector<std::uint8_t>(data, data + size);
}

// 2x2 RGBA8888 level: red, green / blue, white.
const std::vector<std::uint8_t> kQuadColours = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};

class TextureCacheTest : public RenderTest {
protected:
    // The cache is a process-wide instance, and every test here reads and changes that same
    // object.
    VeTextureCache* cache() { return VeTextureCache::instance(); }

    // Draws the texture as a 20x20 quad at the origin, so each texel of the 2x2 data covers 10x10
    // pixels. Each of the four checks uses an 8x8 region inset one pixel inside its texel's
    // square.
    void expectQuadColours(VeTexture2D* texture)
    {
        clear();
        // Nearest filtering keeps the texel edges sharp. Linear filtering would blend neighbouring
        // colours across the inset regions.
        texture->setNearestFiltering();
        drawTexture(texture, 0, 0, 20, 20);
        const auto frame = readBack();
        // Row 0 of the texture is at the top of the drawn quad.
        EXPECT_TRUE(test::regionMatches(frame, glRegion(frame, 1, 11, 8, 8), Rgba{255, 0, 0, 255}, 2));
        // GL rows count upward, so y 11..19 is the top half of the quad. The top right shows the
        // green texel.
        EXPECT_TRUE(test::regionMatches(frame, glRegion(frame, 11, 11, 8, 8), Rgba{0, 255, 0, 255}, 2));
        // The bottom half holds row 1 of the data: blue on the left, white on the right.
        EXPECT_TRUE(test::regionMatches(frame, glRegion(frame, 1, 1, 8, 8), Rgba{0, 0, 255, 255}, 2));
        EXPECT_TRUE(test::regionMatches(frame, glRegion(frame, 11, 1, 8, 8), Rgba{255, 255, 255, 255}, 2));
    }
};

TEST_F(TextureCacheTest, DecodesEachFormatAndSharesTheTexture)
{
    // Each case gives the file name to write, its bytes, the colour expected at the centre of the
    // drawn square, and the expected pixel width.
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        Rgba centre;
        int width;
    } cases[] = {
        {"Hero.PNG", solidPng(4, 4, Rgba{10, 200, 30, 255}), {10, 200, 30, 255}, 4},
        {"photo.jpg", bytesOf(test::fixtures::kJpegGray, sizeof(test::fixtures::kJpegGray)), {128, 128, 128, 255}, 8},
        {"leaf.webp", bytesOf(test::fixtures::kWebpLossyGreen, sizeof(test::fixtures::kWebpLossyGreen)), {40, 200, 80, 255}, 8},
        // The name says PNG, the bytes say WebP: the decoder goes by the bytes.
        {"icon.png.webp", bytesOf(test::fixtures::kWebpLossyGreen, sizeof(test::fixtures::kWebpLossyGreen)), {40, 200, 80, 255}, 8},
    };
    for (const auto& c : cases) {
        // writeFile returns the full path, which also serves as the cache key in textureForKey
        // below.
        const std::string path = writeFile(c.name, c.bytes);
        VeTexture2D* texture = cache()->addImage(path.c_str());
        ASSERT_NE(texture, nullptr) << c.name;
        EXPECT_EQ(texture->getPixelsWide(), static_cast<unsigned>(c.width)) << c.name;
        // A second load of the same path returns the same object, so one file yields one texture.
        EXPECT_EQ(cache()->addImage(path.c_str()), texture) << c.name;
        EXPECT_EQ(cache()->textureForKey(path.c_str()), texture) << c.name;
        clear();
        drawTexture(texture, 0, 0, 32, 32);
        const auto frame = readBack();
        // Checks the central 16x16 of the 32x32 square. A tolerance of 8 allows for lossy JPEG and
        // WebP decoding.
        EXPECT_TRUE(test::regionMatches(frame, glRegion(frame, 8, 8, 16, 16), c.centre, 8)) << c.name;
    }
}

// A picture whose file carries no transparency (a JPEG, a PNG or WebP without alpha) is opaque,
// so a sprite showing it at full opacity draws with blending off and leaves the same pixels;
// a file with an alpha channel blends even where every pixel is solid.
TEST_F(TextureCacheTest, PicturesWithoutTransparencyDrawWithoutBlending)
{
    std::vector<std::uint8_t> greyRow;
    // Three bytes per pixel, four pixels: a 12-byte grey row with no alpha.
    for (int x = 0; x < 4; ++x) greyRow.insert(greyRow.end(), {90, 90, 90});
    // Four identical grey rows make the PNG that the table below lists as opaque.
    test::PngBuilder rgbPng(4, 4, 8, 2);
    for (int y = 0; y < 4; ++y) rgbPng.row(greyRow);
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        Rgba centre;
        bool opaque;
    } cases[] = {
        {"photo.jpg", bytesOf(test::fixtures::kJpegGray, sizeof(test::fixtures::kJpegGray)), {128, 128, 128, 255}, true},
        {"plain.png", rgbPng.build(), {90, 90, 90, 255}, true},
        {"leaf.webp", bytesOf(test::fixtures::kWebpLossyGreen, sizeof(test::fixtures::kWebpLossyGreen)), {40, 200, 80, 255}, true},
        {"solid.png", solidPng(4, 4, Rgba{10, 200, 30, 255}), {10, 200, 30, 255}, false},
    };
    for (const auto& c : cases) {
        // The cache's first load of each file name goes through the path returned by writeFile.
        VeTexture2D* texture = cache()->addImage(writeFile(c.name, c.bytes).c_str());
        ASSERT_NE(texture, nullptr) << c.name;
        // Opacity is decided by what the file carries, not by the pixel values. That is why
        // solid.png, whose pixels are all alpha 255, still reports false.
        EXPECT_EQ(texture->isOpaque(), c.opaque) << c.name;
        clear();
        VeSprite* sprite = VeSprite::createWithTexture(texture);
        ASSERT_NE(sprite, nullptr) << c.name;
        // With the anchor at (0, 0), the sprite's lower-left corner sits at its position. The
        // scales then stretch it to 32x32 whatever the texture's size.
        sprite->setAnchorPoint(VePoint(0, 0));
        sprite->setScaleX(32.0f / texture->getContentSize().width);
        sprite->setScaleY(32.0f / texture->getContentSize().height);
        sprite->visit();
        // Reads the blend state that the sprite's draw left behind. Blending must be on exactly
        // when the texture is not opaque.
        EXPECT_EQ(glIsEnabled(GL_BLEND) == GL_TRUE, !c.opaque) << c.name;
        const auto frame = readBack();
        // The pixels must match either way, because a solid texture gives the same result with or
        // without blending.
        EXPECT_TRUE(test::regionMatches(frame, glRegion(frame, 8, 8, 16, 16), c.centre, 8)) << c.name;
    }
}

TEST_F(TextureCacheTest, ResolvesNamesThroughSearchPathsAndDropsUnusedTextures)
{
    writeFile("res/ui/button.png", solidPng(2, 2, Rgba{255, 255, 255, 255}));
    // The relative name below resolves under temp/res, but the cache key stays the name as given.
    VeFileUtils::sharedFileUtils()->setSearchPaths({tempDir_ + "res"});
    VeTexture2D* kept = cache()->addImage("ui/button.png");
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(cache()->textureForKey("ui/button.png"), kept);
    // The extra retain marks this texture as in use. The other texture is held only by the cache,
    // so the purge below drops it.
    kept->retain();

    writeFile("res/ui/other.png", solidPng(2, 2, Rgba{0, 0, 0, 255}));
    VeTexture2D* dropped = cache()->addImage("ui/other.png");
    ASSERT_NE(dropped, nullptr);
    EXPECT_EQ(cache()->count(), 2u);
    // Drops textures that nothing outside the cache retains, so the count goes from 2 to 1.
    cache()->removeUnusedTextures();
    EXPECT_EQ(cache()->count(), 1u);
    EXPECT_EQ(cache()->textureForKey("ui/button.png"), kept);
    EXPECT_EQ(cache()->textureForKey("ui/other.png"), nullptr);
    // Balances the retain above, before the key is removed.
    kept->release();

    cache()->removeTextureForKey("ui/button.png");
    // A null key is accepted and removes nothing. The final count of 0 comes from the button
    // removal alone.
    cache()->removeTextureForKey(nullptr);
    EXPECT_EQ(cache()->count(), 0u);
}

TEST_F(TextureCacheTest, MalformedAndUnsupportedFilesGiveNoTexture)
{
    std::vector<std::uint8_t> truncatedPng = solidPng(16, 16, Rgba{1, 2, 3, 255});
    // Cutting the file in half leaves its data incomplete.
    truncatedPng.resize(truncatedPng.size() / 2);
    std::vector<std::uint8_t> hugePng = solidPng(1, 1, Rgba{1, 2, 3, 255});
    hugePng[16] = 0x7F;  // IHDR width far beyond any GL maximum, with a CRC that no longer matches
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"truncated.png", truncatedPng},
        {"huge.png", hugePng},
        {"text.png", {'h', 'e', 'l', 'l', 'o'}},
        {"empty.jpg", {}},
        {"tex.pvrdata/inside.png", solidPng(2, 2, Rgba{1, 2, 3, 255})},  // ".pvr" in the folder name
        {"map.pkm", {0, 1, 2, 3}},
    };
    // Each malformed or unsupported file must give null, whatever loader its name would choose.
    for (const auto& c : cases) {
        const std::string path = writeFile(c.name, c.bytes);
        EXPECT_EQ(cache()->addImage(path.c_str()), nullptr) << c.name;
    }
    EXPECT_EQ(cache()->addImage((tempDir_ + "missing.png").c_str()), nullptr);
    // No failed load may leave an entry behind.
    EXPECT_EQ(cache()->count(), 0u);
}

TEST_F(TextureCacheTest, ImagesOverTheMaximumGiveAnEmptyTextureThatIsNotStored)
{
    // Each case is one pixel past this limit in a single dimension.
    const int max = VeImage::maxImageSide();
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"one-too-wide.png", solidPng(max + 1, 1, Rgba{1, 2, 3, 255})},
        {"one-too-high.png", solidPng(1, max + 1, Rgba{1, 2, 3, 255})},
    };
    for (const auto& c : cases) {
        const std::string path = writeFile(c.name, c.bytes);
        // Unlike a malformed file, an oversized image gives a non-null texture. It has no GL name
        // and zero content size.
        VeTexture2D* texture = cache()->addImage(path.c_str());
        ASSERT_NE(texture, nullptr) << c.name;
        EXPECT_EQ(texture->getName(), 0u) << c.name;
        EXPECT_EQ(texture->getContentSize().width, 0.0f) << c.name;
        // A second load returns a different object, which shows the first was never stored.
        EXPECT_NE(cache()->addImage(path.c_str()), texture) << "not stored: " << c.name;
    }
    EXPECT_EQ(cache()->count(), 0u);
    // Exactly the maximum width is accepted and gets a real GL texture.
    const std::string fits = writeFile("fits.png", solidPng(max, 1, Rgba{1, 2, 3, 255}));
    ASSERT_NE(cache()->addImage(fits.c_str()), nullptr);
    // This second call returns the stored texture, which must hold a GL name.
    EXPECT_NE(cache()->addImage(fits.c_str())->getName(), 0u);
}

TEST_F(TextureCacheTest, ImagesWithAndWithoutKey)
{
    auto* image = new VeImage();
    ASSERT_TRUE(image->initWithImageData(kQuadColours.data(), static_cast<int>(kQuadColours.size()),
                                         VeImage::kFmtRawData, 2, 2, 8));
    // With a null key, each call makes a new texture and does not store it (count stays 0). The
    // caller holds it and releases it below.
    VeTexture2D* first = cache()->addImageWithKey(image, nullptr);
    VeTexture2D* second = cache()->addImageWithKey(image, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(cache()->count(), 0u);
    first->release();
    second->release();
    // With a key, the texture is stored, and a repeat call or a lookup returns the same object.
    VeTexture2D* keyed = cache()->addImageWithKey(image, "ve_2x2_test");
    EXPECT_EQ(cache()->addImageWithKey(image, "ve_2x2_test"), keyed);
    EXPECT_EQ(cache()->textureForKey("ve_2x2_test"), keyed);
    expectQuadColours(keyed);
    // Raw data shorter than width x height x 4 is refused.
    EXPECT_FALSE(image->initWithImageData(kQuadColours.data(), 15, VeImage::kFmtRawData, 2, 2, 8));
    image->release();
}

// A texture found by its exact key is remembered for the next call; every kind of removal must
// make the cache forget it, or the next call would hand out a texture no longer held.
TEST_F(TextureCacheTest, ExactKeyLookupsForgetRemovedTextures)
{
    auto* image = new VeImage();
    ASSERT_TRUE(image->initWithImageData(kQuadColours.data(), static_cast<int>(kQuadColours.size()),
                                         VeImage::kFmtRawData, 2, 2, 8));
    const std::string key = "ve_2x2_exact";
    struct Removal {
        const char* name;
        // A plain function pointer works because none of the lambdas below capture anything.
        void (*remove)(VeTextureCache*, VeTexture2D*, const std::string&);
    } removals[] = {
        {"by key", [](VeTextureCache* c, VeTexture2D*, const std::string& k) { c->removeTextureForKey(k.c_str()); }},
        {"by texture", [](VeTextureCache* c, VeTexture2D* t, const std::string&) { c->removeTexture(t); }},
        {"all", [](VeTextureCache* c, VeTexture2D*, const std::string&) { c->removeAllTextures(); }},
        {"unused", [](VeTextureCache* c, VeTexture2D*, const std::string&) { c->removeUnusedTextures(); }},
    };
    for (const Removal& removal : removals) {
        // Labels every failure in this round with the name of the removal being tested.
        SCOPED_TRACE(removal.name);
        // Each round adds the texture again under the same key, so every removal starts from a
        // cached texture.
        VeTexture2D* texture = cache()->addImageWithKey(image, key.c_str());
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(cache()->textureForExactKey(key), texture);
        // The repeat call goes through the remembered result.
        EXPECT_EQ(cache()->textureForExactKey(key), texture);
        // A different key must miss instead of returning the remembered texture.
        EXPECT_EQ(cache()->textureForExactKey("ve_2x2_other"), nullptr);
        removal.remove(cache(), texture, key);
        // After the removal, the remembered texture must not be returned. The "unused" case
        // removes it because nothing outside the cache retains it here.
        EXPECT_EQ(cache()->textureForExactKey(key), nullptr);
    }
    image->release();
}

TEST_F(TextureCacheTest, PvrLevelsAreCutFromTheData)
{
    // 256x256 RGBA8888 with every mipmap level: the 1x1 level still takes 2x2 texels.
    const std::vector<unsigned> v2Sizes = {262144, 65536, 16384, 4096, 1024, 256, 64, 16, 16};
    // The total comes to 349536 bytes. Level 0 is 256*256*4 = 262144, each level is a quarter of
    // the one before, and the 2x2 and 1x1 levels are 16 bytes each.
    unsigned total = 0;
    for (unsigned s : v2Sizes) total += s;
    const auto full = pvrV2(256, 256, 0x12, std::vector<std::uint8_t>(total, 0x7F));
    VeTexturePVR pvr;
    ASSERT_TRUE(pvr.unpack(full.data(), static_cast<unsigned>(full.size())));
    ASSERT_EQ(pvr.getNumberOfMipmaps(), v2Sizes.size());
    // Each level's length must come from the size table rather than from the remaining data.
    for (size_t i = 0; i < v2Sizes.size(); ++i) EXPECT_EQ(pvr.getMipmap(i).len, v2Sizes[i]) << "level " << i;

    // Version 3 announcing more levels than the file holds: the last ones are clamped.
    const auto v3 = pvrV3(8, 8, pvrV3Format("rgba", {8, 8, 8, 8}), 3, std::vector<std::uint8_t>(256 + 20, 1));
    ASSERT_TRUE(pvr.unpack(v3.data(), static_cast<unsigned>(v3.size())));
    ASSERT_EQ(pvr.getNumberOfMipmaps(), 3u);
    EXPECT_EQ(pvr.getMipmap(0).len, 256u);
    EXPECT_EQ(pvr.getMipmap(1).len, 20u);
    EXPECT_EQ(pvr.getMipmap(2).len, 0u);
    EXPECT_TRUE(pvr.isForcePremultipliedAlpha());

    struct Bad {
        const char* why;
        std::vector<std::uint8_t> bytes;
    } bad[] = {
        {"short", std::vector<std::uint8_t>(51, 0)},
        {"unknown v2 format", pvrV2(2, 2, 0x42, std::vector<std::uint8_t>(16, 0))},
        {"PVRTC without driver support", pvrV2(8, 8, 0x19, std::vector<std::uint8_t>(32, 0))},
        {"data length past the end", pvrV2(2, 2, 0x12, std::vector<std::uint8_t>(16, 0), 1000)},
        {"more than 16 levels", pvrV2(1, 1, 0x12, std::vector<std::uint8_t>(17 * 16, 0))},
        {"v3 metadata past the end", pvrV3(2, 2, pvrV3Format("rgba", {8, 8, 8, 8}), 1, {}, 0, 0)},
        {"v3 too many levels", pvrV3(2, 2, pvrV3Format("rgba", {8, 8, 8, 8}), 17, std::vector<std::uint8_t>(64, 0))},
    };
    // Metadata announced longer than the file: patch the length field after building.
    bad[5].bytes[48] = 0xFF;
    // Uses a fresh object for each case so no earlier successful unpack is carried into the next.
    for (const auto& b : bad) {
        VeTexturePVR probe;
        // Every case in the table must be refused.
        EXPECT_FALSE(probe.unpack(b.bytes.data(), static_cast<unsigned>(b.bytes.size()))) << b.why;
    }
}

TEST_F(TextureCacheTest, PvrFilesLoadPlainAndWrapped)
{
    const auto v2 = pvrV2(2, 2, 0x12, kQuadColours);
    const auto v3 = pvrV3(2, 2, pvrV3Format("rgba", {8, 8, 8, 8}), 1, kQuadColours, 2, 8);
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"a.pvr", v2},
        {"b.PVR", v3},
        {"c.pvr.vez", vezWrap(v2)},
        {"d.pvr.gz", gzipWrap(v3)},
    };
    // The premultiplied flag is a global setting read when each file is loaded. Every texture
    // loaded in a round must report the current setting.
    for (bool premultiplied : {false, true}) {
        VeTexture2D::setPVRImagesHavePremultipliedAlpha(premultiplied);
        for (const auto& c : cases) {
            const std::string path = writeFile(c.name, c.bytes);
            VeTexture2D* texture = cache()->addImage(path.c_str());
            ASSERT_NE(texture, nullptr) << c.name;
            // The 2x2 size must survive the plain, vez-wrapped and gzip-wrapped forms alike.
            EXPECT_EQ(texture->getPixelsWide(), 2u);
            EXPECT_EQ(texture->hasPremultipliedAlpha(), premultiplied) << c.name;
            expectQuadColours(texture);
        }
        // Without this, the second round's addImage would return the same paths' textures, still
        // loaded under the first setting.
        cache()->removeAllTextures();
    }
    // Restores the global setting so later tests see the default.
    VeTexture2D::setPVRImagesHavePremultipliedAlpha(false);

    // Wrapped files that are damaged, and a level too short for the texels GL would read.
    auto shortLevel = pvrV3(4, 4, pvrV3Format("rgba", {8, 8, 8, 8}), 1, std::vector<std::uint8_t>(40, 0));
    std::vector<std::uint8_t> brokenVez = vezWrap(v2);
    // Drops the last 8 bytes of the wrapped file.
    brokenVez.resize(brokenVez.size() - 8);
    const Case broken[] = {
        {"e.pvr.vez", brokenVez},
        {"f.pvr.vez", vezWrap(v2, 3)},
        {"g.pvr.gz", {0x1f, 0x8b, 8, 0, 0, 0}},
        {"h.pvr", shortLevel},
    };
    for (const auto& c : broken) {
        const std::string path = writeFile(c.name, c.bytes);
        // Every damaged or short file must give null.
        EXPECT_EQ(cache()->addImage(path.c_str()), nullptr) << c.name;
    }
}

}  // namespace
}  // namespace ve
