// Bitmap-font labels: letter placement, wrapping and alignment checked by letter positions and
// content size, then drawn through the real GL context.
#include "engine/label/VeBMFontConfiguration.h"
#include "engine/label/VeLabelBMFont.h"
#include "engine/layers/VeLayer.h"
#include "engine/render/VeSprite.h"
#include "platform/font/Utf8Decode.h"
#include "tests/engine/GLDirectorFixture.h"
#include "tests/engine/label/BMFontFixture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ve {
namespace {

// The fixture runs with a real GL director. Each test writes the sample font into its own
// temporary directory, and fnt holds the .fnt path.
class LabelBMFontTest : public test::GLDirectorTest {
protected:
    void SetUp() override
    {
        GLDirectorTest::SetUp();
        fnt = test::writeSampleFont(dir.path());
        // An ASSERT in SetUp stops the test when the font or its page image could not be written.
        ASSERT_FALSE(fnt.empty());
    }
    // Letters are child sprites tagged with their index in the current text, which includes
    // inserted line breaks. A missing tag or a non-sprite child gives null.
    static VeSprite* letter(VeLabelBMFont* label, int tag)
    {
        return dynamic_cast<VeSprite*>(label->getChildByTag(tag));
    }
    // Counts only visible children, because a shorter text hides surplus letters instead of
    // removing them.
    static int visibleLetters(VeLabelBMFont* label)
    {
        int n = 0;
        VeObject* child = nullptr;
        VEARRAY_FOREACH(label->getChildren(), child) { n += static_cast<VeNode*>(child)->isVisible() ? 1 : 0; }
        return n;
    }
    // Narrows each UTF-16 unit to a char, so the result is only meaningful for ASCII texts.
    static std::string currentText(VeLabelBMFont* label)
    {
        std::string out;
        for (unsigned short u : label->getCurrentText()) out += static_cast<char>(u);
        return out;
    }

