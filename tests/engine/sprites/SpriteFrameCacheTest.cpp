// Sprite-sheet property lists in a temporary resource tree, loaded with real textures.
#include "engine/core/VeFileUtils.h"
#include "engine/render/VeTexture2D.h"
#include "engine/render/VeTextureCache.h"
#include "engine/sprites/VeSpriteFrame.h"
#include "engine/sprites/VeSpriteFrameCache.h"
#include "platform/image/Image.h"
#include "tests/engine/GLDirectorFixture.h"
#include "tests/support/TempDir.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <string>

namespace ve {
namespace {

// Builds the text of a sheet as a plist. It has an XML header and a root dictionary whose "frames"
// dictionary holds the given entries, and the optional metadata text follows inside the same root.
// For example, sheet(entry("f.png", ""), metadata(2)) gives one empty frame dictionary "f.png" and
// a metadata dictionary with format 2.
std::string sheet(const std::string& frames, const std::string& metadata = "")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n<key>frames</key><dict>" + frames +
           "</dict>" + metadata + "</dict></plist>\n";
}

// Wraps body as the dictionary of one frame keyed by name. With an empty body the frame dictionary
// is empty, which the tests use for frames whose values all read as zero.
std::string entry(const std::string& name, const std::string& body)
{
    return "<key>" + name + "</key><dict>" + body + "</dict>";
}

// Emits one key followed by a typed value element; the type defaults to string. With an empty
// value and the type "true" or "false" it yields an element such as <true></true>, which the tests
// use as a plist boolean.
std::string kv(const std::string& key, const std::string& value, const char* type = "string")
{
    return "<key>" + key + "</key><" + type + ">" + value + "</" + type + ">";
}

std::string metadata(int format, const std::string& texture = "")
{
    return "<key>metadata</key><dict>" + kv("format", std::to_string(format), "integer") +
           (texture.empty() ? "" : kv("textureFileName", texture)) + "</dict>";
}

class SpriteFrameCacheTest : public test::GLDirectorTest {
protected:
    void SetUp() override
    {
        GLDirectorTest::SetUp();
        // A fatal failure in the director setup leaves nothing to run against, so the search path
        // and cache are not set up.
        if (HasFatalFailure()) return;
        // Relative names such as "s.plist" and "sheet.png" then resolve inside the temporary
        // directory.
        VeFileUtils::sharedFileUtils()->setSearchPaths({dir.path()});
        cache = VeSpriteFrameCache::instance();
    }
    // The director's end purges the frame and texture caches and the file utilities.
    void png(const std::string& name)
    {
        // 8 × 8 pixels × 4 channels gives 256 bytes, all 255, which makes an opaque white image
        // encoded as a real PNG so that textures actually load.
        std::vector<std::uint8_t> pixels(8 * 8 * 4, 255), bytes;
        std::string error;
        // ASSERT_TRUE in a void helper returns only from png; the calling test keeps running, with
        // the file unwritten.
        ASSERT_TRUE(platform::encodePng(pixels.data(), 8, 8, bytes, error)) << error;
        dir.write(name, bytes);
    }

