#include "platform/font/FontLibrary.h"

#include "platform/font/ColourGlyph.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <future>
#include <mutex>

namespace ve::platform {

namespace {

// Past FontLibrary's start both are loaded, or no text is drawn (ok() is false).
const FreeTypeApi& freeType() { return *freeTypeApi(); }
const FontconfigApi& fontconfig() { return *fontconfigApi(); }

// The pictograph blocks, whose characters a phone draws as emoji unless asked otherwise; the
// symbols of older blocks (hearts, suns, arrows) stay text by default, as they do there.
bool emojiByDefault(char32_t cp)
{
    return (cp >= 0x1F1E6 && cp <= 0x1F1FF) || (cp >= 0x1F300 && cp <= 0x1F64F) || (cp >= 0x1F680 && cp <= 0x1F6FF) ||
           (cp >= 0x1F900 && cp <= 0x1F9FF) || (cp >= 0x1FA70 && cp <= 0x1FAFF);
}

// What an outline glyph adds to a line at the face's size, in whole pixels: its advance in font
// units, read from the font's metrics table (no outline loaded), scaled and rounded as
// FreeType's hinted load rounds it (the interpreter leaves advances alone, so this is the
// advance a hinted load gives: the tests check it on the fonts drawn). A drawn text moves by this
// value too, so what is measured is what is drawn whatever a font's hinting does.
int outlineAdvance(FT_Face sizedFace, FT_UInt index)
{
    FT_Fixed units = 0;
    if (freeType().FT_Get_Advance(sizedFace, index, FT_LOAD_NO_SCALE, &units) != 0 || units <= 0) return 0;
    // FreeType's fixed-point product (16.16 scale, rounded), then its rounding to a whole pixel.
    const std::int64_t scaled = (static_cast<std::int64_t>(units) * sizedFace->size->metrics.x_scale + 0x8000) >> 16;
    return static_cast<int>((scaled + 32) >> 6);
}

} // namespace

// Setting a size runs the font's hinting set-up program: skip it when the face has the size.
bool setPixelSize(FT_Face face, int pixelSize)
{
    if (face->size && face->size->metrics.x_ppem == pixelSize && face->size->metrics.y_ppem == pixelSize)
        return true;
    return freeType().FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) == 0;
}

int lineHeightOf(FT_Face sizedFace) { return std::max(1, static_cast<int>(sizedFace->size->metrics.height >> 6)); }

void FontLibrary::FaceDeleter::operator()(FT_FaceRec_* face) const { freeType().FT_Done_Face(face); }

namespace {
// The warm-up started aside, while the holder of its future stands.
std::mutex g_warmUpLock;
std::future<void>* g_warmUp = nullptr;
struct WarmUpAside {
    std::future<void> done;   // its end waits for the thread
    ~WarmUpAside()
    {
        const std::lock_guard<std::mutex> held(g_warmUpLock);
        g_warmUp = nullptr;
    }
};
} // namespace

void FontLibrary::warmUpAside()
{
    // Made here, before the thread can make the library, the holder ends after the library
    // whoever makes it: the library's end or the holder's, whichever comes first, waits.
    static WarmUpAside aside;
    static std::once_flag started;
    std::call_once(started, [] {
        const std::lock_guard<std::mutex> held(g_warmUpLock);
        aside.done = std::async(std::launch::async, [] { FontLibrary::instance().warmUp(); });
        g_warmUp = &aside.done;
    });
}

FontLibrary& FontLibrary::instance()
{
    static FontLibrary s_library;
    return s_library;
}

FontLibrary::FontLibrary()
{
    if (freeTypeApi() && freeType().FT_Init_FreeType(&m_library) != 0) m_library = nullptr;
    m_fcReady = fontconfigApi() && fontconfig().FcInit() == FcTrue;
}

FontLibrary::~FontLibrary()
{
    {
        const std::lock_guard<std::mutex> held(g_warmUpLock);
        if (g_warmUp && g_warmUp->valid()) g_warmUp->wait();
    }
    forgetGlyphs();
    dropFallbacks();
    m_familyFaces.clear();
    m_faces.clear();
    m_memoryFaces.clear();
    if (m_library) freeType().FT_Done_FreeType(m_library);
    if (m_fcReady) fontconfig().FcFini();
}

void FontLibrary::warmUp()
{
    std::string path;
    int index = 0;
    if (m_fcReady) match("sans-serif", path, index);
}

FT_Face FontLibrary::primaryFace(const TextStyle& style)
{
    // A font given as bytes that cannot be opened falls back to the name.
    FT_Face fileFace = style.fontFile && !style.fontFile->empty() ? memoryFace(style.fontFile) : nullptr;
    return fileFace ? fileFace : faceFor(style.fontName);
}

