#pragma once
// The process-wide FreeType library, the faces it opened and what was worked out from them,
// kept for reuse by the rasterizer and the text measure: labels are rebuilt often, opening a
// face costs far more than drawing a short text, and hinting a glyph more than drawing it.
// Used from the thread that draws text (warmUp aside).
#include "platform/base/FlatMap.h"
#include "platform/font/FontApi.h"
#include "platform/font/TextRasterizer.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace ve::platform {

// A glyph as FreeType renders it at one size, rows packed: grey coverage drawn in the text's
// colour, or a colour glyph (emoji) in its own colours, scaled to the text's line.
struct RenderedGlyph {
    bool gray = false;    // `pixels` is coverage, one byte a pixel
    bool colour = false;  // `pixels` is premultiplied RGBA, and `top` counts down from the line's top
    int left = 0, top = 0;
    int width = 0, rows = 0;
    int advance = 0;      // what it adds to a line, as FontLibrary::advance gives it
    std::vector<std::uint8_t> pixels;
};

// What a glyph is drawn for: the text's pixel size and its line height. Colour emoji fonts
// come in fixed sizes only; their glyphs are scaled from one of them to fit the line.
struct GlyphSize {
    int pixelSize = 0;
    int lineHeight = 0;
};

// Where a character is drawn from: a face and the glyph in it (index 0: the missing-glyph box).
struct GlyphRef {
    FT_Face face = nullptr;
    FT_UInt index = 0;
};

bool setPixelSize(FT_Face face, int pixelSize);
// The height of a line of text in the face, sized (at least 1).
int lineHeightOf(FT_Face sizedFace);

class FontLibrary {
public:
    static FontLibrary& instance();

    bool ok() const { return m_library != nullptr && m_fcReady; }
    // One match through fontconfig, whose first match reads the font caches; nothing of the
    // library's own state is touched, so it may run beside the thread that draws text.
    void warmUp();
    // Runs warmUp once on a thread of its own. The library, once made, ends only after it: made
    // by that thread, it would otherwise be ended at exit while the thread still matched, and
    // fontconfig aborts on caches still in use.
    static void warmUpAside();

    // The face a style draws with: its font file when that opens, else the face fontconfig
    // picks for its family. Null when neither gives one.
    FT_Face primaryFace(const TextStyle& style);
    // The face and glyph a character is drawn from: the primary face when it has the
    // character, else the first face of the family's fallback list that covers it. A character
    // drawn as an emoji by default comes from a colour font of the list first, as on a phone.
    GlyphRef glyphFor(FT_Face primary, const std::string& family, char32_t cp);
    // What the glyph adds to a line at the size, in whole pixels, as drawn; 0 for a glyph
    // FreeType refuses. Read from the fonts' metrics, nothing loaded to be drawn: an outline
    // glyph's advance from the font's table of advances, a colour glyph's from its strike's
    // metrics (its picture not decoded). A maximal message of new characters measures each.
    int advance(FT_Face face, const GlyphSize& size, FT_UInt index);
    // The glyph at the size, loaded (hinted) and rendered once. Null for a colour glyph not kept
    // yet that `decoding` leaves for later.
    const RenderedGlyph* glyph(FT_Face face, const GlyphSize& size, FT_UInt index,
                               ColourGlyphDecoding decoding = ColourGlyphDecoding::All, std::uint64_t frame = 0);
    // Whether the frame may still decode a colour glyph (ColourGlyphDecoding::FrameBudget).
    bool mayDecodeColour(std::uint64_t frame);

    // Texts from other players can hold any character, at any size: the glyphs kept are
    // bounded by the bytes they hold, the least recently used going first. Called before a
    // text or a measure, never while a text holds its glyphs (a text may take the cache past
    // its bound until the next).
    void trimGlyphs();
    KeptGlyphs keptGlyphs() const;
    // Drops every kept glyph and advance, and the tables of which font covers a block (faces
    // and fallback lists stay).
    void forgetGlyphs();

    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

private:
    FontLibrary();
    ~FontLibrary();

    struct FaceDeleter {
        void operator()(FT_FaceRec_* face) const;
    };
    using FacePtr = std::unique_ptr<FT_FaceRec_, FaceDeleter>;