    test::TempDir dir;
    VeSpriteFrameCache* cache = nullptr;
};

// One row of EachFormatBuildsItsFrame: the body of the frame dictionary and the rect, rotation,
// offset and original size expected from it.
struct FormatCase {
    const char* name;
    int format; // -1: no metadata at all
    std::string body;
    VeRect rect;
    bool rotated;
    VePoint offset;
    VeSize original;
};

TEST_F(SpriteFrameCacheTest, TheDirectorsEndReleasesFramesAndTheirTextures)
{
    png("sheet.png");
    dir.write("s.plist", sheet(entry("f.png", kv("frame", "{{0,0},{4,4}}")), metadata(2, "sheet.png")));
    cache->addSpriteFramesWithFile("s.plist");
    VeSpriteFrame* f = cache->getSpriteFrameByName("f.png");
    ASSERT_NE(f, nullptr);
    // Only the GL name is kept, so it can still be checked with glIsTexture after the frame and
    // texture objects are gone.
    const GLuint name = f->getTexture()->getName();
    ASSERT_TRUE(glIsTexture(name));
    // The texture is expected gone only after mainLoop has run following end().
    director->end();
    director->mainLoop();
    director = nullptr;
    EXPECT_FALSE(glIsTexture(name)) << "no frame keeps the sheet's texture past the end";
    // This goes through instance() because the earlier cache pointer belongs to the purged cache;
    // the purge after it drops whatever cache this lookup returned.
    EXPECT_EQ(VeSpriteFrameCache::instance()->getSpriteFrameByName("f.png"), nullptr);
    VeSpriteFrameCache::purge();
}

TEST_F(SpriteFrameCacheTest, EachFormatBuildsItsFrame)
{
    // Row 1 expects originalWidth -40 to read as 40. Row 2 expects -2147483648 to read as
    // 2147483648.0f, so the absolute value is taken without int overflow. Format 1 drops
    // rotated=true. Format 3 takes the origin {2,4} from textureRect but the size {30,40} from
    // spriteSize, ignoring 99×99.
    const FormatCase cases[] = {
        {"format 0 without metadata", -1,
         kv("x", "1", "real") + kv("y", "2", "real") + kv("width", "3", "real") + kv("height", "4", "real") +
             kv("offsetX", "0.5", "real") + kv("offsetY", "-1", "real") + kv("originalWidth", "-40", "integer") +
             kv("originalHeight", "7", "integer"),
         {1, 2, 3, 4}, false, {0.5f, -1}, {40, 7}},
        {"format 0 with original sizes at the ends of int", 0,
         kv("originalWidth", "-2147483648", "integer") + kv("originalHeight", "2147483647", "integer"),
         {0, 0, 0, 0}, false, {0, 0}, {2147483648.0f, 2147483647.0f}},
        {"format 1 ignores rotation", 1,
         kv("frame", "{{10,20},{30,40}}") + kv("offset", "{1,2}") + kv("sourceSize", "{50,60}") +
             kv("rotated", "", "true"),
         {10, 20, 30, 40}, false, {1, 2}, {50, 60}},
        {"format 2", 2,
         kv("frame", "{{10,20},{30,40}}") + kv("offset", "{1,2}") + kv("sourceSize", "{50,60}") +
             kv("rotated", "", "true"),
         {10, 20, 30, 40}, true, {1, 2}, {50, 60}},
        {"format 3 takes the size from spriteSize", 3,
         kv("spriteSize", "{30,40}") + kv("spriteOffset", "{3,4}") + kv("spriteSourceSize", "{32,44}") +
             kv("textureRect", "{{2,4},{99,99}}") + kv("textureRotated", "", "false"),
         {2, 4, 30, 40}, false, {3, 4}, {32, 44}},
        {"missing keys read as zero", 3, "", {0, 0, 0, 0}, false, {0, 0}, {0, 0}},
    };
    // The texture that every row with metadata names through textureFileName.
    png("sheet.png");
    int n = 0;
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets its own file name, because a sheet already loaded under a name is not read
        // again.
        const std::string stem = "sheet" + std::to_string(n++);
        const std::string file = stem + ".plist";
        png(stem + ".png"); // the texture of a sheet without metadata
        dir.write(file, sheet(entry("f.png", c.body), c.format < 0 ? "" : metadata(c.format, "sheet.png")));
        // Every row defines "f.png"; without the purge the first row's frame would stay, since the
        // first definition wins.
        VeSpriteFrameCache::purge();
        cache = VeSpriteFrameCache::instance();
        cache->addSpriteFramesWithFile(file.c_str());
        VeSpriteFrame* f = cache->getSpriteFrameByName("f.png");
        ASSERT_NE(f, nullptr);
        EXPECT_TRUE(f->getRectInPixels().equals(c.rect));
        // With content scale 1, the rect in points equals the rect in pixels.
        EXPECT_TRUE(f->getRect().equals(c.rect)) << "content scale 1";
        EXPECT_EQ(f->isRotated(), c.rotated);
        EXPECT_EQ(f->getOffsetInPixels().x, c.offset.x);
        EXPECT_EQ(f->getOffsetInPixels().y, c.offset.y);
        EXPECT_EQ(f->getOriginalSizeInPixels().width, c.original.width);
        EXPECT_EQ(f->getOriginalSizeInPixels().height, c.original.height);
        EXPECT_NE(f->getTexture(), nullptr);
    }
}

