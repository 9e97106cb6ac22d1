#pragma once
// System-font text rendering: lays out a UTF-8 text in one font (FreeType, fonts found through
// fontconfig) and draws it into an RGBA bitmap. Characters the chosen font lacks are taken from
// a fallback font that has them (CJK included), so a name that is not installed still renders.

#include "platform/files/FileBytes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ve::platform {

enum class TextAlignH { Left, Center, Right };
enum class TextAlignV { Top, Center, Bottom };

struct TextStyle {
    std::string fontName;               // a fontconfig family name ("DejaVu Sans", "Helvetica")
    // Bytes of a font file, used instead of the name when set. The face opened from one bytes
    // object is kept for the texts that follow, so callers share one object per file.
    std::shared_ptr<const FileBytes> fontFile;
    int pixelSize = 12;
    int boxWidth = 0;                   // 0 x 0: the bitmap takes the text's own size; a width
    int boxHeight = 0;                  // alone wraps lines at that width
    TextAlignH alignH = TextAlignH::Left;
    TextAlignV alignV = TextAlignV::Top;
    float r = 1, g = 1, b = 1;          // fill colour, 0..1
    bool shadow = false;
    float shadowOffsetX = 0, shadowOffsetY = 0; // pixels; positive y moves the shadow up
    float shadowOpacity = 0;
    float shadowBlur = 0;               // pixels of softening around the shadow's edge
    bool stroke = false;                // an outline of strokeSize pixels around every glyph,
    float strokeR = 0, strokeG = 0, strokeB = 0; // under the fill; the bitmap grows by the
    float strokeSize = 0;               // stroke on every side so the outline is not cut
};

struct TextBitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba; // premultiplied RGBA8888, row 0 at the top
};

// Largest font size drawn, in pixels.
constexpr int kMaxTextPixelSize = 512;
// Largest side of a text bitmap; longer texts are clipped to it.
constexpr int kMaxTextBitmapSide = 4096;
// Largest stroke size and shadow blur honoured, in pixels; larger values are clamped.
constexpr int kMaxTextEffectRadius = 32;
// Largest shadow offset honoured on each axis, in pixels.
constexpr int kMaxTextShadowOffset = 256;

// Opens the font machinery (FreeType, and fontconfig's configuration and caches, which take
// tens of milliseconds to read) on another thread, so that the program's first system-font
// text finds it ready. Optional: without it, the first text opens it. Safe to call again.
void prepareSystemFonts();

// Rendered glyphs are kept per face, size and glyph for the texts after, within this many
// bytes; past it the least recently used go.
constexpr size_t kMaxKeptGlyphBytes = 8u << 20;
// Advances worked out per face, size and glyph (TextMeasure) are kept within this many per
// generation: past it the older generation goes and the newer becomes the older, so the
// characters in use stay.
constexpr size_t kMaxKeptAdvances = 16384;
struct KeptGlyphs {
    size_t count = 0;
    size_t bytes = 0;            // coverage and bookkeeping
    std::uint64_t rendered = 0;  // glyphs rendered by FreeType so far (a kept one is not again)
    size_t advances = 0;         // advances kept (TextMeasure)
    std::uint64_t measured = 0;  // advances loaded from FreeType so far, rendering aside
};
// What is kept now (for tests and measurements).
KeptGlyphs keptGlyphs();
// Drops every glyph and advance kept (for measurements: the texts after meet every character
// anew, as texts of characters never drawn before do).
void forgetKeptGlyphs();

// False with a one-line reason when no font can be loaded. An empty text gives a bitmap of
// the box size (0 x 0 without a box).
bool rasterizeText(const std::string& utf8, const TextStyle& style, TextBitmap& out, std::string& error);

} // namespace ve::platform