    // The line height counts for fixed-size faces alone: an outline glyph is the same in any line.
    struct GlyphKey {
        FT_Face face;
        int pixelSize;
        int lineHeight;
        FT_UInt index;
        bool operator==(const GlyphKey& o) const
        {
            return face == o.face && pixelSize == o.pixelSize && lineHeight == o.lineHeight && index == o.index;
        }
    };
    struct GlyphKeyHash {
        size_t operator()(const GlyphKey& k) const
        {
            const size_t h = std::hash<const void*>()(k.face);
            const size_t sizes = static_cast<size_t>(k.lineHeight) << 10 ^ static_cast<size_t>(k.pixelSize);
            return h ^ ((static_cast<size_t>(k.index) << 24 ^ sizes) * 0x9E3779B97F4A7C15ull);
        }
    };
    static GlyphKey keyFor(FT_Face face, const GlyphSize& size, FT_UInt index);
    // A kept glyph and its place in the order of use (most recent first).
    struct KeptGlyph {
        RenderedGlyph glyph;
        std::list<GlyphKey>::iterator use;
    };
    static size_t keptBytes(const RenderedGlyph& g);

    struct MemoryFace {
        std::shared_ptr<const FileBytes> bytes; // FreeType reads them while the face lives
        FacePtr face;
    };
    static constexpr size_t kMaxMemoryFaces = 8;

    // The fonts fontconfig ranks for a family, each with the characters it covers; a face is
    // opened only when a character first needs it.
    struct FallbackFont {
        std::string path;
        int index = 0;
        FcCharSet* charset = nullptr;  // owned by the font set
        bool opened = false;
        FT_Face face = nullptr;
        // The charset's pages (256 code points each, a bit per code point), by ascending base.
        std::vector<FcChar32> pageBases;
        std::vector<std::array<FcChar32, FC_CHARSET_MAP_SIZE>> pages;
    };
    // For each code point of a block of 256, the first entry whose charset has it
    // (kNoFallback: none). A text of other players' characters meets thousands of new ones: one
    // look here replaces asking each font before the one that has it.
    using FirstCovering = std::array<std::uint8_t, 256>;
    static constexpr std::uint8_t kNoFallback = 0xFF;
    static constexpr size_t kMaxCoveringBlocks = 1024;
    struct FallbackList {
        FcFontSet* fonts = nullptr;
        std::vector<FallbackFont> entries;
        std::unordered_map<char32_t, FirstCovering> blocks;
    };
    static constexpr size_t kMaxFamilies = 64;

    FT_Face faceFor(const std::string& family);
    FT_Face memoryFace(const std::shared_ptr<const FileBytes>& bytes);
    FallbackList& fallbackFor(const std::string& family);
    void dropFallbacks();
    FcPattern* familyPattern(const std::string& family);
    bool match(const std::string& family, std::string& path, int& index);
    FT_Face openFile(const std::string& path, int index);
    GlyphRef colourGlyphFor(const std::string& family, char32_t cp);
    static size_t firstCovering(FallbackList& list, char32_t cp);
    void render(FT_Face face, const GlyphSize& size, FT_UInt index, RenderedGlyph& g);
    void keepAdvance(const GlyphKey& key, int advance);

    FT_Library m_library = nullptr;
    bool m_fcReady = false;
    std::map<std::pair<std::string, int>, FacePtr> m_faces;
    std::map<std::string, FT_Face> m_familyFaces;
    std::map<std::string, FallbackList> m_fallbacks;
    std::map<const void*, MemoryFace> m_memoryFaces;
    std::unordered_map<GlyphKey, KeptGlyph, GlyphKeyHash> m_glyphs;
    std::list<GlyphKey> m_glyphOrder;
    size_t m_glyphBytes = 0;
    std::uint64_t m_renderedGlyphs = 0;
    std::uint64_t m_measuredAdvances = 0;
    // The frame whose colour glyphs are being decoded, and the time they took so far.
    std::uint64_t m_decodeFrame = 0;
    std::chrono::steady_clock::duration m_decodeSpent{};
    FlatMap<GlyphKey, int, GlyphKeyHash> m_advances, m_olderAdvances;
};

} // namespace ve::platform
