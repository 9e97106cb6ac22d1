/*
 * Measures text through the shared FontLibrary. Each call rebuilds the sized primary face from the
 * copied style and trims the glyph cache. It then resolves each character to the primary or a
 * fallback face and sums that face's cached advances.
 */
#include "platform/font/TextMeasure.h"

#include "platform/font/FontLibrary.h"
#include "platform/font/Utf8Decode.h"

#include <algorithm>

namespace ve::platform {

namespace {

// The face to measure with, sized; null when the style names none or a size it cannot draw.
FT_Face sizedFace(const TextStyle& style)
{
    FontLibrary& fonts = FontLibrary::instance();
    // A size outside 1..kMaxTextPixelSize gives no face, so ok() is false and every width is 0.
    if (!fonts.ok() || style.pixelSize <= 0 || style.pixelSize > kMaxTextPixelSize) return nullptr;
    FT_Face face = fonts.primaryFace(style);
    return face && setPixelSize(face, style.pixelSize) ? face : nullptr;
}

} // namespace

TextMeasure::TextMeasure(const TextStyle& style)
{
    m_style.fontName = style.fontName;
    m_style.fontFile = style.fontFile;
    m_style.pixelSize = style.pixelSize;
}

bool TextMeasure::ok() const { return sizedFace(m_style) != nullptr; }

int TextMeasure::advance(char32_t cp) const
{
    if (cp == '\n' || cp == 0) return 0;
    FT_Face primary = sizedFace(m_style);
    if (!primary) return 0;
    FontLibrary& fonts = FontLibrary::instance();
    fonts.trimGlyphs();  // a measure keeps the glyphs it loads, for the text that draws them
    const GlyphRef ref = fonts.glyphFor(primary, m_style.fontName, cp);
    // The line height comes from the primary face even for a fallback glyph: it keys fixed-size
    // colour glyphs to the text's line.
    return fonts.advance(ref.face, {m_style.pixelSize, lineHeightOf(primary)}, ref.index);
}

int TextMeasure::textWidth(const std::string& utf8) const
{
    FT_Face primary = sizedFace(m_style);
    if (!primary) return 0;
    FontLibrary& fonts = FontLibrary::instance();
    fonts.trimGlyphs();
    const GlyphSize size{m_style.pixelSize, lineHeightOf(primary)};
    // `line` restarts at each newline while `widest` keeps the maximum: for "ab\nc" with advances
    // 7, 8 and 6, the lines are 15 and 6, so the width is 15.
    int widest = 0, line = 0;
    for (char32_t cp : decodeUtf8(utf8)) {
        if (cp == '\n') {
            line = 0;
            continue;
        }
        const GlyphRef ref = fonts.glyphFor(primary, m_style.fontName, cp);
        line += fonts.advance(ref.face, size, ref.index);
        widest = std::max(widest, line);
    }
    // Clamped so a long line never reports more than the largest bitmap side.
    return std::min(widest, kMaxTextBitmapSide);
}

} // namespace ve::platform
