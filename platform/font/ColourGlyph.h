#pragma once
// Colour emoji fonts (CBDT, as Debian's Noto Color Emoji) hold their glyphs as colour bitmaps at
// fixed sizes only: a glyph is taken from the strike nearest above the text's size and scaled
// to the text's line, so an emoji stands as tall as the text beside it and never past its line.
#include "platform/font/FontLibrary.h"

#include <cstdint>

namespace ve::platform {

// A face with fixed sizes and no outlines: FT_Set_Pixel_Sizes refuses every other size.
bool isFixedSizeFace(FT_Face face);

// What the glyph adds to a line of the size, scaled, read from the strike's metrics without
// decoding the glyph's picture; 0 when no strike loads it.
int fixedSizeAdvance(FT_Face face, const GlyphSize& size, FT_UInt index);

// How many glyph pictures were decoded so far (each load of a colour glyph that is not of its
// metrics alone), for tests and measurements.
std::uint64_t decodedColourGlyphs();

// The glyph in its colours (premultiplied RGBA), scaled, placed from the line's top; its advance
// (as fixedSizeAdvance gives it) goes to `advance`. Nothing is drawn for a glyph that is not a
// colour bitmap.
void renderFixedSizeGlyph(FT_Face face, const GlyphSize& size, FT_UInt index, RenderedGlyph& g, int& advance);

} // namespace ve::platform