    test::TempDir dir;
    std::string fnt;
};

// Expected centre position of the letter with this tag; positions are glyph centres in label
// space.
struct Place {
    int tag;
    float x, y;
};

// width is the wrap width (-1 in the rows that do not wrap), and contentW/contentH are the
// expected content size after layout.
struct LayoutRow {
    const char* name;
    const char* text;
    float width;
    int alignment;
    bool breakWithoutSpace;
    const char* laidOut; // the text after wrapping
    float contentW, contentH;
    std::vector<Place> letters;
};

TEST_F(LabelBMFontTest, PlacesWrapsAndAlignsLetters)
{
    const int L = kVeLabelBMFontAlignLeft, R = kVeLabelBMFontAlignRight, C = kVeLabelBMFontAlignCenter;
    // Worked examples. "AB": A spans x 0..8, so its centre is 4. Kerning moves B's origin from 8
    // to 6, giving centre 10 and width 14. "g": xoffset 1 plus half of 8 gives x 5; its top sits 4
    // below the line top at 10, so the centre is 10-4-3=3. "AA AA AA" at width 30: two words take
    // 8+8+4+8+8=36, so each word gets its own line, and the first line's letters sit at y 25.
    const LayoutRow rows[] = {
        {"empty", "", -1, L, false, "", 0, 0, {}},
        {"kerning pulls B left", "AB", -1, L, false, "AB", 14, 10, {{0, 4, 5}, {1, 10, 5}}},
        {"line feed: one line height down, no kerning across it", "A\nB", -1, L, false, "A\nB", 8, 20,
         {{0, 4, 15}, {2, 4, 5}}},
        {"a final line feed adds no line", "A\n", -1, L, false, "A\n", 8, 10, {{0, 4, 5}}},
        {"a missing glyph takes no room; kerning skips it", "AZB", -1, L, false, "AZB", 14, 10,
         {{0, 4, 5}, {2, 10, 5}}},
        {"advance narrower than the glyph widens the last line", "W", -1, L, false, "W", 12, 10, {{0, 6, 5}}},
        {"glyph offsets", "g", -1, L, false, "g", 9, 10, {{0, 5, 3}}},
        {"a word crossing the width moves whole", "AA AA AA", 30, L, false, "AA\nAA\nAA", 16, 30,
         {{0, 4, 25}, {1, 12, 25}, {3, 4, 15}, {4, 12, 15}, {6, 4, 5}, {7, 12, 5}}},
        {"a single word wider than the width stays", "AAAAAA", 30, L, false, "AAAAAA", 48, 10, {{5, 44, 5}}},
        {"without spaces: breaks at the first crossing letter", "AAAAAA", 30, L, true, "AAA\nAAA", 24, 20,
         {{0, 4, 15}, {2, 20, 15}, {4, 4, 5}, {6, 20, 5}}},
        {"without spaces: a letter wider than the width keeps a line", "AA", 5, L, true, "A\nA", 8, 20,
         {{0, 4, 15}, {2, 4, 5}}},
        {"wrapping keeps glyphless characters", "AZA AA", 30, L, false, "AZA\nAA", 16, 20,
         {{0, 4, 15}, {2, 12, 15}, {4, 4, 5}, {5, 12, 5}}},
        {"wrapping keeps empty lines", "A\n\nA", 30, L, false, "A\n\nA", 8, 30, {{0, 4, 25}, {3, 4, 5}}},
        {"right alignment", "AA\nA", -1, R, false, "AA\nA", 16, 20, {{0, 4, 15}, {1, 12, 15}, {3, 12, 5}}},
        {"centre alignment", "AA\nA", -1, C, false, "AA\nA", 16, 20, {{0, 4, 15}, {1, 12, 15}, {3, 8, 5}}},
        {"right alignment ignores a glyphless last character", "AA\nAZ", -1, R, false, "AA\nAZ", 16, 20,
         {{3, 12, 5}}},
        {"wrapped then right aligned", "AA A", 20, R, false, "AA\nA", 16, 20, {{0, 4, 15}, {3, 12, 5}}},
    };
    for (const LayoutRow& row : rows) {
        SCOPED_TRACE(row.name);
        // The offset is (0,0), so the letter positions in the rows are relative to the label's own
        // origin.
        VeLabelBMFont* label = VeLabelBMFont::createWithOffset(row.text, fnt.c_str(), row.width, row.alignment,
                                                               VePoint(0, 0));
        ASSERT_NE(label, nullptr);
        // Break-without-space is switched on after creation, so the setter must lay the text out
        // again before currentText is checked.
        if (row.breakWithoutSpace) label->setLineBreakWithoutSpace(true);
        EXPECT_EQ(currentText(label), row.laidOut);
        // getString returns the text as set, while getCurrentText includes the line feeds that
        // wrapping inserted.
        EXPECT_STREQ(label->getString(), row.text) << "the text as set, without wrap breaks";
        EXPECT_EQ(label->getContentSize().width, row.contentW);
        EXPECT_EQ(label->getContentSize().height, row.contentH);
        for (const Place& p : row.letters) {
            VeSprite* l = letter(label, p.tag);
            ASSERT_NE(l, nullptr) << "letter " << p.tag;
            EXPECT_TRUE(l->isVisible()) << "letter " << p.tag;
            EXPECT_EQ(l->getPositionX(), p.x) << "letter " << p.tag;
            EXPECT_EQ(l->getPositionY(), p.y) << "letter " << p.tag;
        }
        // Rows with no expected letters, such as the empty text, must leave every letter hidden.
        if (row.letters.empty()) {
            EXPECT_EQ(visibleLetters(label), 0);
        }
    }
}

TEST_F(LabelBMFontTest, ReusesLettersAndRelaysOutOnEveryChange)
{
    VeLabelBMFont* label = VeLabelBMFont::createWithWidth("AA AA AA", fnt.c_str(), 30);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getContentSize().height, 30);
    // Kept to check later that letters are reused by their index.
    VeNode* first = label->getChildByTag(0);

