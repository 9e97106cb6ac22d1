// The .fnt reader and the configuration cache: real files in a temp dir.
#include "engine/core/VeFileUtils.h"
#include "engine/label/VeBMFontConfiguration.h"
#include "engine/label/VeLabelBMFont.h"
#include "tests/engine/EngineTestFixture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace ve {
namespace {

// Each test gets a fresh temporary directory, which becomes the only search path, so relative
// names such as "cached.fnt" resolve into it and atlas names come back as the directory plus
// "/p.png".
class BMFontConfigurationTest : public test::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // The search paths are replaced, not appended to, so a relative load can only find files
        // in this test's directory; the expected atlas paths in the checks rely on that.
        VeFileUtils::sharedFileUtils()->setSearchPaths({dir.path()});
    }
    VeBMFontConfiguration* parse(const std::string& name, const std::string& text)
    {
        // Writes the text under the given name and parses the file at the returned path, bypassing
        // the configuration cache that loadFontConfiguration uses.
        return VeBMFontConfiguration::create(dir.write(name, text).c_str());
    }
    test::TempDir dir;
};

// One font that exercises every line kind the reader handles: 'B' has a fractional x and no page
// or chnl keys, so xadvance is the last key on its line and ends at the line feed.
const char* kChars = "common lineHeight=12 base=9 scaleW=64 scaleH=64 pages=1\n"
                     "page id=0 file=\"p.png\"\n"
                     "chars count=2\n"
                     "char id=65 x=1 y=2 width=3 height=4 xoffset=-1 yoffset=5 xadvance=6 page=0 chnl=15\n"
                     "char id=66 x=7.5 y=8 width=9 height=10 xoffset=0 yoffset=0 xadvance=11\n"
                     "kernings count=1\n"
                     "kerning first=65 second=66 amount=-3\n";

TEST_F(BMFontConfigurationTest, ReadsTheLinesItKnows)
{
    using Check = std::function<void(VeBMFontConfiguration&)>;
    // The shared check for the three encodings of kChars: line endings and a missing final line
    // feed must not change any parsed value.
    auto standard = [&](VeBMFontConfiguration& c) {
        EXPECT_EQ(c.getCommonHeight(), 12);
        EXPECT_EQ(c.getAtlasName(), dir.path() + "/p.png");
        ASSERT_EQ(c.getCharacterSet().size(), 2u);
        const veBMGlyphDef* a = c.getFontDef(65);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->rect.origin.x, 1);
        EXPECT_EQ(a->rect.origin.y, 2);
        EXPECT_EQ(a->rect.size.width, 3);
        EXPECT_EQ(a->rect.size.height, 4);
        EXPECT_EQ(a->xOffset, -1);
        EXPECT_EQ(a->yOffset, 5);
        EXPECT_EQ(a->xAdvance, 6);
        EXPECT_EQ(c.getFontDef(66)->rect.origin.x, 7.5f);
        EXPECT_EQ(c.getFontDef(66)->xAdvance, 11) << "the last key of a line ends at the line's end";
        EXPECT_EQ(c.getKerningAmount(65, 66), -3);
        EXPECT_EQ(c.getKerningAmount(66, 65), 0);
        EXPECT_EQ(c.getFontDef(67), nullptr);
    };
    // Turns each line feed into a carriage return and line feed, so "a\nb" becomes "a\r\nb".
    auto crlf = [](std::string text) {
        std::string out;
        for (char ch : text) out += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
        return out;
    };
    struct Row {
        const char* name;
        std::string text;
        Check check;
    };
    // Each row is a file text plus a check. Rows are parsed independently, so they show what a
    // single file yields on its own, including duplicates and malformed input.
    const Row rows[] = {
        {"line feeds", kChars, standard},
        {"carriage returns and line feeds", crlf(kChars), standard},
        {"no line feed after the last line", std::string(kChars).substr(0, std::string(kChars).size() - 1), standard},
        {"duplicate id: one entry, the last definition",
         "char id=65 x=1 y=0 width=2 height=2 xoffset=0 yoffset=0 xadvance=3\n"
         "char id=65 x=9 y=0 width=2 height=2 xoffset=0 yoffset=0 xadvance=4\n",
         [](VeBMFontConfiguration& c) {
             EXPECT_EQ(c.getCharacterSet().size(), 1u);
             EXPECT_EQ(c.getFontDef(65)->rect.origin.x, 9);
             EXPECT_EQ(c.getFontDef(65)->xAdvance, 4);
         }},
        {"duplicate kerning pair: the last amount",
         "kerning first=1 second=2 amount=5\nkerning first=1 second=2 amount=-7\n",
         [](VeBMFontConfiguration& c) { EXPECT_EQ(c.getKerningAmount(1, 2), -7); }},
        {"two pages: the second wins", "page id=0 file=\"one.png\"\npage id=1 file=\"two.png\"\n",
         [&](VeBMFontConfiguration& c) { EXPECT_EQ(c.getAtlasName(), dir.path() + "/two.png"); }},
        {"padding is top, right, bottom, left", "info face=\"x\" size=1 padding=1,2,3,4 spacing=0,0\n",
         [](VeBMFontConfiguration& c) {
             EXPECT_EQ(c.getPadding().top, 1);
             EXPECT_EQ(c.getPadding().right, 2);
             EXPECT_EQ(c.getPadding().bottom, 3);
             EXPECT_EQ(c.getPadding().left, 4);
         }},
        {"count lines, indented and unknown lines are skipped",
         "chars count=3\n char id=70 x=0\nkernings count=9\nCHAR id=71\n\nnonsense\n"
         "char id=72 x=0 y=0 width=1 height=1 xoffset=0 yoffset=0 xadvance=1\n",
         [](VeBMFontConfiguration& c) {
             EXPECT_EQ(c.getCharacterSet().size(), 1u);
             EXPECT_TRUE(c.hasCharacter(72));
         }},
        {"keys found anywhere, first occurrence only",
         "char xadvance=5 id=80 xadvance=9 x=3 y=0 width=1 height=1 xoffset=0 yoffset=0\n",
         [](VeBMFontConfiguration& c) {
             EXPECT_EQ(c.getFontDef(80)->xAdvance, 5);
             EXPECT_EQ(c.getFontDef(80)->rect.origin.x, 3);
         }},
        {"malformed lines: no id, no pair, no quotes, missing keys, huge numbers",
         "char x=1 y=1\nkerning first=1 amount=4\npage id=0 file=p.png\n"
         "char id=81 x=2\nchar id=82 xoffset=99999 yadvance=1 xadvance=-99999 width=abc\n"
         "common lineHeight=99999999999\n",
         [](VeBMFontConfiguration& c) {
             // Only ids 81 and 82 produce entries. The kerning line without a second key adds no
             // pair, and the unquoted file=p.png leaves the atlas name empty.
             EXPECT_EQ(c.getCharacterSet().size(), 2u) << "a character without an id is skipped";
             EXPECT_EQ(c.getKerningAmount(1, 0), 0);
             EXPECT_EQ(c.getAtlasName(), "");
             EXPECT_EQ(c.getFontDef(81)->rect.origin.x, 2);
             EXPECT_EQ(c.getFontDef(81)->rect.size.width, 0) << "a missing key reads as 0";
             // Values are clamped to a signed 16-bit range: xoffset=99999 becomes 32767 and
             // xadvance=-99999 becomes -32768. width=abc reads as 0, and the huge lineHeight
             // clamps to the int maximum.
             EXPECT_EQ(c.getFontDef(82)->xOffset, 32767) << "out-of-range values are clamped";
             EXPECT_EQ(c.getFontDef(82)->xAdvance, -32768);
             EXPECT_EQ(c.getFontDef(82)->rect.size.width, 0);
             EXPECT_EQ(c.getCommonHeight(), 2147483647);
         }},
        {"the text ends at a zero byte", std::string("common lineHeight=3\n\0common lineHeight=4\n", 42),
         [](VeBMFontConfiguration& c) { EXPECT_EQ(c.getCommonHeight(), 3); }},
        {"nothing recognised: a valid, empty font", "hello\nworld",
         [](VeBMFontConfiguration& c) {
             EXPECT_TRUE(c.getCharacterSet().empty());
             EXPECT_EQ(c.getCommonHeight(), 0);
             EXPECT_EQ(c.getAtlasName(), "");
         }},
    };
    // Counts rows so that each row is written to its own file, f0.fnt, f1.fnt and so on, rather
    // than overwriting one file.
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        VeBMFontConfiguration* c = parse("f" + std::to_string(n++) + ".fnt", row.text);
        // ASSERT returns from the whole test body, so a row that fails to parse skips every row
        // after it.
        ASSERT_NE(c, nullptr);
        row.check(*c);
    }
}

