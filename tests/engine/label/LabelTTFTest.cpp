// System-font labels: when the text image is rebuilt, and what it is built with.
#include "engine/core/VeFileUtils.h"
#include "engine/label/VeLabelTTF.h"
#include "engine/label/VeSystemFont.h"
#include "engine/layers/VeLayer.h"
#include "engine/render/VeSprite.h"
#include "engine/render/VeTexture2D.h"
#include "engine/text_input/VeTextFieldTTF.h"
#include "platform/font/TextRasterizer.h"
#include "tests/engine/GLDirectorFixture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

namespace ve {
namespace {

using LabelTTFTest = test::GLDirectorTest;

TEST_F(LabelTTFTest, FactoriesAndDefaults)
{
    VeLabelTTF* plain = VeLabelTTF::create();
    ASSERT_NE(plain, nullptr);
    EXPECT_STREQ(plain->getFontName(), "Helvetica");
    EXPECT_EQ(plain->getFontSize(), 12);
    EXPECT_EQ(plain->getHorizontalAlignment(), kVeTextAlignmentLeft);
    EXPECT_EQ(plain->getContentSize().width, 0) << "no text, no picture";

    VeLabelTTF* centred = VeLabelTTF::createWithFont("Hi", "DejaVu Sans", 20);
    EXPECT_EQ(centred->getHorizontalAlignment(), kVeTextAlignmentCenter);
    EXPECT_GT(centred->getContentSize().width, 10);
    EXPECT_GE(centred->getContentSize().height, 20);

    auto* raw = new VeLabelTTF();
    ASSERT_TRUE(raw->initWithFont("Hi", "DejaVu Sans", 20));
    EXPECT_EQ(raw->getHorizontalAlignment(), kVeTextAlignmentLeft);
    raw->release();

    VeLabelTTF* boxed =
        VeLabelTTF::createWithAlignment("Hi", "DejaVu Sans", 20, VeSize(200, 50), kVeTextAlignmentRight, 2);
    EXPECT_EQ(boxed->getContentSize().width, 200);
    EXPECT_EQ(boxed->getContentSize().height, 50);
}

TEST_F(LabelTTFTest, RebuildsOnlyOnRealChangesWithText)
{
    VeLabelTTF* label = VeLabelTTF::createWithFont("", "DejaVu Sans", 20);
    VeTexture2D* before = label->getTexture();

    // Settings made while the text is empty cost nothing...
    label->setFontSize(40);
    label->setDimensions(VeSize(300, 80));
    label->setHorizontalAlignment(kVeTextAlignmentRight);
    label->setFontName("DejaVu Sans Mono");
    EXPECT_EQ(label->getTexture(), before);

    // ...and the first text renders with all of them.
    label->setString("Hi");
    VeTexture2D* first = label->getTexture();
    EXPECT_NE(first, before);
    EXPECT_EQ(label->getContentSize().width, 300);
    EXPECT_EQ(label->getContentSize().height, 80);

    label->setString("Hi");
    label->setFontSize(40);
    label->setDimensions(VeSize(300, 80));
    EXPECT_EQ(label->getTexture(), first) << "same values: no rebuild";

    label->enableShadow(VeSize(2, -2), 0.5f, 1.0f);
    VeTexture2D* shadowed = label->getTexture();
    EXPECT_NE(shadowed, first);
    label->enableShadow(VeSize(2, -2), 0.5f, 1.0f);
    EXPECT_EQ(label->getTexture(), shadowed) << "same shadow: no rebuild";

    label->setString("");
    EXPECT_NE(label->getTexture(), shadowed) << "emptying the text rebuilds (an empty picture)";
}

TEST_F(LabelTTFTest, DrawsItsTextInItsColour)
{
    VeLabelTTF* label = VeLabelTTF::createWithFont("MMMM", "DejaVu Sans", 40);
    label->setColor(VeColor3B{255, 0, 0});
    label->setPosition(VePoint(w / 2.0f, h / 2.0f));
    scene->addChild(label);
    test::Frame f = drawFrame();
    int red = 0, other = 0;
    for (size_t i = 0; i < f.rgba.size(); i += 4) {
        red = std::max<int>(red, f.rgba[i]);
        other = std::max<int>(other, std::max(f.rgba[i + 1], f.rgba[i + 2]));
    }
    EXPECT_GT(red, 240);
    EXPECT_EQ(other, 0);
}

} // namespace
} // namespace ve