    // Half the scale: everything fits one line.
    label->setScale(0.5f);
    EXPECT_EQ(currentText(label), "AA AA AA");
    EXPECT_EQ(label->getContentSize().height, 10);
    label->setScale(1.0f);
    EXPECT_EQ(label->getContentSize().height, 30);

    // A width of 0 turns wrapping off, so no line feeds are inserted.
    label->setWidth(0);
    EXPECT_EQ(currentText(label), "AA AA AA");
    label->setAlignment(kVeLabelBMFontAlignRight);
    label->setWidth(30);
    // All three wrapped lines are 16 wide, so right alignment shifts nothing and letter 6 keeps
    // its left-aligned centre of 4.
    EXPECT_EQ(letter(label, 6)->getPositionX(), 4 + 0) << "equal lines need no shift";
    label->setAnchorPoint(VePoint(0, 0));
    // Changing the anchor also triggers a layout, and the wrapped height stays at 30.
    EXPECT_EQ(label->getContentSize().height, 30);

    // A shorter text hides letters instead of removing them, and reuses them by index.
    const unsigned int children = label->getChildrenCount();
    label->setString("B");
    // The child count is unchanged because surplus letters are hidden, and tag 0 is still the same
    // sprite.
    EXPECT_EQ(label->getChildrenCount(), children);
    EXPECT_EQ(label->getChildByTag(0), first);
    EXPECT_EQ(visibleLetters(label), 1);
    EXPECT_EQ(label->getContentSize().width, 8);
    // A null string reads back as empty and hides every letter.
    label->setString(nullptr);
    EXPECT_STREQ(label->getString(), "");
    EXPECT_EQ(visibleLetters(label), 0);

    // Placing without the update flag leaves the label's text alone.
    label->setString("AB", true);
    // With the update flag false, the letters show "B" while getString keeps "AB" from the
    // previous call.
    label->setString("B", false);
    EXPECT_STREQ(label->getString(), "AB");
    EXPECT_EQ(currentText(label), "B");

    // A child removed from outside is no longer reused.
    first->retain();
    label->removeChild(first);
    label->setString("AB");
    ASSERT_NE(letter(label, 0), nullptr);
    // Tag 0 is now a newly created sprite, not the removed one.
    EXPECT_NE(static_cast<VeNode*>(letter(label, 0)), first);
    first->release();
}

TEST_F(LabelBMFontTest, ColourCascadesOnlyWhenAllowed)
{
    VeLabelBMFont* label = VeLabelBMFont::create("AB", fnt.c_str());
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(label->isCascadeColorEnabled());
    label->setColor(VeColor3B{255, 0, 0});
    label->setOpacity(128);
    EXPECT_TRUE(letter(label, 0)->getDisplayedColor() == (VeColor3B{255, 0, 0}));
    EXPECT_EQ(letter(label, 1)->getDisplayedOpacity(), 128);

    // Once both flags are explicitly false, colour and opacity changes stay on the label and
    // existing letters keep red at 128.
    label->setCascadeColorEnabled(false);
    label->setCascadeOpacityEnabled(false);
    label->setColor(VeColor3B{0, 0, 255});
    label->setOpacity(255);
    EXPECT_TRUE(label->getColor() == (VeColor3B{0, 0, 255}));
    EXPECT_EQ(label->getOpacity(), 255);
    EXPECT_TRUE(letter(label, 0)->getDisplayedColor() == (VeColor3B{255, 0, 0})) << "letters keep the old colour";
    EXPECT_EQ(letter(label, 0)->getDisplayedOpacity(), 128);

    // New letters take the label's displayed values.
    label->setString("ABW");
    // Tag 2, 'W', is created by this setString and takes the label's displayed blue and full
    // opacity.
    EXPECT_TRUE(letter(label, 2)->getDisplayedColor() == (VeColor3B{0, 0, 255}));
    EXPECT_EQ(letter(label, 2)->getDisplayedOpacity(), 255);
}