TEST_F(SpriteFrameCacheTest, SheetsLoadOnceByNameAndTheFirstDefinitionWins)
{
    // fmt1 has no textureFileName, so the texture is found as ui/icons.png from the sheet's own
    // name.
    png("ui/icons.png");
    const std::string fmt1 = metadata(1);
    dir.write("ui/icons.plist", sheet(entry("a", kv("frame", "{{1,1},{1,1}}")), fmt1));
    cache->addSpriteFramesWithFile("ui/icons.plist");
    VeSpriteFrame* a = cache->getSpriteFrameByName("a");
    ASSERT_NE(a, nullptr) << "texture taken from ui/icons.png";

    // Same name again: not read (the new frame b stays unknown).
    dir.write("ui/icons.plist",
              sheet(entry("a", kv("frame", "{{9,9},{9,9}}")) + entry("b", kv("frame", "{{2,2},{2,2}}")), fmt1));
    cache->addSpriteFramesWithFile("ui/icons.plist");
    EXPECT_EQ(cache->getSpriteFrameByName("b"), nullptr);

    // Another spelling of the same file is read, but "a" keeps its first definition.
    cache->addSpriteFramesWithFile("./ui/icons.plist");
    EXPECT_NE(cache->getSpriteFrameByName("b"), nullptr);
    EXPECT_EQ(cache->getSpriteFrameByName("a"), a);
    // The origin 1 comes from the first definition; the rewritten {{9,9},{9,9}} was not applied to
    // "a".
    EXPECT_EQ(a->getRectInPixels().origin.x, 1);
}

TEST_F(SpriteFrameCacheTest, TextureNamesAndMissingTextures)
{
    // The frame "p" has an empty dictionary, and atlas.png is named relative to ui/, where it does
    // not exist yet, so nothing is added.
    dir.write("ui/pics.plist", sheet(entry("p", ""), metadata(0, "atlas.png")));
    cache->addSpriteFramesWithFile("ui/pics.plist");
    EXPECT_EQ(cache->getSpriteFrameByName("p"), nullptr) << "ui/atlas.png does not exist yet";

    png("ui/atlas.png"); // relative to the sheet, not to the resource root
    cache->addSpriteFramesWithFile("ui/pics.plist");
    VeSpriteFrame* p = cache->getSpriteFrameByName("p");
    ASSERT_NE(p, nullptr) << "a sheet whose texture failed is tried again";
    // The same texture object that the texture cache gives for "ui/atlas.png".
    EXPECT_EQ(p->getTexture(), VeTextureCache::instance()->addImage("ui/atlas.png"));

    // A sheet with no extension and no metadata takes its texture from the name with ".png"
    // appended, here noext.png.
    dir.write("noext", sheet(entry("q", "")));
    png("noext.png");
    cache->addSpriteFramesWithFile("noext");
    EXPECT_NE(cache->getSpriteFrameByName("q"), nullptr);
}

