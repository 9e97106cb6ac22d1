#pragma once
// Widths of texts as rasterizeText draws them, worked out from the fonts' advances without
// drawing anything. A drawn line is as wide as its characters' advances together (fallback
// faces included), so code that breaks or fits text to a width measures what a label draws,
// and a character never seen before costs a glyph load, not a picture.
#include "platform/font/TextRasterizer.h"

#include <string>

namespace ve::platform {

// One font at one size: the name, font file and pixel size of a style (nothing else of it
// changes a width).
class TextMeasure {
public:
    explicit TextMeasure(const TextStyle& style);

    // False when no font can be loaded for the style; every width is then 0.
    bool ok() const;
    // What the character adds to a drawn line, in pixels. A newline or a NUL adds nothing (one
    // starts a line, the other ends the text).
    int advance(char32_t cp) const;
    // The width of the bitmap rasterizeText draws for the text with no box and no effects: its
    // widest line (lines end at a newline), at most kMaxTextBitmapSide.
    int textWidth(const std::string& utf8) const;

private:
    TextStyle m_style;
};

} // namespace ve::platform