namespace ve {
namespace {

// Labels drawn with a font file from the resources (DejaVu Sans copied into a temp dir, read
// through the file utilities) and checked by the pixels they leave on the frame.
class LabelTTFPixelTest : public test::GLDirectorTest {
protected:
    void SetUp() override
    {
        GLDirectorTest::SetUp();
        if (HasFatalFailure()) return;
        veInstallSystemFontRenderer(); // a label does this; the texture-only test needs it too
        dir.write("fonts/test.ttf", test::TempDir::read("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
        VeFileUtils::sharedFileUtils()->setSearchPaths({dir.path()});
    }

    struct Ink {
        int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1, count = 0;
    };
    // Pixels for which the test holds, and their bounding box (frame coordinates, top-left).
    template <class Pred>
    static Ink inkWhere(const test::Frame& f, Pred pred)
    {
        Ink ink;
        for (int y = 0; y < f.height; ++y) {
            for (int x = 0; x < f.width; ++x) {
                if (!pred(f.at(x, y))) continue;
                ink.minX = std::min(ink.minX, x);
                ink.maxX = std::max(ink.maxX, x);
                ink.minY = std::min(ink.minY, y);
                ink.maxY = std::max(ink.maxY, y);
                ++ink.count;
            }
        }
        return ink;
    }
    static bool lit(const test::Rgba& p) { return p.r > 40 || p.g > 40 || p.b > 40; }

    // Draws one node, anchored bottom-left at (100, 100), over an optional grey background.
    test::Frame drawAlone(VeNode* node, bool grey = false)
    {
        scene->removeAllChildren();
        if (grey) scene->addChild(VeLayerColor::create(_veColor4B{128, 128, 128, 255}));
        node->setAnchorPoint(VePoint(0, 0));
        node->setPosition(VePoint(100, 100));
        scene->addChild(node);
        return drawFrame();
    }

    // Draws the label alone until its colour glyphs are all drawn: a frame decodes those not
    // decoded before while its time for them lasts, and asks for the next frame while some are left.
    test::Frame drawSettled(VeLabelTTF* label, bool grey = false)
    {
        test::Frame f = drawAlone(label, grey);
        for (int frames = 0; label->hasColourGlyphsLeft() && frames < 200; ++frames) {
            const auto [drawn, next] = nextFrame(16667);
            EXPECT_TRUE(drawn) << "a label with glyphs left asks for the next frame";
            f = next;
        }
        EXPECT_FALSE(label->hasColourGlyphsLeft());
        return f;
    }

    test::TempDir dir;
};

TEST_F(LabelTTFPixelTest, AlignsInsideItsBox)
{
    struct Row {
        const char* name;
        int h, v;
        bool left, right, top, bottom; // which box edges the ink hugs
    };
    const Row rows[] = {
        {"top left", kVeTextAlignmentLeft, kVeVerticalTextAlignmentTop, true, false, true, false},
        {"centre", kVeTextAlignmentCenter, kVeVerticalTextAlignmentCenter, false, false, false, false},
        {"bottom right", kVeTextAlignmentRight, kVeVerticalTextAlignmentBottom, false, true, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        VeLabelTTF* label = VeLabelTTF::createWithAlignment("Ab", "fonts/test.ttf", 20, VeSize(200, 80), row.h, row.v);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getContentSize().width, 200);
        EXPECT_EQ(label->getContentSize().height, 80);
        const Ink ink = inkWhere(drawAlone(label), lit);
        ASSERT_GT(ink.count, 0);
        // The box spans x 100..299 and frame rows h-180..h-101.
        const int leftGap = ink.minX - 100, rightGap = 299 - ink.maxX;
        const int topGap = ink.minY - (h - 180), bottomGap = (h - 101) - ink.maxY;
        EXPECT_EQ(leftGap < 6, row.left) << leftGap;
        EXPECT_EQ(rightGap < 6, row.right) << rightGap;
        EXPECT_EQ(topGap < 8, row.top) << topGap;
        EXPECT_EQ(bottomGap < 8, row.bottom) << bottomGap;
        if (!row.left && !row.right) {
            EXPECT_NEAR(leftGap, rightGap, 3);
        }
        if (!row.top && !row.bottom) {
            EXPECT_NEAR(topGap, bottomGap, 8);
        }
        EXPECT_GE(leftGap, 0);
        EXPECT_GE(rightGap, 0);
    }
}

TEST_F(LabelTTFPixelTest, WrapsAtTheBoxWidth)
{
    VeLabelTTF* line = VeLabelTTF::createWithFont("word", "fonts/test.ttf", 20);
    VeLabelTTF* wrapped =
        VeLabelTTF::createWithDimensions("word word word", "fonts/test.ttf", 20, VeSize(80, 0), kVeTextAlignmentLeft);
    ASSERT_TRUE(line && wrapped);
    EXPECT_EQ(wrapped->getContentSize().width, 80);
    const int lineHeight = static_cast<int>(line->getContentSize().height);
    EXPECT_EQ(wrapped->getContentSize().height, 3 * lineHeight);
    const Ink ink = inkWhere(drawAlone(wrapped), lit);
    EXPECT_LE(ink.maxX, 179) << "nothing beyond the box";
    EXPECT_GT(ink.maxY - ink.minY, 2 * lineHeight) << "three lines of ink";
}

TEST_F(LabelTTFPixelTest, ShadowFallsBehindAndBlurSoftensIt)
{
    auto dark = [](const test::Rgba& p) { return p.r < 20 && p.g < 20 && p.b < 20; };
    auto midDark = [](const test::Rgba& p) {
        return p.r > 20 && p.r < 110 && p.g > 20 && p.g < 110 && p.b > 20 && p.b < 110;
    };
    auto shaded = [](const test::Rgba& p) { return p.r < 115 && p.g < 115 && p.b < 115; };
    auto white = [](const test::Rgba& p) { return p.r > 240 && p.g > 240 && p.b > 240; };

    VeLabelTTF* label = VeLabelTTF::createWithFont("T", "fonts/test.ttf", 40);
    label->retain();
    test::Frame plain = drawAlone(label, true);
    EXPECT_EQ(inkWhere(plain, dark).count, 0) << "white text alone never darkens the grey";

    label->enableShadow(VeSize(4, -4), 1.0f, 0.0f);
    test::Frame hard = drawAlone(label, true);
    const Ink shadow = inkWhere(hard, dark), text = inkWhere(hard, white);
    ASSERT_GT(shadow.count, 20);
    EXPECT_EQ(shadow.maxX, text.maxX + 4) << "offset right";
    EXPECT_EQ(shadow.maxY, text.maxY + 4) << "offset down";

    label->enableShadow(VeSize(4, -4), 1.0f, 3.0f);
    test::Frame soft = drawAlone(label, true);
    EXPECT_LT(inkWhere(soft, dark).count, shadow.count) << "blur thins the solid core";
    EXPECT_GT(inkWhere(soft, midDark).count, inkWhere(hard, midDark).count + 20) << "and widens the half-tones";
    EXPECT_GT(inkWhere(soft, shaded).maxX, inkWhere(hard, shaded).maxX) << "the blurred edge reaches further";
    label->release();
}

TEST_F(LabelTTFPixelTest, StrokeOutlinesTheFill)
{
    // No label operation turns the stroke on; the texture's text initialiser carries it.
    _veFontDefinition def;
    def.m_fontName = "fonts/test.ttf";
    def.m_fontSize = 40;
    def.m_alignment = kVeTextAlignmentLeft;
    auto* plain = new VeTexture2D();
    ASSERT_TRUE(plain->initWithString("O", def));
    def.m_stroke.m_strokeEnabled = true;
    def.m_stroke.m_strokeColor = VeColor3B{255, 0, 0};
    def.m_stroke.m_strokeSize = 3;
    auto* stroked = new VeTexture2D();
    ASSERT_TRUE(stroked->initWithString("O", def));
    EXPECT_EQ(stroked->getContentSize().width, plain->getContentSize().width + 6);
    EXPECT_EQ(stroked->getContentSize().height, plain->getContentSize().height + 6);

    test::Frame f = drawAlone(VeSprite::createWithTexture(stroked));
    const Ink red = inkWhere(f, [](const test::Rgba& p) { return p.r > 200 && p.g < 40 && p.b < 40; });
    const Ink white = inkWhere(f, [](const test::Rgba& p) { return p.r > 240 && p.g > 240 && p.b > 240; });
    ASSERT_GT(red.count, 50);
    ASSERT_GT(white.count, 50);
    EXPECT_LT(red.minX, white.minX);
    EXPECT_GT(red.maxX, white.maxX);
    EXPECT_LT(red.minY, white.minY);
    EXPECT_GT(red.maxY, white.maxY);
    plain->release();
    stroked->release();
}

TEST_F(LabelTTFPixelTest, ChineseTextRenders)
{
    // The test font has no ideographs: they come from the installed CJK font, one em each.
    for (const char* font : {"fonts/test.ttf", "WenQuanYi Micro Hei", "Helvetica"}) {
        SCOPED_TRACE(font);
        VeLabelTTF* label = VeLabelTTF::createWithFont("\xE4\xB8\xAD\xE6\x96\x87\xE5\xAD\x97", font, 24); // 中文字
        ASSERT_NE(label, nullptr);
        EXPECT_NEAR(label->getContentSize().width, 72, 6);
        label->retain();
        const Ink ink = inkWhere(drawAlone(label), lit);
        EXPECT_GT(ink.count, 100);
        EXPECT_GT(ink.maxX - ink.minX, 60) << "three glyphs side by side";
        label->setString("\xE4\xB8\xAD\xE6\x96\x87\xE6\x96\x87"); // 中文文: the third glyph changes
        const Ink other = inkWhere(drawAlone(label), lit);
        EXPECT_NE(other.count, ink.count);
        label->release();
    }
}

// Emoji in a label come from the installed colour emoji font (tools/deps/packages.txt) and
// reach the frame in their own colours, beside the label's white words; the label is as wide as
// the font metrics measure it.
TEST_F(LabelTTFPixelTest, EmojiReachTheFrameInTheirColours)
{
    ASSERT_TRUE(std::ifstream("/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf").good())
        << "the colour emoji font is not installed: apt-get install fonts-noto-color-emoji "
           "(listed in tools/deps/packages.txt)";
    const std::string text = "Go \xF0\x9F\x8E\x89\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD";  // Go, party popper, thumbs up, a tone
    VeLabelTTF* label = VeLabelTTF::createWithFont(text.c_str(), "fonts/test.ttf", 32);
    ASSERT_NE(label, nullptr);
    const VeFontMetrics metrics("fonts/test.ttf", 32);
    EXPECT_EQ(label->getContentSize().width, metrics.textWidth(text));
    EXPECT_GT(metrics.charWidth(0x1F389), 24) << "about an em wide";
    EXPECT_EQ(label->getContentSize().height, VeLabelTTF::createWithFont("Go", "fonts/test.ttf", 32)->getContentSize().height);

    const test::Frame f = drawSettled(label);
    const Ink all = inkWhere(f, lit);
    const Ink coloured = inkWhere(f, [](const test::Rgba& p) {
        return std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b}) > 60;
    });
    const Ink white = inkWhere(f, [](const test::Rgba& p) { return p.r > 240 && p.g > 240 && p.b > 240; });
    ASSERT_GT(coloured.count, 300) << "the emoji are drawn in colour";
    EXPECT_GT(white.count, 30) << "the words stay white";
    EXPECT_LT(white.maxX, coloured.minX) << "words first, then the emoji";
    EXPECT_GT(coloured.maxX - coloured.minX, 2 * 24) << "three emoji side by side";
    EXPECT_LE(all.maxX, 100 + static_cast<int>(label->getContentSize().width)) << "nothing past the measured width";
}


bool emojiFontInstalled() { return std::ifstream("/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf").good(); }
constexpr const char* kNoEmojiFont =
    "the colour emoji font is not installed: apt-get install fonts-noto-color-emoji (listed in tools/deps/packages.txt)";

// Colour glyphs keep their own colours in a label and a text field, whatever the text's colour (set, or cascaded from a parent): only the
// opacity applies to them. The words take the colour as they always did, and a text that loses
// its emoji is tinted as any other.
TEST_F(LabelTTFPixelTest, ColourGlyphsKeepTheirColoursWhateverTheTextColour)
{
    ASSERT_TRUE(emojiFontInstalled()) << kNoEmojiFont;
    const std::string words = "Ab ";
    const std::string text = words + "\xF0\x9F\x8E\x89\xF0\x9F\x8D\x8E";  // party popper, red apple
    const int wordsRight = 100 + static_cast<int>(VeFontMetrics("fonts/test.ttf", 32).textWidth(words));
    auto inWords = [&](int x) { return x < wordsRight; };
    // Pixels of the two frames that differ, in the words' part and in the emoji's part.
    auto differing = [&](const test::Frame& a, const test::Frame& b, bool wordsPart, int tolerance) {
        int n = 0;
        for (int y = 0; y < a.height; ++y) {
            for (int x = 0; x < a.width; ++x) {
                if (inWords(x) != wordsPart) continue;
                const test::Rgba p = a.at(x, y), q = b.at(x, y);
                n += std::abs(p.r - q.r) > tolerance || std::abs(p.g - q.g) > tolerance || std::abs(p.b - q.b) > tolerance;
            }
        }
        return n;
    };
    auto colouredCount = [](const test::Frame& f) {
        return inkWhere(f, [](const test::Rgba& p) { return std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b}) > 60; }).count;
    };

