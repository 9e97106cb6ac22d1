#include "platform/font/TextRasterizer.h"

#include "platform/font/ColourGlyph.h"
#include "platform/font/FontLibrary.h"
#include "platform/font/TextMeasure.h"
#include "platform/font/Utf8Decode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

namespace ve::platform {
namespace {

// Bounding box of the pixels with any coverage.
struct Ink {
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
    bool any() const { return maxX >= 0; }
};

Ink inkOf(const TextBitmap& bm)
{
    Ink ink;
    for (int y = 0; y < bm.height; ++y) {
        for (int x = 0; x < bm.width; ++x) {
            if (bm.rgba[(static_cast<size_t>(y) * bm.width + x) * 4 + 3] == 0) continue;
            ink.minX = std::min(ink.minX, x);
            ink.maxX = std::max(ink.maxX, x);
            ink.minY = std::min(ink.minY, y);
            ink.maxY = std::max(ink.maxY, y);
        }
    }
    return ink;
}

TextBitmap render(const std::string& text, TextStyle style)
{
    TextBitmap bm;
    std::string error;
    EXPECT_TRUE(rasterizeText(text, style, bm, error)) << error;
    EXPECT_EQ(bm.rgba.size(), static_cast<size_t>(bm.width) * bm.height * 4);
    return bm;
}

// A font file's bytes, as the game hands them to the rasterizer.
FileBytes fontBytes(const char* path)
{
    std::ifstream f(path, std::ios::binary);
    EXPECT_TRUE(f.good()) << path;
    const std::vector<char> bytes{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    return FileBytes::copyOf(bytes.data(), bytes.size());
}

TextStyle sans(int size)
{
    TextStyle s;
    s.fontName = "DejaVu Sans";
    s.pixelSize = size;
    return s;
}

TEST(TextRasterizer, OwnSizeFollowsTheTextAndTheFill)
{
    TextStyle style = sans(20);
    style.r = 1;
    style.g = 0;
    style.b = 0;
    TextBitmap one = render("Hi", style);
    TextBitmap two = render("Hi\nHi", style);
    ASSERT_GT(one.width, 10);
    EXPECT_GE(one.height, 20);
    EXPECT_EQ(two.width, one.width);
    EXPECT_EQ(two.height, 2 * one.height);
    // Premultiplied red: green and blue stay 0, red never exceeds alpha, full coverage exists.
    bool solid = false;
    for (size_t i = 0; i < one.rgba.size(); i += 4) {
        EXPECT_EQ(one.rgba[i + 1], 0);
        EXPECT_LE(one.rgba[i], one.rgba[i + 3]);
        solid = solid || one.rgba[i + 3] == 255;
    }
    EXPECT_TRUE(solid);
}

TEST(TextRasterizer, AlignmentInsideABox)
{
    struct Case {
        const char* name;
        TextAlignH h;
        TextAlignV v;
        bool left, right, top, bottom; // which box edges the ink sits near
    };
    const Case cases[] = {
        {"top left", TextAlignH::Left, TextAlignV::Top, true, false, true, false},
        {"centre", TextAlignH::Center, TextAlignV::Center, false, false, false, false},
        {"bottom right", TextAlignH::Right, TextAlignV::Bottom, false, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextStyle style = sans(16);
        style.boxWidth = 200;
        style.boxHeight = 100;
        style.alignH = c.h;
        style.alignV = c.v;
        TextBitmap bm = render("Ab", style);
        ASSERT_EQ(bm.width, 200);
        ASSERT_EQ(bm.height, 100);
        Ink ink = inkOf(bm);
        ASSERT_TRUE(ink.any());
        EXPECT_EQ(ink.minX < 10, c.left);
        EXPECT_EQ(ink.maxX > 190, c.right);
        EXPECT_EQ(ink.minY < 10, c.top);
        EXPECT_EQ(ink.maxY > 90, c.bottom);
    }
}

TEST(TextRasterizer, BoxWidthWrapsAtBlanks)
{
    TextStyle style = sans(16);
    style.boxWidth = 60;
    TextBitmap bm = render("word word word", style);
    EXPECT_EQ(bm.width, 60);
    TextBitmap line = render("word", sans(16));
    EXPECT_EQ(bm.height, 3 * line.height);
    // The text table writes its blanks as no-break spaces: its texts wrap between words too.
    TextBitmap table = render("word\u00a0word\u00a0word", style);
    EXPECT_EQ(table.height, bm.height);
    EXPECT_TRUE(table.rgba == bm.rgba) << "a table text breaks inside a word";
}

TEST(TextRasterizer, MissingCharactersComeFromAFallbackFont)
{
    // DejaVu has no CJK ideographs; the installed CJK font supplies them, so two different
    // ideographs look different (without a fallback both would be the same missing-glyph box).
    TextBitmap zhong = render("\xE4\xB8\xAD", sans(24));
    TextBitmap wen = render("\xE6\x96\x87", sans(24));
    EXPECT_TRUE(inkOf(zhong).any());
    EXPECT_NE(zhong.rgba, wen.rgba);
}

TEST(TextRasterizer, FontFileBytesAndBadInput)
{
    TextStyle mono = sans(20);
    mono.fontName = "";
    mono.fontFile = std::make_shared<const FileBytes>(fontBytes("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"));
    EXPECT_EQ(render("iiii", mono).width, render("MMMM", mono).width) << "the monospaced file is used";

    TextStyle garbage = sans(20);
    const std::uint8_t notAFont[] = {1, 2, 3, 4};
    garbage.fontFile = std::make_shared<const FileBytes>(FileBytes::copyOf(notAFont, sizeof notAFont));
    EXPECT_TRUE(inkOf(render("ok", garbage)).any()) << "an unreadable file falls back to the name";

    // Malformed UTF-8 and a NUL: no crash; the NUL ends the text.
    EXPECT_EQ(render(std::string("ab\0cd", 5), sans(20)).width, render("ab", sans(20)).width);
    EXPECT_TRUE(inkOf(render("\xC3\xF0\x9F", sans(20))).any());

    EXPECT_EQ(render("", sans(20)).width, 0);
    TextBitmap bm;
    std::string error;
    EXPECT_FALSE(rasterizeText("x", sans(0), bm, error));
    EXPECT_FALSE(error.empty());
}

TEST(TextRasterizer, ShadowExtendsTheBitmapBelowTheText)
{
    TextStyle style = sans(20);
    TextBitmap plain = render("T", style);
    style.shadow = true;
    style.shadowOffsetX = 3;
    style.shadowOffsetY = -4; // down
    style.shadowOpacity = 1;
    TextBitmap shadowed = render("T", style);
    EXPECT_EQ(shadowed.width, plain.width + 3);
    EXPECT_EQ(shadowed.height, plain.height + 4);
    EXPECT_EQ(inkOf(shadowed).maxY, inkOf(plain).maxY + 4);
}

TEST(TextRasterizer, EffectSizesAreBounded)
{
    // Sizes come from layout files: absurd values are clamped, never trusted.
    struct Row {
        const char* name;
        float stroke, blur, offset;
    };
    const Row rows[] = {
        {"huge", 1e9f, 1e9f, 1e9f},
        {"negative", -5, -5, -1e9f},
        {"not a number", std::nanf(""), std::nanf(""), std::nanf("")},
    };
    const TextBitmap plain = render("x", sans(16));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TextStyle style = sans(16);
        style.stroke = true;
        style.strokeSize = row.stroke;
        style.shadow = true;
        style.shadowOpacity = 1;
        style.shadowBlur = row.blur;
        style.shadowOffsetX = style.shadowOffsetY = row.offset;
        TextBitmap bm = render("x", style);
        EXPECT_TRUE(inkOf(bm).any());
        EXPECT_LE(bm.width, plain.width + 2 * kMaxTextEffectRadius + 2 * kMaxTextEffectRadius + kMaxTextShadowOffset);
        EXPECT_LE(bm.height, plain.height + 2 * kMaxTextEffectRadius + 2 * kMaxTextEffectRadius + kMaxTextShadowOffset);
    }
}

// Glyphs are kept per face and size; a face closed when many font files came by, and another
// opened where it was, must not draw with the first one's glyphs.
TEST(TextRasterizer, KeptGlyphsFollowTheirFace)
{
    const FileBytes mono = fontBytes("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf");
    const FileBytes serif = fontBytes("/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf");
    auto styleFor = [](const FileBytes& bytes) {
        TextStyle s;
        s.pixelSize = 18;
        s.fontFile = std::make_shared<const FileBytes>(FileBytes::copyOf(bytes.data(), bytes.size()));
        return s;
    };
    const std::string text = "Rune forge 42";
    const TextBitmap monoFirst = render(text, styleFor(mono));
    const TextBitmap serifFirst = render(text, styleFor(serif));
    ASSERT_NE(monoFirst.rgba, serifFirst.rgba);
    EXPECT_EQ(render(text, styleFor(mono)).rgba, monoFirst.rgba) << "the same text again";
    // Each bytes object opens its own face; a few dozen of them close the earlier ones.
    for (int i = 0; i < 40; ++i) {
        const bool useMono = i % 2 == 0;
        const TextBitmap again = render(text, styleFor(useMono ? mono : serif));
        ASSERT_EQ(again.rgba, (useMono ? monoFirst : serifFirst).rgba) << "round " << i;
    }
}

// Texts from other players can hold any character at any size: the glyphs kept stay within
// their byte bound, the least recently used going first, never the whole cache at once.
TEST(TextRasterizer, KeptGlyphsAreBoundedByBytesLeastRecentlyUsedFirst)
{
    const std::string letters = "BCDEFGHIJKLMNOPQRSTUVWXYZbcdefghijklmnopqrstuvwxyz0123456789";
    const auto rendered = [] { return keptGlyphs().rendered; };
    render("A", sans(400));
    const std::uint64_t afterA = rendered();
    render("A", sans(400));
    EXPECT_EQ(rendered(), afterA) << "a kept glyph is not rendered again";

    bool reachedBound = false;
    for (int size : {470, 490, 510}) {
        for (char c : letters) {
            render(std::string(1, c), sans(size));
            render("A", sans(400));  // kept in use all along
            const KeptGlyphs kept = keptGlyphs();
            // A text may take the cache past the bound until the next text: by one glyph here.
            EXPECT_LE(kept.bytes, kMaxKeptGlyphBytes + (1u << 20)) << c << " at " << size;
            if (reachedBound) {
                EXPECT_GE(kept.bytes + (1u << 20), kMaxKeptGlyphBytes) << "only the oldest go, never all at once";
            }
            reachedBound = reachedBound || kept.bytes + (1u << 20) > kMaxKeptGlyphBytes;
        }
    }
    ASSERT_TRUE(reachedBound) << "the texts filled the cache to its bound";

    const std::uint64_t before = rendered();
    render("A", sans(400));
    EXPECT_EQ(rendered(), before) << "the glyph used all along is still kept";
    render("B", sans(470));
    EXPECT_EQ(rendered(), before + 1) << "the glyph used longest ago was dropped";
}


// Other players' bytes: only well-formed UTF-8 is a character; every other byte is one U+FFFD,
// and a sequence cut short or broken reads no byte past its end.
TEST(TextRasterizer, Utf8IsDecodedStrictly)
{
    constexpr char32_t R = kReplacementCharacter;
    const struct {
        const char* name;
        std::string bytes;
        std::vector<char32_t> chars;
    } cases[] = {
        {"ascii", "a/", {'a', '/'}},
        {"two bytes", "\xC3\xA9", {0xE9}},
        {"three bytes, lowest", "\xE0\xA0\x80", {0x800}},
        {"last before the surrogates", "\xED\x9F\xBF", {0xD7FF}},
        {"four bytes", "\xF0\x9F\x98\x80", {0x1F600}},
        {"highest", "\xF4\x8F\xBF\xBF", {0x10FFFF}},
        {"the replacement character itself", "\xEF\xBF\xBD", {R}},
        {"overlong slash, two bytes", "\xC0\xAF", {R, R}},
        {"overlong, C1", "\xC1\xBF", {R, R}},
        {"overlong slash, three bytes", "\xE0\x80\xAF", {R, R, R}},
        {"overlong, four bytes", "\xF0\x8F\xBF\xBF", {R, R, R, R}},
        {"high surrogate", "\xED\xA0\x80", {R, R, R}},
        {"low surrogate", "\xED\xBF\xBF", {R, R, R}},
        {"above U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
        {"F5 lead", "\xF5\x80\x80\x80", {R, R, R, R}},
        {"five-byte form", "\xF8\x88\x80\x80\x80", {R, R, R, R, R}},
        {"stray continuation", "\x80x", {R, 'x'}},
        {"cut short at the end", "a\xE6\xBC", {'a', R, R}},
        {"broken by ASCII", "\xE6x\xBC", {R, 'x', R}},
        {"NUL ends the text", std::string("ab\0\xC3\xA9", 5), {'a', 'b'}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(decodeUtf8(c.bytes), c.chars) << c.name;

    // The rasterizer draws what the decoder reads: an overlong slash is two replacement
    // characters, never a slash.
    const TextBitmap overlong = render("\xC0\xAF", sans(20));
    EXPECT_EQ(overlong.rgba, render("\xEF\xBF\xBD\xEF\xBF\xBD", sans(20)).rgba);
    EXPECT_NE(overlong.width, render("/", sans(20)).width);
    EXPECT_EQ(render("\xED\xA0\x80", sans(20)).rgba, render("\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD", sans(20)).rgba);
}

// A text measured from its characters' advances is exactly as wide as it is drawn, in a font
// named or given as a file, with characters of the font, of fallback fonts and of none.
TEST(TextRasterizer, MeasuredWidthIsTheDrawnWidth)
{
    const char* source = std::getenv("VELM_SOURCE_DIR");
    const std::string sampleFont = std::string(source ? source : ".") + "/assets/fonts/stxihei.ttf";
    TextStyle kit;
    kit.fontName = "stxihei";
    kit.fontFile = std::make_shared<const FileBytes>(fontBytes(sampleFont.c_str()));
    const std::string texts[] = {
        "Hello, World! 42",
        "\xC3\x87" "a d\xC3\xA9" "j\xC3\xA0 vu, na\xC3\xAF" "ve",             // accented
        "\xE4\xB8\xAD\xE6\x96\x87\xE6\xBC\xA2\xE5\xAD\x97",                   // CJK
        "\xE4\xB9\x82\xE4\xB9\x9C\xE9\xBE\x98",                               // CJK beyond the kit's font
        "\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4 \xEB\xA7\x90",                   // Hangul
        "\xF0\x9F\x98\x80 \xF0\x9F\xA6\x84 ok",                              // emoji, one in no font
        "\xC0\xAF\xE0\x80\xAF\xED\xA0\x80\xF4\x90\x80\x80 \xE6\xBC x",      // invalid bytes
        "[Dragon Blade]\nWWWWWWWWWWWW iiii",                                        // two lines
        "",
    };
    for (const TextStyle& base : {sans(20), kit}) {
        for (int size : {13, 20, 31}) {
            TextStyle style = base;
            style.pixelSize = size;
            const TextMeasure measure(style);
            ASSERT_TRUE(measure.ok());
            for (const std::string& text : texts) {
                const int drawn = render(text, style).width;
                EXPECT_EQ(measure.textWidth(text), drawn) << text << " at " << size << " in " << base.fontName;
                if (text.find('\n') != std::string::npos) continue;
                int sum = 0;
                for (char32_t cp : decodeUtf8(text)) sum += measure.advance(cp);
                EXPECT_EQ(sum, drawn) << text << ": character by character";
            }
        }
    }
    TextStyle none = sans(0);
    EXPECT_FALSE(TextMeasure(none).ok());
    EXPECT_EQ(TextMeasure(none).textWidth("abc"), 0);
}

// Advances are kept for the characters met, within two generations: past the bound the older
// generation goes, never all at once, and a character in use all along is never loaded again.
TEST(TextRasterizer, KeptAdvancesAreBoundedAndKeepWhatIsInUse)
{
    forgetKeptGlyphs();
    const TextMeasure measure(sans(17));
    const int a = measure.advance('A');
    const std::uint64_t loadsBefore = keptGlyphs().measured;
    bool passedBound = false;
    std::uint64_t newChars = 0;
    for (int size : {15, 16, 18, 19}) {
        const TextMeasure other(sans(size));
        for (char32_t cp = 0xAC00; cp < 0xAC00 + 5000; ++cp) {
            other.advance(cp);
            ++newChars;
            if (cp % 64 == 0) {
                ASSERT_EQ(measure.advance('A'), a);
            }
            const KeptGlyphs kept = keptGlyphs();
            ASSERT_LE(kept.advances, 2 * kMaxKeptAdvances);
            if (passedBound) {
                ASSERT_GE(kept.advances, kMaxKeptAdvances) << "never emptied at once";
            }
            passedBound = passedBound || kept.advances > kMaxKeptAdvances;
        }
    }
    EXPECT_TRUE(passedBound);
    EXPECT_EQ(keptGlyphs().measured, loadsBefore + newChars) << "'A' was kept all along, each new one loaded once";
}

// A character the primary face lacks comes from the first font of the family's fallback list
// (fontconfig's sorted set) whose coverage has it, looked up by block: the same font as asking
// each font in turn, for characters of many blocks, covered by one font, several or none.
TEST(TextRasterizer, AFallbackCharacterComesFromTheFirstFontThatHasIt)
{
    const FontconfigApi& fc = *fontconfigApi();
    FontLibrary& fonts = FontLibrary::instance();
    const TextStyle style = sans(20);
    FT_Face primary = fonts.primaryFace(style);
    ASSERT_NE(primary, nullptr);
    FcPattern* pattern = fc.FcPatternCreate();
    fc.FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(style.fontName.c_str()));
    fc.FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    fc.FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcFontSet* sorted = fc.FcFontSort(nullptr, pattern, FcTrue, nullptr, &result);
    fc.FcPatternDestroy(pattern);
    ASSERT_NE(sorted, nullptr);
    size_t fromFallback = 0, inNone = 0;
    int met = 0;
    for (char32_t cp = 0x100; cp < 0x20000; cp += cp < 0x3000 ? 3 : 61) {
        if (cp >= 0x1F1E6 && cp <= 0x1FAFF) continue;  // emoji first come from a colour font: the emoji tests
        if (++met % 64 == 0) forgetKeptGlyphs();        // the block tables too: blocks met anew
        const GlyphRef ref = fonts.glyphFor(primary, style.fontName, cp);
        if (freeTypeApi()->FT_Get_Char_Index(primary, cp) != 0) {
            EXPECT_EQ(ref.face, primary);
            continue;
        }
        std::string expected;
        for (int i = 0; i < sorted->nfont && expected.empty(); ++i) {
            FcCharSet* charset = nullptr;
            FcChar8* family = nullptr;
            FcChar8* styleName = nullptr;
            if (fc.FcPatternGetCharSet(sorted->fonts[i], FC_CHARSET, 0, &charset) == FcResultMatch &&
                fc.FcCharSetHasChar(charset, cp) &&
                fc.FcPatternGetString(sorted->fonts[i], FC_FAMILY, 0, &family) == FcResultMatch &&
                fc.FcPatternGetString(sorted->fonts[i], FC_STYLE, 0, &styleName) == FcResultMatch)
                expected = std::string(reinterpret_cast<const char*>(family)) + " " + reinterpret_cast<const char*>(styleName);
        }
        if (expected.empty()) {
            ++inNone;
            EXPECT_EQ(ref.index, 0u) << "U+" << std::hex << static_cast<unsigned>(cp);
            continue;
        }
        ++fromFallback;
        ASSERT_NE(ref.face, nullptr);
        EXPECT_EQ(std::string(ref.face->family_name) + " " + ref.face->style_name, expected)
            << "U+" << std::hex << static_cast<unsigned>(cp);
        EXPECT_NE(ref.index, 0u);
    }
    fc.FcFontSetDestroy(sorted);
    EXPECT_GT(fromFallback, 300u);
    EXPECT_GT(inNone, 100u);
}

// An advance is read from the font's table of advances, nothing loaded: it must be what
// FreeType's hinted load of the glyph gives (the spacing text had when each glyph was loaded to
// be measured), for the fonts drawn (the kit's, the named one and the fallback faces they reach)
// at every size, over a broad sample of scripts. And the drawn text moves by it.
TEST(TextRasterizer, AnAdvanceIsWhatTheHintedLoadGives)
{
    const char* source = std::getenv("VELM_SOURCE_DIR");
    const std::string sampleFont = std::string(source ? source : ".") + "/assets/fonts/stxihei.ttf";
    TextStyle kit;
    kit.fontName = "stxihei";
    kit.fontFile = std::make_shared<const FileBytes>(fontBytes(sampleFont.c_str()));
    struct Range {
        char32_t first, last, step;
    };
    const Range ranges[] = {
        {0x20, 0x24F, 1},     // Latin
        {0x370, 0x4FF, 1},    // Greek, Cyrillic
        {0x2000, 0x22FF, 1},  // punctuation, symbols, arrows, mathematics
        {0x3000, 0x30FF, 1},  // CJK punctuation, kana
        {0x4E00, 0x9FA5, 5},  // ideographs, in the kit's font and beyond it
        {0xAC00, 0xD7A3, 5},  // Hangul
        {0xFF00, 0xFFEF, 1},  // full-width forms
    };
    const FreeTypeApi& ft = *freeTypeApi();
    FontLibrary& fonts = FontLibrary::instance();
    size_t compared = 0;
    for (const TextStyle& base : {sans(20), kit}) {
        for (int size : {9, 12, 13, 17, 20, 24, 31, 40}) {
            TextStyle style = base;
            style.pixelSize = size;
            forgetKeptGlyphs();
            const TextMeasure measure(style);
            ASSERT_TRUE(measure.ok());
            FT_Face primary = fonts.primaryFace(style);
            ASSERT_NE(primary, nullptr);
            for (const Range& range : ranges) {
                int mismatches = 0;
                for (char32_t cp = range.first; cp <= range.last; cp += range.step) {
                    const GlyphRef ref = fonts.glyphFor(primary, style.fontName, cp);
                    if (isFixedSizeFace(ref.face)) continue;  // colour glyphs: the emoji tests
                    const int measured = measure.advance(cp);
                    ASSERT_TRUE(setPixelSize(ref.face, size));
                    ASSERT_EQ(ft.FT_Load_Glyph(ref.face, ref.index, FT_LOAD_DEFAULT), 0);
                    const int loaded = static_cast<int>(ref.face->glyph->advance.x >> 6);
                    ++compared;
                    if (measured != loaded && ++mismatches <= 3) {
                        ADD_FAILURE() << "U+" << std::hex << static_cast<unsigned>(cp) << std::dec << " at " << size
                                      << " in " << base.fontName << ": measured " << measured << ", loaded " << loaded;
                    }
                }
            }
        }
    }
    EXPECT_GT(compared, 50000u);
    // A text of those characters is drawn as wide as their advances together.
    const std::string text = "Wij\xE2\x80\x94\xE3\x81\x8B\xE4\xB9\x82\xED\x95\x9C\xEF\xBC\x81";
    const TextMeasure measure(sans(17));
    int sum = 0;
    for (char32_t cp : decodeUtf8(text)) sum += measure.advance(cp);
    EXPECT_EQ(render(text, sans(17)).width, sum);
}

} // namespace
} // namespace ve::platform

namespace ve::platform {
namespace {

// Emoji come from Debian's colour emoji font (tools/deps/packages.txt installs it).
bool colourEmojiFontInstalled()
{
    return std::ifstream("/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf").good();
}
constexpr const char* kNoEmojiFont =
    "the colour emoji font is not installed: apt-get install fonts-noto-color-emoji "
    "(listed in tools/deps/packages.txt)";

// Pixels whose colour is more than a tint of one colour: channels well apart from each other.
int colouredPixels(const TextBitmap& bm)
{
    int n = 0;
    for (size_t i = 0; i < bm.rgba.size(); i += 4) {
        const std::uint8_t* p = &bm.rgba[i];
        const int hi = std::max({p[0], p[1], p[2]}), lo = std::min({p[0], p[1], p[2]});
        n += p[3] > 128 && hi - lo > 60 ? 1 : 0;
    }
    return n;
}

// Emoji are drawn from the colour font in their own colours, as wide as they are measured, one
// line high, never as the missing-glyph box.
TEST(TextRasterizerEmoji, DrawnInColourFromTheEmojiFont)
{
    ASSERT_TRUE(colourEmojiFontInstalled()) << kNoEmojiFont;
    const std::string tofu = "\xF4\x8F\xBF\xBD";  // U+10FFFD: in no font, drawn as the box
    const struct {
        const char* name;
        std::string text;
    } emoji[] = {
        {"party popper", "\xF0\x9F\x8E\x89"},
        {"thumbs up", "\xF0\x9F\x91\x8D"},
        {"skin tone modifier alone", "\xF0\x9F\x8F\xBD"},
        {"grinning face, also in DejaVu as an outline", "\xF0\x9F\x98\x80"},
    };
    for (int size : {13, 24, 40}) {
        TextStyle red = sans(size);
        red.g = red.b = 0;
        TextStyle blue = sans(size);
        blue.r = blue.g = 0;
        const TextMeasure measure(red);
        const TextBitmap line = render("Hg", red);
        const TextBitmap box = render(tofu, red);
        for (const auto& e : emoji) {
            SCOPED_TRACE(std::string(e.name) + " at " + std::to_string(size));
            const TextBitmap drawn = render(e.text, red);
            const int advance = measure.advance(decodeUtf8(e.text).at(0));
            EXPECT_GE(advance, size * 3 / 4) << "an emoji is about an em wide";
            EXPECT_EQ(measure.textWidth(e.text), drawn.width);
            EXPECT_EQ(advance, drawn.width);
            EXPECT_EQ(drawn.height, line.height) << "one line high";
            EXPECT_NE(drawn.rgba, box.rgba) << "not the missing-glyph box";
            EXPECT_GT(colouredPixels(drawn), drawn.width * drawn.height / 8) << "in colour";
            const Ink ink = inkOf(drawn);
            EXPECT_GT(ink.maxY - ink.minY, line.height / 2) << "scaled to the line, not a speck";
            EXPECT_EQ(render(e.text, blue).rgba, drawn.rgba) << "the text's colour does not tint it";
        }
    }
    const TextBitmap popper = render(emoji[0].text, sans(24));
    EXPECT_NE(popper.rgba, render(emoji[1].text, sans(24)).rgba) << "two emoji, two pictures";
}

// Emoji among words, a modifier after its emoji, with effects and in the kit's font: measured
// as drawn, on the text's line, the words in the text's colour and the emoji in theirs.
TEST(TextRasterizerEmoji, MixedWithTextMeasuresAsDrawn)
{
    ASSERT_TRUE(colourEmojiFontInstalled()) << kNoEmojiFont;
    const std::string thumbsUpTone = "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD";
    const std::string mixed = "Nice " + thumbsUpTone + " party\xF0\x9F\x8E\x89!";
    const char* source = std::getenv("VELM_SOURCE_DIR");
    TextStyle kit;
    kit.fontName = "stxihei";
    kit.fontFile = std::make_shared<const FileBytes>(
        fontBytes((std::string(source ? source : ".") + "/assets/fonts/stxihei.ttf").c_str()));
    for (const TextStyle& base : {sans(20), kit}) {
        for (int size : {13, 31}) {
            SCOPED_TRACE(base.fontName + " at " + std::to_string(size));
            TextStyle style = base;
            style.pixelSize = size;
            const TextMeasure measure(style);
            const TextBitmap drawn = render(mixed, style);
            EXPECT_EQ(measure.textWidth(mixed), drawn.width);
            int sum = 0;
            for (char32_t cp : decodeUtf8(mixed)) sum += measure.advance(cp);
            EXPECT_EQ(sum, drawn.width);
            EXPECT_EQ(drawn.height, render("Nice", style).height) << "the emoji fit the line";
            EXPECT_GT(colouredPixels(drawn), 0);
            EXPECT_EQ(measure.textWidth(thumbsUpTone), 2 * measure.textWidth("\xF0\x9F\x91\x8D"))
                << "the modifier is drawn as its own swatch after the hand";
            EXPECT_EQ(measure.textWidth("\xE2\x80\x8D\xEF\xB8\x8F"), 0)
                << "a joiner and the emoji variation selector take no room (no box)";

            // The word's pixels are white (grey channels equal) beside the coloured emoji.
            const int words = measure.textWidth("Nice ");
            bool whiteWord = false;
            for (int y = 0; y < drawn.height; ++y) {
                for (int x = 0; x < words; ++x) {
                    const std::uint8_t* p = &drawn.rgba[(static_cast<size_t>(y) * drawn.width + x) * 4];
                    EXPECT_TRUE(p[0] == p[1] && p[1] == p[2]) << x << "," << y;
                    whiteWord = whiteWord || p[3] == 255;
                }
            }
            EXPECT_TRUE(whiteWord);

            TextStyle boxed = style;
            boxed.boxWidth = measure.textWidth("Nice " + thumbsUpTone);
            EXPECT_EQ(render(mixed, boxed).height, 2 * drawn.height) << "wraps after the emoji";

            TextStyle effects = style;
            effects.stroke = true;
            effects.strokeSize = 2;
            effects.shadow = true;
            effects.shadowOffsetX = 2;
            effects.shadowOffsetY = -2;
            effects.shadowOpacity = 1;
            const TextBitmap fx = render(mixed, effects);
            EXPECT_EQ(fx.width, drawn.width + 4 + 2);
            EXPECT_GT(colouredPixels(fx), colouredPixels(drawn) / 2) << "effects keep the emoji's colours";
        }
    }
}


std::string utf8Of(char32_t cp)
{
    std::string s;
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += static_cast<char>(0xE0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (cp >> 18));
        s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return s;
}

// The characters of the pictograph blocks that the colour font draws: a text of one of them has
// a colour glyph. Found without decoding any.
std::vector<char32_t> colourEmoji(const TextStyle& style)
{
    TextStyle keptOnly = style;
    keptOnly.colourDecoding = ColourGlyphDecoding::None;
    std::vector<char32_t> found;
    const std::pair<char32_t, char32_t> blocks[] = {
        {0x1F300, 0x1F64F}, {0x1F680, 0x1F6FF}, {0x1F900, 0x1F9FF}, {0x1FA70, 0x1FAFF}};
    for (const auto& [first, last] : blocks) {
        for (char32_t cp = first; cp <= last; ++cp) {
            if (render(utf8Of(cp), keptOnly).colourGlyphs) found.push_back(cp);
        }
    }
    return found;
}

// The font's emoji (every third of the blocks) measured from the strike's metrics, their pictures
// not decoded, are as wide as they are drawn from the decoded pictures; measured and then drawn,
// each is decoded once.
TEST(TextRasterizerEmoji, MeasuredWithoutDecodingAsWideAsDrawnAndDecodedOnce)
{
    ASSERT_TRUE(colourEmojiFontInstalled()) << kNoEmojiFont;
    forgetKeptGlyphs();
    const TextStyle style = sans(21);
    const auto decoded = [] { return keptGlyphs().colourDecoded; };
    const std::uint64_t before = decoded();
    std::vector<char32_t> emoji;
    const std::vector<char32_t> found = colourEmoji(style);
    for (size_t i = 0; i < found.size(); i += 3) emoji.push_back(found[i]);
    ASSERT_GT(emoji.size(), 300u) << "the font's emoji";
    const TextMeasure measure(style);
    std::vector<int> advances;
    for (char32_t cp : emoji) advances.push_back(measure.advance(cp));
    EXPECT_EQ(decoded(), before) << "measuring decodes no picture";

    for (size_t i = 0; i < emoji.size(); ++i) {
        const TextBitmap drawn = render(utf8Of(emoji[i]), style);
        ASSERT_EQ(drawn.width, advances[i]) << "U+" << std::hex << static_cast<unsigned>(emoji[i]);
        ASSERT_TRUE(drawn.colourGlyphs);
        ASSERT_FALSE(drawn.colourGlyphsLeft);
    }
    EXPECT_EQ(decoded(), before + emoji.size()) << "each decoded once, when drawn";
    std::string all;
    for (size_t i = 0; i < emoji.size(); i += 7) all += utf8Of(emoji[i]);
    EXPECT_EQ(render(all, style).width, measure.textWidth(all));
    EXPECT_EQ(decoded(), before + emoji.size()) << "drawn again from what is kept";
}

// A text of new emoji drawn within a frame's time for decoding them: those left keep their room,
// blank, and fill in over the frames after, each decoded once, until the text is drawn as it is
// when all are decoded at once. Left for later, none is decoded.
TEST(TextRasterizerEmoji, EmojiBeyondAFramesTimeAreDrawnInTheFramesAfter)
{
    ASSERT_TRUE(colourEmojiFontInstalled()) << kNoEmojiFont;
    forgetKeptGlyphs();
    TextStyle style = sans(27);
    std::vector<char32_t> emoji = colourEmoji(style);
    ASSERT_GT(emoji.size(), 40u);
    emoji.resize(40);
    std::string text = "Hi ";
    for (char32_t cp : emoji) text += utf8Of(cp);
    const auto decoded = [] { return keptGlyphs().colourDecoded; };
    const std::uint64_t before = decoded();

    TextStyle keptOnly = style;
    keptOnly.colourDecoding = ColourGlyphDecoding::None;
    const TextBitmap blank = render(text, keptOnly);
    EXPECT_TRUE(blank.colourGlyphs);
    EXPECT_TRUE(blank.colourGlyphsLeft);
    EXPECT_EQ(colouredPixels(blank), 0) << "no emoji drawn yet";
    EXPECT_EQ(blank.width, TextMeasure(style).textWidth(text)) << "their room kept";
    EXPECT_EQ(decoded(), before);

    TextStyle inFrame = style;
    inFrame.colourDecoding = ColourGlyphDecoding::FrameBudget;
    inFrame.frame = 5000;
    TextBitmap drawn;
    int frames = 0;
    do {
        ++inFrame.frame;
        const std::uint64_t decodedBefore = decoded();
        drawn = render(text, inFrame);
        EXPECT_EQ(drawn.width, blank.width);
        EXPECT_GT(decoded(), decodedBefore) << "each frame decodes at least one";
        if (drawn.colourGlyphsLeft) {
            EXPECT_FALSE(colourGlyphDecodeTimeLeft(inFrame.frame)) << "left only when the frame's time is spent";
            const std::uint64_t spent = decoded();
            EXPECT_EQ(render(text, inFrame).rgba, drawn.rgba) << "the same frame again decodes no more";
            EXPECT_EQ(decoded(), spent);
        }
    } while (drawn.colourGlyphsLeft && ++frames < 200);
    EXPECT_FALSE(drawn.colourGlyphsLeft);
    EXPECT_TRUE(drawn.colourGlyphs);
    EXPECT_EQ(decoded(), before + emoji.size()) << "each decoded once";
    forgetKeptGlyphs();
    EXPECT_EQ(render(text, style).rgba, drawn.rgba) << "as drawn with all decoded at once";
}

// A caller that tints the bitmap it draws (a label's colour) gives the tint to the rasterizer: a
// text with colour glyphs takes it into its own colours, to be drawn untinted; any other text
// ignores it and is tinted by the caller as before.
TEST(TextRasterizerEmoji, ATintGoesIntoTheTextsColoursOnlyBesideColourGlyphs)
{
    ASSERT_TRUE(colourEmojiFontInstalled()) << kNoEmojiFont;
    const std::string mixed = "Ab \xF0\x9F\x8E\x89";
    TextStyle tinted = sans(24);
    tinted.tintR = 0.2f;
    tinted.tintG = 0.4f;
    tinted.tintB = 0.6f;
    tinted.stroke = true;
    tinted.strokeSize = 1;
    tinted.strokeR = 1.0f;
    tinted.shadow = true;
    tinted.shadowOffsetX = 2;
    tinted.shadowOpacity = 0.5f;
    TextStyle folded = tinted;
    folded.tintR = folded.tintG = folded.tintB = 1;
    folded.r = 0.2f;
    folded.g = 0.4f;
    folded.b = 0.6f;
    folded.strokeR = 0.2f;
    const TextBitmap drawn = render(mixed, tinted);
    EXPECT_TRUE(drawn.colourGlyphs);
    EXPECT_EQ(drawn.rgba, render(mixed, folded).rgba) << "the tint folded into fill and stroke";
    EXPECT_GT(colouredPixels(drawn), 100) << "the emoji in their own colours";

    TextStyle plain = tinted;
    plain.tintR = plain.tintG = plain.tintB = 1;
    const TextBitmap words = render("Ab", tinted);
    EXPECT_FALSE(words.colourGlyphs);
    EXPECT_EQ(words.rgba, render("Ab", plain).rgba) << "no colour glyph: left to the caller";
}

// A program that ends while the fonts are still being opened aside ends cleanly: the library,
// made by the opening thread, waits for it (fontconfig aborted on caches still in use when the
// library ended first). Each try is a process of its own, ended as soon as the library stands.
TEST(TextRasterizerDeathTest, EndingWhileTheFontsOpenAsideEndsCleanly)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (int attempt = 0; attempt < 8; ++attempt) {
        SCOPED_TRACE(attempt);
        EXPECT_EXIT(
            {
                prepareSystemFonts();
                // Left to the opening thread to make, as a game that draws no text yet does.
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                FontLibrary::instance();
                std::exit(0);
            },
            testing::ExitedWithCode(0), "");
    }
}

} // namespace
} // namespace ve::platform