// The family names come from the program and its data files, not from players: few of them.
FT_Face FontLibrary::faceFor(const std::string& family)
{
    auto found = m_familyFaces.find(family);
    if (found != m_familyFaces.end()) return found->second;
    FT_Face face = nullptr;
    std::string path;
    int index = 0;
    if (match(family, path, index)) face = openFile(path, index);
    if (m_familyFaces.size() >= kMaxFamilies) m_familyFaces.clear();
    m_familyFaces.emplace(family, face);
    return face;
}

// The face opened from font bytes, kept (with the bytes it reads) for as long as the same
// bytes object comes back; null when the bytes are no font.
FT_Face FontLibrary::memoryFace(const std::shared_ptr<const FileBytes>& bytes)
{
    auto found = m_memoryFaces.find(bytes.get());
    if (found != m_memoryFaces.end()) return found->second.face.get();
    if (m_memoryFaces.size() >= kMaxMemoryFaces) {
        // A face opened later may sit where a closed one was: what was kept of it goes with it.
        forgetGlyphs();
        m_memoryFaces.clear();
    }
    FT_Face face = nullptr;
    if (freeType().FT_New_Memory_Face(m_library, bytes->data(), static_cast<FT_Long>(bytes->size()), 0, &face) != 0)
        face = nullptr;
    MemoryFace& entry = m_memoryFaces[bytes.get()];
    entry.bytes = bytes;
    entry.face.reset(face);
    return face;
}

GlyphRef FontLibrary::glyphFor(FT_Face primary, const std::string& family, char32_t cp)
{
    if (emojiByDefault(cp) && m_fcReady) {
        const GlyphRef colour = colourGlyphFor(family, cp);
        if (colour.index != 0) return colour;
    }
    const FT_UInt index = freeType().FT_Get_Char_Index(primary, cp);
    if (index != 0 || !m_fcReady) return {primary, index};
    // Asked of fontconfig once per family; a character then costs a look at the table of its
    // block, which names the first font whose coverage has it (a font that cannot give it
    // after all passes it on to the next that has it).
    FallbackList& list = fallbackFor(family);
    const size_t first = firstCovering(list, cp);
    for (size_t i = first; i < list.entries.size(); ++i) {
        FallbackFont& font = list.entries[i];
        if (i != first || first >= kNoFallback) {
            if (!font.charset || !fontconfig().FcCharSetHasChar(font.charset, cp)) continue;
        }
        if (!font.opened) {
            font.opened = true;
            font.face = openFile(font.path, font.index);
        }
        if (!font.face) continue;
        if (const FT_UInt fallback = freeType().FT_Get_Char_Index(font.face, cp)) return {font.face, fallback};
    }
    return {primary, 0};
}

// The index of the first entry of the list whose coverage has the character (the size of the
// list when none has), from the table of its block, worked out when the block is first met.
size_t FontLibrary::firstCovering(FallbackList& list, char32_t cp)
{
    const char32_t base = cp & ~char32_t{0xFF};
    auto found = list.blocks.find(base);
    if (found == list.blocks.end()) {
        if (list.blocks.size() >= kMaxCoveringBlocks) list.blocks.clear();
        FirstCovering covering;
        covering.fill(kNoFallback);
        std::array<FcChar32, FC_CHARSET_MAP_SIZE> left;
        left.fill(~FcChar32{0});
        for (size_t i = 0; i < list.entries.size() && i < kNoFallback; ++i) {
            const FallbackFont& font = list.entries[i];
            const auto page = std::lower_bound(font.pageBases.begin(), font.pageBases.end(), base);
            if (page == font.pageBases.end() || *page != base) continue;
            const auto& bits = font.pages[static_cast<size_t>(page - font.pageBases.begin())];
            for (size_t w = 0; w < bits.size(); ++w) {
                FcChar32 take = bits[w] & left[w];
                left[w] &= ~take;
                for (; take; take &= take - 1)
                    covering[w * 32 + static_cast<size_t>(__builtin_ctz(take))] = static_cast<std::uint8_t>(i);
            }
        }
        found = list.blocks.emplace(base, covering).first;
    }
    const std::uint8_t first = found->second[cp & 0xFF];
    // Past the entries a table can name, the fonts are asked in turn.
    return first == kNoFallback ? std::min(list.entries.size(), size_t{kNoFallback}) : first;
}

// The character in the first colour font of the family's fallback list that has it.
GlyphRef FontLibrary::colourGlyphFor(const std::string& family, char32_t cp)
{
    for (FallbackFont& font : fallbackFor(family).entries) {
        if (!font.charset || !fontconfig().FcCharSetHasChar(font.charset, cp)) continue;
        if (!font.opened) {
            font.opened = true;
            font.face = openFile(font.path, font.index);
        }
        if (!font.face || !FT_HAS_COLOR(font.face)) continue;
        if (const FT_UInt index = freeType().FT_Get_Char_Index(font.face, cp)) return {font.face, index};
    }
    return {};
}

