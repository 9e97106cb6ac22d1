#pragma once
// System-font text rendering: lays out a UTF-8 text in one font (FreeType, fonts found through
// fontconfig) and draws it into an RGBA bitmap. Characters the chosen font lacks are taken from
// a fallback font that has them (CJK included), so a name that is not installed still renders.

#include "platform/files/FileBytes.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ve::platform {

enum class TextAlignH { Left, Center, Right };
enum class TextAlignV { Top, Center, Bottom };

// When a text's colour glyphs (emoji) are decoded. Each is a compressed picture, a fraction of
// a millisecond to decode the first time it is drawn at a size; one kept is drawn at no cost.
enum class ColourGlyphDecoding {
    All,          // every one now
    FrameBudget,  // while the frame's time for them lasts (kColourGlyphDecodeTimePerFrame)
    None,         // only those kept; the others are left for later
};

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
    // The tint the caller draws the bitmap with (a label's colour). A text with colour glyphs
    // takes it into its fill and stroke instead (TextBitmap::colourGlyphs says so): the caller
    // draws that bitmap untinted, and the glyphs keep their own colours.
    float tintR = 1, tintG = 1, tintB = 1;
    // A colour glyph left for later keeps its room, blank, and the bitmap says so: the caller
    // draws the text again in a later frame.
    ColourGlyphDecoding colourDecoding = ColourGlyphDecoding::All;
    std::uint64_t frame = 0;            // the frame the text is drawn in (FrameBudget)
};

struct TextBitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba; // premultiplied RGBA8888, row 0 at the top
    bool colourGlyphs = false;      // the text has colour glyphs (drawn or left for later)
    bool colourGlyphsLeft = false;  // some were left for later (ColourGlyphDecoding)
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
    std::uint64_t measured = 0;  // advances loaded from FreeType so far (a kept glyph's is not)
    std::uint64_t colourDecoded = 0;  // colour glyph pictures decoded so far
};
// What is kept now (for tests and measurements).
KeptGlyphs keptGlyphs();
// Drops every glyph and advance kept (for measurements: the texts after meet every character
// anew, as texts of characters never drawn before do).
void forgetKeptGlyphs();

// The time a frame spends decoding colour glyphs (ColourGlyphDecoding::FrameBudget): a message
// of new emoji is drawn over a few frames instead of holding one for tens of milliseconds.
// The frame's first decode is always made, however long it takes.
constexpr std::chrono::microseconds kColourGlyphDecodeTimePerFrame{2000};
// Whether the frame may still decode a colour glyph: a text that left some for later need
// not be drawn again before this says yes.
bool colourGlyphDecodeTimeLeft(std::uint64_t frame);

// False with a one-line reason when no font can be loaded. An empty text gives a bitmap of
// the box size (0 x 0 without a box).
bool rasterizeText(const std::string& utf8, const TextStyle& style, TextBitmap& out, std::string& error);

} // namespace ve::platform