// The cache is keyed by the exact path text passed in, and purging it only drops the cache's
// references.
TEST_F(BMFontConfigurationTest, CacheSharesByPathTextUntilPurged)
{
    dir.write("cached.fnt", kChars);
    // A missing file and a directory both give null. This differs from a readable file with no
    // recognised lines, which gives a valid empty font.
    EXPECT_EQ(loadFontConfiguration((dir.path() + "/missing.fnt").c_str()), nullptr);
    EXPECT_EQ(loadFontConfiguration(dir.path().c_str()), nullptr) << "a directory is not a font";

    VeBMFontConfiguration* relative = loadFontConfiguration("cached.fnt");
    ASSERT_NE(relative, nullptr);
    // The same path text returns the same object.
    EXPECT_EQ(loadFontConfiguration("cached.fnt"), relative);
    VeBMFontConfiguration* full = loadFontConfiguration((dir.path() + "/cached.fnt").c_str());
    ASSERT_NE(full, nullptr);
    // The relative and absolute paths name the same file but are different texts, so each gets its
    // own cache entry.
    EXPECT_NE(full, relative) << "two path texts, two entries";

    // The extra reference keeps this configuration readable after the purge; it is balanced by the
    // release at the end of the test.
    relative->retain(); // as a label would
    VeLabelBMFont::purgeCachedData();
    // The rewritten file has lineHeight 40 where the old one had 12, so the next load shows
    // whether the file was read again or a cached object was returned.
    dir.write("cached.fnt", "common lineHeight=40\n");
    VeBMFontConfiguration* reread = loadFontConfiguration("cached.fnt");
    ASSERT_NE(reread, nullptr);
    EXPECT_NE(reread, relative);
    EXPECT_EQ(reread->getCommonHeight(), 40) << "the file is read again";
    EXPECT_EQ(relative->getCommonHeight(), 12) << "a held configuration survives the purge";
    relative->release();
}

} // namespace
} // namespace ve