TEST_F(LabelBMFontTest, FontFilesAndFailures)
{
    // A font file that does not exist makes create return null.
    EXPECT_EQ(VeLabelBMFont::create("A", (dir.path() + "/missing.fnt").c_str()), nullptr);

    // No font: text is kept but nothing is placed.
    VeLabelBMFont* empty = VeLabelBMFont::createEmpty();
    ASSERT_NE(empty, nullptr);
    empty->setString("AB");
    EXPECT_STREQ(empty->getString(), "AB");
    EXPECT_EQ(empty->getContentSize().width, 0);
    // With no font, the text is stored but no letter is made and the width stays 0.
    EXPECT_EQ(empty->getChildrenCount(), 0u);

    // A second initialisation switches the font: a font whose 'A' is twice as wide.
    std::string wide = test::sampleFnt();
    // The pattern is 48 characters long, and find returns its first occurrence, which belongs to
    // 'A' (B's line has the same text further down). So only 'A' becomes 16 wide, and "AA"
    // measures 32 because there is no A->A kerning.
    wide.replace(wide.find("width=8 height=10 xoffset=0 yoffset=0 xadvance=8"), 48,
                 "width=16 height=10 xoffset=0 yoffset=0 xadvance=16");
    dir.write("wide.fnt", wide);
    VeLabelBMFont* label = VeLabelBMFont::create("AA", fnt.c_str());
    // A second init on an existing label replaces its font, and getFntFile reports the new path.
    ASSERT_TRUE(label->initWithString("AA", (dir.path() + "/wide.fnt").c_str(), -1, kVeLabelBMFontAlignLeft,
                                      VePoint(0, 0)));
    EXPECT_EQ(label->getContentSize().width, 32);
    EXPECT_EQ(label->getFntFile(), dir.path() + "/wide.fnt");

    // Texts from elsewhere: malformed UTF-8 must not break anything.
    label->setString("\xC3\x28\xF0\x9F\x98 A\xE4\xB8");
    // A width of 10 is narrower than the 16-wide 'A', so wrapping and centring run over the
    // ill-formed text; the test only requires that nothing breaks.
    label->setWidth(10);
    label->setAlignment(kVeLabelBMFontAlignCenter);

    // A page image that does not exist: the label still lays out, and draws nothing.
    dir.write("nopage.fnt", std::string(test::sampleFnt()).replace(std::string(test::sampleFnt()).find("sample.png"), 10, "gone.png"));
    // The description still loads when its page image is missing. The width is 8+8-2=14 for "AB"
    // with kerning.
    VeLabelBMFont* noPage = VeLabelBMFont::create("AB", (dir.path() + "/nopage.fnt").c_str());
    ASSERT_NE(noPage, nullptr);
    EXPECT_EQ(noPage->getContentSize().width, 14);
    scene->addChild(noPage);
    // The label is drawn once with the missing page; there are no pixel checks, only that the
    // frame completes.
    drawFrame();

}

