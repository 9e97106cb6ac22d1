// Label costs on the headless GL context, each beside the least work of the same kind timed in
// the same run:
// - a 1,000-character bitmap-font label laid out again (counter label_per_raw: against a plain
//   loop that copies each character's glyph rectangle into a quad at its pen position);
// - a 200-character system-font label rendered again (counter label_per_freetype: against
//   FreeType rendering the same characters of the same font into one bitmap).
#include "bench/BenchGL.h"
#include "engine/core/VeAutoreleasePool.h"
#include "engine/core/VeDirector.h"
#include "engine/label/VeLabelBMFont.h"
#include "engine/label/VeLabelTTF.h"
#include "engine/render/VeTypes.h"
#include "tests/engine/label/BMFontFixture.h"

#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

using namespace ve;

namespace {

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Two texts of n characters that differ everywhere, so every change places every letter.
std::array<std::string, 2> benchTexts(size_t n)
{
    // Both patterns are 15 characters long and differ at every index (index 0 is 'A' against 'W',
    // index 1 is 'B' against 'g'). Because they repeat with the same period, texts of any length
    // differ everywhere.
    const std::string a = "AB W gAB WW gA ", b = "WgA BBg W AgW B";
    std::array<std::string, 2> texts;
    for (size_t i = 0; i < n; ++i) {
        texts[0] += a[i % a.size()];
        texts[1] += b[i % b.size()];
    }
    return texts;
}

// A glyph's rectangle in the 64x16 atlas in pixels, plus its pen advance.
struct RawGlyph {
    float x, y, w, h;
    int xAdvance;
};

// The least a layout can do: each character's rectangle copied into a quad at the pen.
size_t rawLayout(const std::string& text, const std::array<RawGlyph, 128>& glyphs,
                 std::vector<_veV3F_C4B_T2F_Quad>& quads)
{
    quads.clear();
    float pen = 0;
    for (unsigned char c : text) {
        // Masking with 127 keeps every byte inside the 128-entry table.
        const RawGlyph& g = glyphs[c & 127];
        _veV3F_C4B_T2F_Quad q{};
        q.tl.vertices = {pen, g.h, 0};
        q.bl.vertices = {pen, 0, 0};
        q.tr.vertices = {pen + g.w, g.h, 0};
        q.br.vertices = {pen + g.w, 0, 0};
        // Texture coordinates divide by the atlas size, 64 wide and 16 high. For example, 'W' at x
        // = 20, w = 12 spans u from 0.3125 to 0.5.
        q.tl.texCoords = {g.x / 64, g.y / 16};
        q.br.texCoords = {(g.x + g.w) / 64, (g.y + g.h) / 16};
        quads.push_back(q);
        pen += static_cast<float>(g.xAdvance);
    }
    // The quad count is returned so that DoNotOptimize keeps the whole loop.
    return quads.size();
}

void BM_BMFontLayout1000(benchmark::State& state)
{
    if (!ve::bench::benchSurface()) {
        state.SkipWithError("no GL surface");
        return;
    }
    VePoolManager::sharedPoolManager()->push();
    char dirTemplate[] = "/tmp/velm_bench_fnt_XXXXXX";
    // If mkdtemp fails, the font is written straight to /tmp; the cleanup below removes sample.fnt
    // and sample.png from whichever directory was used.
    const std::string dir = mkdtemp(dirTemplate) ? dirTemplate : "/tmp";
    const std::string fnt = test::writeSampleFont(dir);
    const auto texts = benchTexts(1000);
    VeLabelBMFont* label = VeLabelBMFont::create(texts[0].c_str(), fnt.c_str());
    if (!label) {
        state.SkipWithError("the sample font did not load");
        VePoolManager::sharedPoolManager()->pop();
        return;
    }
    label->retain();
    // The "wrapped" argument: 1 adds a 300-pixel width and centring, so each layout also wraps and
    // aligns.
    if (state.range(0)) {
        label->setWidth(300);
        label->setAlignment(kVeLabelBMFontAlignCenter);
    }
    size_t i = 0;
    const auto labelStart = std::chrono::steady_clock::now();
    // ++i & 1 alternates texts[1], texts[0], ..., so every setString replaces every character.
    for (auto _ : state) label->setString(texts[++i & 1].c_str());
    const double labelSeconds = secondsSince(labelStart);
    state.SetItemsProcessed(state.iterations() * 1000);

    // Only the five characters the texts use get rectangles; every other entry stays zero.
    std::array<RawGlyph, 128> glyphs{};
    glyphs['A'] = {0, 0, 8, 10, 8};
    glyphs['B'] = {8, 0, 8, 10, 8};
    glyphs[' '] = {16, 0, 4, 10, 4};
    glyphs['W'] = {20, 0, 12, 10, 10};
    glyphs['g'] = {32, 0, 8, 6, 9};
    std::vector<_veV3F_C4B_T2F_Quad> quads;
    const auto rawStart = std::chrono::steady_clock::now();
    // The same iteration count, and the same alternation of texts, as the label loop.
    for (benchmark::IterationCount k = 0; k < state.iterations(); ++k)
        benchmark::DoNotOptimize(rawLayout(texts[k & 1], glyphs, quads));
    const double rawSeconds = secondsSince(rawStart);
    if (rawSeconds > 0) state.counters["label_per_raw"] = labelSeconds / rawSeconds;

    label->release();
    // Clears the bitmap-font cached data before the pool pushed at the start is popped.
    VeLabelBMFont::purgeCachedData();
    VePoolManager::sharedPoolManager()->pop();
    std::remove((dir + "/sample.fnt").c_str());
    std::remove((dir + "/sample.png").c_str());
    rmdir(dir.c_str());
}
BENCHMARK(BM_BMFontLayout1000)->Arg(0)->Arg(1)->ArgName("wrapped")->Unit(benchmark::kMicrosecond);

// Each character's glyph as FreeType renders it, made once before the timing: a label rendered
// again finds the glyphs it drew before, so the least it must do is merge them.
struct PlainGlyph {
    // Bearings and bitmap size in pixels, the advance in whole pixels, and coverage rows packed at
    // width bytes each.
    int left = 0, top = 0, width = 0, rows = 0, advance = 0;
    std::vector<unsigned char> coverage;
};

std::vector<PlainGlyph> renderGlyphs(FT_Face face)
{
    // Indexed by character code; a character that fails to load keeps an empty glyph with zero
    // advance.
    std::vector<PlainGlyph> glyphs(256);
    for (int c = 0; c < 256; ++c) {
        if (FT_Load_Char(face, static_cast<FT_ULong>(c), FT_LOAD_RENDER) != 0) continue;
        const FT_Bitmap& bm = face->glyph->bitmap;
        PlainGlyph& g = glyphs[static_cast<size_t>(c)];
        g.left = face->glyph->bitmap_left;
        g.top = face->glyph->bitmap_top;
        g.width = static_cast<int>(bm.width);
        g.rows = static_cast<int>(bm.rows);
        // The advance is in 26.6 fixed point, so shifting by 6 gives pixels (704 becomes 11).
        g.advance = static_cast<int>(face->glyph->advance.x >> 6);
        for (unsigned row = 0; row < bm.rows; ++row)
            g.coverage.insert(g.coverage.end(), bm.buffer + row * bm.pitch, bm.buffer + row * bm.pitch + bm.width);
    }
    return glyphs;
}

// Every character's glyph merged into one 8-bit bitmap at its pen position.
size_t mergeGlyphs(const std::vector<PlainGlyph>& glyphs, int baseline, const std::string& text,
                   std::vector<unsigned char>& canvas, int width, int height)
{
    std::fill(canvas.begin(), canvas.end(), 0);
    int pen = 0;
    for (unsigned char c : text) {
        const PlainGlyph& g = glyphs[c];
        // y0 puts the glyph's top row its bearing above the baseline. For example, baseline 15 and
        // top 14 give y0 = 1.
        const int x0 = pen + g.left, y0 = baseline - g.top;
        for (int row = 0; row < g.rows; ++row) {
            const int y = y0 + row;
            if (y < 0 || y >= height) continue;
            for (int col = 0; col < g.width; ++col) {
                const int x = x0 + col;
                if (x < 0 || x >= width) continue;
                unsigned char& dst = canvas[static_cast<size_t>(y) * width + x];
                // Taking the maximum merges overlapping glyphs instead of letting the later one
                // overwrite.
                dst = std::max(dst, g.coverage[static_cast<size_t>(row) * g.width + col]);
            }
        }
        pen += g.advance;
    }
    // The final pen position is returned for DoNotOptimize.
    return static_cast<size_t>(pen);
}

void BM_SystemFontRender200(benchmark::State& state)
{
    if (!ve::bench::benchSurface()) {
        state.SkipWithError("no GL surface");
        return;
    }
    VePoolManager::sharedPoolManager()->push();
    const auto texts = benchTexts(200);
    VeLabelTTF* label = VeLabelTTF::createWithFont(texts[0].c_str(), "DejaVu Sans", 20);
    label->retain();
    size_t i = 0;
    const auto labelStart = std::chrono::steady_clock::now();
    for (auto _ : state) label->setString(texts[++i & 1].c_str());
    const double labelSeconds = secondsSince(labelStart);
    state.SetItemsProcessed(state.iterations() * 200);
    // The canvas is the label's last content size plus 64 pixels of width and 8 of height, so
    // overhanging glyphs are mostly kept instead of clipped.
    const int width = static_cast<int>(label->getContentSize().width) + 64;
    const int height = static_cast<int>(label->getContentSize().height) + 8;
    label->release();
    VePoolManager::sharedPoolManager()->pop();

    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // If FreeType or the font file fails, the function returns without the ratio counter; the
    // label's timing is still reported.
    if (FT_Init_FreeType(&library) != 0 ||
        FT_New_Face(library, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0, &face) != 0) {
        if (library) FT_Done_FreeType(library);
        return;
    }
    // Size 20 in pixels, matching the label's size of 20.
    FT_Set_Pixel_Sizes(face, 0, 20);
    const std::vector<PlainGlyph> glyphs = renderGlyphs(face);
    // The ascender, converted from 26.6 to pixels, is the baseline row.
    const int baseline = static_cast<int>(face->size->metrics.ascender >> 6);
    std::vector<unsigned char> canvas(static_cast<size_t>(width) * height);
    const auto rawStart = std::chrono::steady_clock::now();
    for (benchmark::IterationCount k = 0; k < state.iterations(); ++k)
        benchmark::DoNotOptimize(mergeGlyphs(glyphs, baseline, texts[k & 1], canvas, width, height));
    const double rawSeconds = secondsSince(rawStart);
    // The ratio is guarded against a zero floor, as in the bitmap-font benchmark.
    if (rawSeconds > 0) state.counters["label_per_glyph_merge"] = labelSeconds / rawSeconds;
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}
BENCHMARK(BM_SystemFontRender200)->Unit(benchmark::kMicrosecond);

}  // namespace