    VeTextFieldTTF* field = VeTextFieldTTF::createWithPlaceHolder("name", "fonts/test.ttf", 32);
    ASSERT_NE(field, nullptr);
    field->setString(text.c_str());
    const struct {
        const char* name;
        VeLabelTTF* label;
    } cases[] = {
        {"label", VeLabelTTF::createWithFont(text.c_str(), "fonts/test.ttf", 32)},
        {"text field", field},
    };
    for (const auto& c : cases) {
        ASSERT_NE(c.label, nullptr);
        c.label->retain();  // each outlives the frames drawn before its turn
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VeLabelTTF* label = c.label;
        const auto setColour = [&](const VeColor3B& colour) { label->setColor(colour); };
        const test::Frame white = drawSettled(label);
        const int coloured = colouredCount(white);
        ASSERT_GT(coloured, 300) << "the emoji in colour";
        for (const VeColor3B dark : {VeColor3B{0, 0, 0}, VeColor3B{40, 40, 60}, VeColor3B{255, 0, 0}}) {
            setColour(dark);
            const test::Frame tinted = drawSettled(label);
            EXPECT_EQ(differing(white, tinted, false, 1), 0) << "the emoji keep their colours";
            EXPECT_GT(differing(white, tinted, true, 30), 30) << "the words take the colour";
        }
        // Cascaded from a parent, as a widget's colour reaches its children.
        setColour(VeColor3B{255, 255, 255});
        auto* parent = VeLayerColor::create(_veColor4B{0, 0, 0, 0});
        parent->setCascadeColorEnabled(true);
        label->removeFromParent();
        parent->addChild(label);
        scene->removeAllChildren();
        scene->addChild(parent);
        parent->setColor(VeColor3B{30, 30, 30});
        label->setAnchorPoint(VePoint(0, 0));
        label->setPosition(VePoint(100, 100));
        test::Frame cascaded = drawFrame();
        for (int i = 0; label->hasColourGlyphsLeft() && i < 200; ++i) cascaded = nextFrame(16667).second;
        EXPECT_EQ(differing(white, cascaded, false, 1), 0) << "a cascaded colour leaves the emoji alone";
        EXPECT_GT(differing(white, cascaded, true, 30), 30);
        label->removeFromParent();

        // Opacity applies to them: drawn over black at half opacity, half as bright.
        setColour(VeColor3B{0, 0, 0});
        label->setOpacity(128);
        const test::Frame half = drawSettled(label);
        long full = 0, halved = 0;
        for (int y = 0; y < half.height; ++y) {
            for (int x = wordsRight; x < half.width; ++x) {
                const test::Rgba p = white.at(x, y), q = half.at(x, y);
                full += p.r + p.g + p.b;
                halved += q.r + q.g + q.b;
            }
        }
        ASSERT_GT(full, 0);
        EXPECT_NEAR(static_cast<double>(halved) / full, 0.5, 0.05) << "the emoji at half opacity";
        label->setOpacity(255);

        // Without emoji the picture is tinted by the colour as any text.
        setColour(VeColor3B{255, 0, 0});
        label->setString("Ab");
        const test::Frame red = drawAlone(label);
        EXPECT_GT(inkWhere(red, [](const test::Rgba& p) { return p.r > 200 && p.g < 30 && p.b < 30; }).count, 30);
        EXPECT_EQ(inkWhere(red, [](const test::Rgba& p) { return p.g > 30 || p.b > 30; }).count, 0);
        label->release();
    }
}