FontLibrary::FallbackList& FontLibrary::fallbackFor(const std::string& family)
{
    auto found = m_fallbacks.find(family);
    if (found != m_fallbacks.end()) return found->second;
    if (m_fallbacks.size() >= kMaxFamilies) dropFallbacks();
    FallbackList& list = m_fallbacks[family];
    FcPattern* pattern = familyPattern(family);
    if (!pattern) return list;
    FcResult result = FcResultNoMatch;
    // Trimmed: a font that covers nothing the fonts before it do not is left out.
    list.fonts = fontconfig().FcFontSort(nullptr, pattern, FcTrue, nullptr, &result);
    fontconfig().FcPatternDestroy(pattern);
    for (int i = 0; list.fonts && i < list.fonts->nfont; ++i) {
        FcPattern* font = list.fonts->fonts[i];
        FcChar8* file = nullptr;
        if (fontconfig().FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) continue;
        FallbackFont entry;
        entry.path = reinterpret_cast<const char*>(file);
        if (fontconfig().FcPatternGetInteger(font, FC_INDEX, 0, &entry.index) != FcResultMatch) entry.index = 0;
        if (fontconfig().FcPatternGetCharSet(font, FC_CHARSET, 0, &entry.charset) != FcResultMatch) continue;
        std::array<FcChar32, FC_CHARSET_MAP_SIZE> bits;
        FcChar32 next = 0;
        for (FcChar32 base = fontconfig().FcCharSetFirstPage(entry.charset, bits.data(), &next); base != FC_CHARSET_DONE;
             base = fontconfig().FcCharSetNextPage(entry.charset, bits.data(), &next)) {
            entry.pageBases.push_back(base);
            entry.pages.push_back(bits);
        }
        list.entries.push_back(std::move(entry));
    }
    return list;
}

void FontLibrary::dropFallbacks()
{
    for (auto& [family, list] : m_fallbacks) {
        if (list.fonts) fontconfig().FcFontSetDestroy(list.fonts);
    }
    m_fallbacks.clear();
}

FcPattern* FontLibrary::familyPattern(const std::string& family)
{
    FcPattern* pattern = fontconfig().FcPatternCreate();
    if (!pattern) return nullptr;
    if (!family.empty())
        fontconfig().FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    fontconfig().FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    fontconfig().FcDefaultSubstitute(pattern);
    return pattern;
}