// A bitmap-font label reads its text as the system-font text is read (one strict decoder): each
// ill-formed byte is one U+FFFD, drawn with the font's replacement glyph, and the letters after
// it stay; a character above U+FFFF is its UTF-16 pair, which the font has no glyphs for.
TEST_F(LabelBMFontTest, IllFormedTextReadsAsTheSystemFontReadsIt)
{
    // The sample font with a replacement glyph: a blue block 6 wide, cut from W's place.
    dir.write("replacement.fnt", std::string(test::sampleFnt()) +
                                     "char id=65533 x=20 y=0 width=6 height=10 xoffset=0 yoffset=0 xadvance=6 page=0 chnl=15\n");
    // Each ill-formed byte counts as one replacement of width 6: the overlong pair gives two, the
    // surrogate three, and the sequence above U+10FFFF four. In the last case the surrogate pair
    // has no glyphs and takes no room, so kerning still joins A and B: 8+8-2.
    const struct {
        const char* name;
        std::string bytes;
        float width;  // A and B 8, the replacement 6, kerning A->B -2
    } cases[] = {
        {"overlong slash", "A\xC0\xAF" "B", 8 + 6 + 6 + 8},
        {"surrogate", "\xED\xA0\x80" "A", 6 + 6 + 6 + 8},
        {"above U+10FFFF", "A\xF4\x90\x80\x80", 8 + 6 * 4},
        {"F5 and FF leads", "\xF5\xFF" "AB", 6 + 6 + 8 + 8 - 2},
        {"a cut sequence keeps the letter after it", "\xE4\xB8" "A", 6 + 6 + 8},
        {"stray continuation", "\x80" "B", 6 + 8},
        {"well-formed, beyond U+FFFF: no glyphs, kerning skips them", "A\xF0\x9F\x8E\x89" "B", 8 + 8 - 2},
    };
    VeLabelBMFont* label = VeLabelBMFont::create("", (dir.path() + "/replacement.fnt").c_str());
    ASSERT_NE(label, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        label->setString(c.bytes.c_str());
        // The expected units come from the platform decoder. A code point above U+FFFF is split
        // into a high and low surrogate; for example, U+10000 gives 0xD800 then 0xDC00.
        std::vector<unsigned short> expected;
        for (char32_t cp : platform::decodeUtf8(c.bytes)) {
            if (cp > 0xFFFF) {
                expected.push_back(static_cast<unsigned short>(0xD800 + ((cp - 0x10000) >> 10)));
                expected.push_back(static_cast<unsigned short>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
            } else {
                expected.push_back(static_cast<unsigned short>(cp));
            }
        }
        EXPECT_EQ(label->getCurrentText(), expected);
        EXPECT_EQ(label->getContentSize().width, c.width);
        // getString keeps the raw bytes as given, whatever their decoding.
        EXPECT_STREQ(label->getString(), c.bytes.c_str());
    }

    label->setString("\xC0\xAF");
    label->setAnchorPoint(VePoint(0, 0));
    label->setPosition(VePoint(100, 100));
    scene->addChild(label);
    // Two replacement glyphs, each 6 wide and cut from W's blue, give a 12-wide blue strip from x
    // 100. The label spans GL y 100..110, so the sampled rows from 108 downward fall inside it.
    test::Frame f = drawFrame();
    EXPECT_TRUE(test::regionMatches(f, {100, h - 1 - 108, 12, 7}, {0, 0, 255, 255}, 2)) << "two replacement glyphs";
}

TEST_F(LabelBMFontTest, DrawsGlyphsFromThePageInOneBatch)
{
    // Line "AB" spans GL y 110..120 above "W" at 100..110, since the first line sits one line
    // height higher.
    VeLabelBMFont* label = VeLabelBMFont::create("AB\nW", fnt.c_str());
    ASSERT_NE(label, nullptr);
    label->setAnchorPoint(VePoint(0, 0));
    label->setPosition(VePoint(100, 100));
    scene->addChild(label);
    test::Frame f = drawFrame();
    // GL y grows upwards; frame rows grow downwards. Line 1 spans y 110..120, line 2 100..110.
    auto row = [&](int glY) { return h - 1 - glY; };
    EXPECT_TRUE(test::regionMatches(f, {100, row(118), 6, 7}, {255, 0, 0, 255}, 2)) << "A";
    // Kerning starts B at x 106, over A's last two columns (106 and 107). Green from 107 shows B
    // is drawn after A, while red is checked only on 100..105.
    EXPECT_TRUE(test::regionMatches(f, {107, row(118), 7, 7}, {0, 255, 0, 255}, 2)) << "B over A's last columns";
    // W is 12 wide, so blue covers x 100..111, and columns 101..110 lie inside it.
    EXPECT_TRUE(test::regionMatches(f, {101, row(108), 10, 7}, {0, 0, 255, 255}, 2)) << "W";
    // B ends at x 114, so x 117 on that line has no glyph and must read as black.
    const test::Rgba beside = f.at(117, row(115));
    EXPECT_EQ(beside.r + beside.g + beside.b, 0) << "nothing right of B";
}

} // namespace
} // namespace ve