TEST_F(SpriteFrameCacheTest, AliasesAndRemoval)
{
    png("s.png");
    // The aliases array in a frame dictionary gives the frame extra lookup names.
    const std::string aliases = "<key>aliases</key><array><string>hero</string><string>boss</string></array>";
    // metadata(3) names no texture, so s.png is used.
    dir.write("s.plist", sheet(entry("h.png", aliases) + entry("x.png", ""), metadata(3)));
    cache->addSpriteFramesWithFile("s.plist");
    VeSpriteFrame* h = cache->getSpriteFrameByName("h.png");
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(cache->getSpriteFrameByName("hero"), h);
    EXPECT_EQ(cache->getSpriteFrameByName("boss"), h);
    EXPECT_EQ(cache->getSpriteFrameByName("nobody"), nullptr);

    // The extra reference keeps h alive through the removal so its rect can still be read; release
    // balances it.
    h->retain();
    cache->removeSpriteFramesFromFile("s.plist");
    EXPECT_EQ(cache->getSpriteFrameByName("h.png"), nullptr);
    EXPECT_EQ(cache->getSpriteFrameByName("hero"), nullptr) << "the alias points at a missing name";
    EXPECT_EQ(cache->getSpriteFrameByName("x.png"), nullptr);
    // The rect is all zero because the entry held only aliases, and format 3 reads missing keys as
    // zero.
    EXPECT_TRUE(h->getRectInPixels().equals(VeRect(0, 0, 0, 0))) << "the frame lives on with whoever holds it";
    h->release();

    cache->addSpriteFramesWithFile("s.plist");
    EXPECT_NE(cache->getSpriteFrameByName("hero"), nullptr) << "removal forgot that the file was loaded";
}

TEST_F(SpriteFrameCacheTest, MalformedSheetsAddNothing)
{
    png("bad.png");
    // Five malformed texts, each written in turn under the same file name bad.plist.
    const std::pair<const char*, std::string> files[] = {
        {"unknown format", sheet(entry("u", ""), metadata(7))},
        {"frames not a dictionary", "<plist><dict><key>frames</key><string>x</string></dict></plist>"},
        {"entry not a dictionary", sheet("<key>v</key><string>1</string>")},
        {"not a plist", "<html>"},
        {"array root", "<plist><array/></plist>"},
    };
    for (const auto& [name, text] : files) {
        SCOPED_TRACE(name);
        dir.write("bad.plist", text);
        cache->addSpriteFramesWithFile("bad.plist");
        // Removing after each add clears the loaded mark for bad.plist, so the next text under
        // that name is read at all.
        cache->removeSpriteFramesFromFile("bad.plist");
    }
    EXPECT_EQ(cache->getSpriteFrameByName("u"), nullptr);
    EXPECT_EQ(cache->getSpriteFrameByName("v"), nullptr);
    // A missing file and a null path carry no expectation; the test only requires that the calls
    // return.
    cache->addSpriteFramesWithFile("missing.plist");
    cache->addSpriteFramesWithFile(nullptr);
}

TEST_F(SpriteFrameCacheTest, FrameCopyAndTextureByFileName)
{
    png("t.png");
    // Made from a texture file name; the texture is looked up through the texture cache.
    VeSpriteFrame* byName = VeSpriteFrame::create("t.png", VeRect(1, 2, 3, 4), true, VePoint(5, 6), VeSize(7, 8));
    VeTexture2D* texture = byName->getTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture, VeTextureCache::instance()->addImage("t.png")) << "looked up, not stored";
    EXPECT_EQ(byName->retainCount(), 1u);

    // copy() returns the base object type, so it is cast back. The copy must carry the rect, the
    // rotated flag, the file name and the original size, and it is released at the end.
    auto* copy = static_cast<VeSpriteFrame*>(byName->copy());
    EXPECT_TRUE(copy->getRectInPixels().equals(VeRect(1, 2, 3, 4)));
    EXPECT_TRUE(copy->isRotated());
    EXPECT_EQ(copy->getTextureFilename(), "t.png");
    EXPECT_EQ(copy->getOriginalSizeInPixels().height, 8);
    copy->release();
}

} // namespace
} // namespace ve