// A label's new emoji are decoded only while it is drawn: hidden, it decodes none; shown, they
// fill in within each frame's time for them, and the label ends as one whose emoji were all
// decoded before it was made.
TEST_F(LabelTTFPixelTest, NewEmojiAreDecodedOnlyWhenDrawnAndFillInOverFrames)
{
    ASSERT_TRUE(emojiFontInstalled()) << kNoEmojiFont;
    std::string text;
    for (char32_t cp = 0x1F400; cp < 0x1F400 + 48; ++cp) {
        text += static_cast<char>(0xF0);
        text += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (cp & 0x3F));
        if (cp % 12 == 11) text += "\n";
    }
    platform::forgetKeptGlyphs();
    const auto decoded = [] { return platform::keptGlyphs().colourDecoded; };
    const std::uint64_t before = decoded();
    VeLabelTTF* label = VeLabelTTF::createWithFont(text.c_str(), "fonts/test.ttf", 35);
    ASSERT_NE(label, nullptr);
    label->retain();
    EXPECT_TRUE(label->hasColourGlyphs());
    EXPECT_TRUE(label->hasColourGlyphsLeft());
    label->setVisible(false);
    drawAlone(label);
    nextFrame(16667);
    EXPECT_EQ(decoded(), before) << "a label not drawn decodes nothing";

    label->setVisible(true);
    const test::Frame filled = drawSettled(label);
    EXPECT_EQ(decoded(), before + 48) << "each decoded once";
    VeLabelTTF* again = VeLabelTTF::createWithFont(text.c_str(), "fonts/test.ttf", 35);
    EXPECT_FALSE(again->hasColourGlyphsLeft()) << "made from what is kept";
    const test::Frame whole = drawAlone(again);
    EXPECT_EQ(filled.rgba, whole.rgba);
    label->release();
}

} // namespace
} // namespace ve