bool FontLibrary::match(const std::string& family, std::string& path, int& index)
{
    FcPattern* pattern = familyPattern(family);
    if (!pattern) return false;
    FcResult result = FcResultNoMatch;
    FcPattern* matched = fontconfig().FcFontMatch(nullptr, pattern, &result);
    bool found = false;
    FcChar8* file = nullptr;
    if (matched && fontconfig().FcPatternGetString(matched, FC_FILE, 0, &file) == FcResultMatch) {
        path = reinterpret_cast<const char*>(file);
        if (fontconfig().FcPatternGetInteger(matched, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
        found = true;
    }
    if (matched) fontconfig().FcPatternDestroy(matched);
    fontconfig().FcPatternDestroy(pattern);
    return found;
}

FT_Face FontLibrary::openFile(const std::string& path, int index)
{
    auto key = std::make_pair(path, index);
    auto found = m_faces.find(key);
    if (found != m_faces.end()) return found->second.get();
    FT_Face face = nullptr;
    if (freeType().FT_New_Face(m_library, path.c_str(), index, &face) != 0) return nullptr;
    m_faces.emplace(key, FacePtr(face));
    return face;
}

// Texts from other players can hold any character: two generations of advances, the older
// dropped whole when the newer is full, so the characters in use are never all forgotten at once.
FontLibrary::GlyphKey FontLibrary::keyFor(FT_Face face, const GlyphSize& size, FT_UInt index)
{
    return {face, size.pixelSize, isFixedSizeFace(face) ? size.lineHeight : 0, index};
}

int FontLibrary::advance(FT_Face face, const GlyphSize& size, FT_UInt index)
{
    const GlyphKey key = keyFor(face, size, index);
    if (const int* found = m_advances.find(key)) return *found;
    int value = 0;
    // A glyph drawn has its advance kept (keepAdvance) with it.
    if (const int* older = m_olderAdvances.find(key)) {
        value = *older;
    } else {
        ++m_measuredAdvances;
        // Neither an outline nor a colour glyph's picture is loaded: only what is drawn is.
        if (isFixedSizeFace(face))
            value = fixedSizeAdvance(face, size, index);
        else if (setPixelSize(face, size.pixelSize))
            value = outlineAdvance(face, index);
    }
    if (m_advances.size() >= kMaxKeptAdvances) {
        m_olderAdvances.swap(m_advances);
        m_advances.clear();
    }
    m_advances.tryEmplace(key, value);
    return value;
}

void FontLibrary::trimGlyphs()
{
    while (m_glyphBytes > kMaxKeptGlyphBytes && !m_glyphOrder.empty()) {
        auto oldest = m_glyphs.find(m_glyphOrder.back());
        m_glyphBytes -= keptBytes(oldest->second.glyph);
        m_glyphs.erase(oldest);
        m_glyphOrder.pop_back();
    }
}

KeptGlyphs FontLibrary::keptGlyphs() const
{
    return {m_glyphs.size(), m_glyphBytes, m_renderedGlyphs, m_advances.size() + m_olderAdvances.size(),
            m_measuredAdvances, decodedColourGlyphs()};
}

void FontLibrary::forgetGlyphs()
{
    for (auto& [family, list] : m_fallbacks) list.blocks.clear();
    m_glyphs.clear();
    m_glyphOrder.clear();
    m_glyphBytes = 0;
    m_advances.clear();
    m_olderAdvances.clear();
}

// Texts are rendered again and again (a field's placeholder at each of its settings,
// countdowns every second) and mostly from the same few characters.
const RenderedGlyph* FontLibrary::glyph(FT_Face face, const GlyphSize& size, FT_UInt index,
                                        ColourGlyphDecoding decoding, std::uint64_t frame)
{
    const GlyphKey key = keyFor(face, size, index);
    auto found = m_glyphs.find(key);
    if (found != m_glyphs.end()) {
        m_glyphOrder.splice(m_glyphOrder.begin(), m_glyphOrder, found->second.use);
        return &found->second.glyph;
    }
    const bool colour = isFixedSizeFace(face);
    if (colour && (decoding == ColourGlyphDecoding::None ||
                   (decoding == ColourGlyphDecoding::FrameBudget && !mayDecodeColour(frame))))
        return nullptr;
    const auto start = std::chrono::steady_clock::now();
    m_glyphOrder.push_front(key);
    KeptGlyph& kept = m_glyphs[key];
    kept.use = m_glyphOrder.begin();
    RenderedGlyph& g = kept.glyph;
    ++m_renderedGlyphs;
    render(face, size, index, g);
    m_glyphBytes += keptBytes(g);
    if (colour && decoding == ColourGlyphDecoding::FrameBudget)
        m_decodeSpent += std::chrono::steady_clock::now() - start;
    return &g;
}

// A colour glyph's picture is a PNG, a fraction of a millisecond to decode: a message of new
// emoji would hold its frame for tens of milliseconds. Each frame decodes them while its share
// of time lasts (at least one), and the texts that wait draw the rest in the frames after.
bool FontLibrary::mayDecodeColour(std::uint64_t frame)
{
    if (frame != m_decodeFrame) {
        m_decodeFrame = frame;
        m_decodeSpent = {};
    }
    return m_decodeSpent < kColourGlyphDecodeTimePerFrame;
}

// The load that rendered a glyph gave its advance too: kept, so it is not loaded again for that.
void FontLibrary::keepAdvance(const GlyphKey& key, int advance)
{
    if (m_advances.size() < kMaxKeptAdvances) m_advances.tryEmplace(key, advance);
}

void FontLibrary::render(FT_Face face, const GlyphSize& size, FT_UInt index, RenderedGlyph& g)
{
    if (isFixedSizeFace(face)) {
        renderFixedSizeGlyph(face, size, index, g, g.advance);
        keepAdvance(keyFor(face, size, index), g.advance);
        return;
    }
    if (!setPixelSize(face, size.pixelSize)) {
        keepAdvance(keyFor(face, size, index), 0);
        return;
    }
    // The advance the measure gives, even for a glyph FreeType will not draw.
    g.advance = outlineAdvance(face, index);
    keepAdvance(keyFor(face, size, index), g.advance);
    if (freeType().FT_Load_Glyph(face, index, FT_LOAD_RENDER) != 0) return;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    g.gray = bm.pixel_mode == FT_PIXEL_MODE_GRAY;
    if (!g.gray) return;
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.width = static_cast<int>(bm.width);
    g.rows = static_cast<int>(bm.rows);
    g.pixels.resize(static_cast<size_t>(g.width) * g.rows);
    for (int row = 0; row < g.rows; ++row)
        std::memcpy(g.pixels.data() + static_cast<size_t>(row) * g.width,
                    bm.buffer + static_cast<long>(row) * bm.pitch, static_cast<size_t>(g.width));
}

// Its pixels and what keeping it costs besides (the entry, the key in the order list).
size_t FontLibrary::keptBytes(const RenderedGlyph& g)
{
    return g.pixels.capacity() + sizeof(KeptGlyph) + sizeof(GlyphKey) + 4 * sizeof(void*);
}

} // namespace ve::platform
