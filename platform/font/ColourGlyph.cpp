#include "platform/font/ColourGlyph.h"

#include <algorithm>
#include <cmath>

namespace ve::platform {

namespace {

const FreeTypeApi& freeType() { return *freeTypeApi(); }

std::uint64_t s_decoded = 0;

// Every load of a colour glyph goes through here: one that is not of the metrics alone decodes
// the glyph's picture (a PNG), and is counted.
FT_Error loadStrikeGlyph(FT_Face face, FT_UInt index, FT_Int32 flags)
{
    if (!(flags & FT_LOAD_BITMAP_METRICS_ONLY)) ++s_decoded;
    return freeType().FT_Load_Glyph(face, index, flags);
}

// Selects the smallest strike at least as large as the text (scaling down keeps it sharp), else
// the largest, and returns the scale from it to the text's line; 0 when none can be selected.
// The emoji takes the text's em size, shrunk when the line is shorter than the strike's line.
double selectStrike(FT_Face face, const GlyphSize& size)
{
    if (face->num_fixed_sizes <= 0 || size.pixelSize <= 0 || size.lineHeight <= 0) return 0;
    int chosen = -1;
    for (int i = 0; i < face->num_fixed_sizes; ++i) {
        const FT_Pos ppem = face->available_sizes[i].y_ppem;  // 26.6
        const FT_Pos best = chosen < 0 ? 0 : face->available_sizes[chosen].y_ppem;
        const bool large = ppem >= size.pixelSize * 64;
        const bool bestLarge = chosen >= 0 && best >= size.pixelSize * 64;
        if (chosen < 0 || (large && (!bestLarge || ppem < best)) || (!large && !bestLarge && ppem > best)) chosen = i;
    }
    if (freeType().FT_Select_Size(face, chosen) != 0) return 0;
    const FT_Size_Metrics& m = face->size->metrics;
    if (m.y_ppem == 0 || m.height <= 0) return 0;
    const double toEm = static_cast<double>(size.pixelSize) / m.y_ppem;
    const double toLine = size.lineHeight / (m.height / 64.0);
    return std::min(toEm, toLine);
}

int scaledAdvance(FT_Face face, double scale)
{
    return static_cast<int>(std::lround(face->glyph->advance.x / 64.0 * scale));
}

// The share of each source pixel in each target pixel along one axis: the target pixel spans
// its part of the source, so scaling down averages and scaling up spreads. A target pixel's
// sources are consecutive: `count` of them from `from`, their shares in `weight`, target after
// target.
struct AxisTaps {
    std::vector<int> from, count;
    std::vector<float> weight;
};
AxisTaps axisTaps(int srcLen, int dstLen)
{
    AxisTaps taps;
    taps.from.resize(static_cast<size_t>(dstLen));
    taps.count.resize(static_cast<size_t>(dstLen));
    const double step = static_cast<double>(srcLen) / dstLen;
    for (int d = 0; d < dstLen; ++d) {
        const double a = d * step, b = (d + 1) * step;
        int first = -1, n = 0;
        for (int i = static_cast<int>(a); i < srcLen && i < b; ++i) {
            const double overlap = std::min<double>(b, i + 1) - std::max<double>(a, i);
            if (overlap <= 0) continue;
            if (first < 0) first = i;
            taps.weight.push_back(static_cast<float>(overlap / step));
            ++n;
        }
        taps.from[static_cast<size_t>(d)] = std::max(first, 0);
        taps.count[static_cast<size_t>(d)] = n;
    }
    return taps;
}

// A premultiplied BGRA bitmap scaled to dstW x dstH premultiplied RGBA. Rows first: a target
// row sums whole source rows (one weight for a run of bytes, which the compiler vectorises),
// so the pass across has only the few rows left to do. About a third of a new emoji's cost
// was this scaling, done the other way round.
std::vector<std::uint8_t> scaleBgra(const FT_Bitmap& bm, int dstW, int dstH)
{
    const int srcW = static_cast<int>(bm.width), srcH = static_cast<int>(bm.rows);
    const AxisTaps across = axisTaps(srcW, dstW);
    const AxisTaps down = axisTaps(srcH, dstH);
    const size_t rowBytes = static_cast<size_t>(srcW) * 4;
    std::vector<float> row(rowBytes);  // one target row, scaled down only
    std::vector<std::uint8_t> out(static_cast<size_t>(dstW) * dstH * 4);
    const float* downWeight = down.weight.data();
    for (int y = 0; y < dstH; ++y) {
        std::fill(row.begin(), row.end(), 0.0f);
        for (int k = 0; k < down.count[static_cast<size_t>(y)]; ++k) {
            const std::uint8_t* src = bm.buffer + static_cast<long>(down.from[static_cast<size_t>(y)] + k) * bm.pitch;
            const float w = *downWeight++;
            float* acc = row.data();
            for (size_t i = 0; i < rowBytes; ++i) acc[i] += static_cast<float>(src[i]) * w;
        }
        const float* acrossWeight = across.weight.data();
        for (int x = 0; x < dstW; ++x) {
            float sum[4] = {0, 0, 0, 0};
            const float* px = row.data() + static_cast<size_t>(across.from[static_cast<size_t>(x)]) * 4;
            for (int k = 0; k < across.count[static_cast<size_t>(x)]; ++k, px += 4) {
                const float w = *acrossWeight++;
                for (int c = 0; c < 4; ++c) sum[c] += px[c] * w;
            }
            std::uint8_t* dst = &out[(static_cast<size_t>(y) * dstW + x) * 4];
            const float alpha = std::clamp(sum[3], 0.0f, 255.0f);
            // Rounded (all are at least 0); BGRA to RGBA; premultiplied: no channel above alpha.
            dst[3] = static_cast<std::uint8_t>(alpha + 0.5f);
            for (int c = 0; c < 3; ++c)
                dst[c] = static_cast<std::uint8_t>(std::clamp(sum[2 - c], 0.0f, alpha) + 0.5f);
        }
    }
    return out;
}

} // namespace

std::uint64_t decodedColourGlyphs() { return s_decoded; }

bool isFixedSizeFace(FT_Face face) { return face && !FT_IS_SCALABLE(face) && FT_HAS_FIXED_SIZES(face); }

int fixedSizeAdvance(FT_Face face, const GlyphSize& size, FT_UInt index)
{
    const double scale = selectStrike(face, size);
    // The strike's metrics alone: loading the glyph itself decodes its picture (a PNG, about a
    // hundred times the cost) only to read the same advance.
    if (scale <= 0 || loadStrikeGlyph(face, index, FT_LOAD_COLOR | FT_LOAD_BITMAP_METRICS_ONLY) != 0) return 0;
    return scaledAdvance(face, scale);
}

void renderFixedSizeGlyph(FT_Face face, const GlyphSize& size, FT_UInt index, RenderedGlyph& g, int& advance)
{
    advance = 0;
    const double scale = selectStrike(face, size);
    if (scale <= 0 || loadStrikeGlyph(face, index, FT_LOAD_COLOR | FT_LOAD_RENDER) != 0) return;
    const FT_GlyphSlot slot = face->glyph;
    advance = scaledAdvance(face, scale);
    const FT_Bitmap& bm = slot->bitmap;
    if (bm.pixel_mode != FT_PIXEL_MODE_BGRA || bm.width == 0 || bm.rows == 0) return;
    const int width = std::max(1, static_cast<int>(std::lround(bm.width * scale)));
    const int rows = std::max(1, static_cast<int>(std::lround(bm.rows * scale)));
    // The strike's line, scaled, sits in the middle of the text's line.
    const FT_Size_Metrics& m = face->size->metrics;
    const long strikeLine = std::lround(m.height / 64.0 * scale);
    const long fromStrikeTop = std::lround((m.ascender / 64.0 - slot->bitmap_top) * scale);
    g.colour = true;
    g.left = static_cast<int>(std::lround(slot->bitmap_left * scale));
    g.top = static_cast<int>((size.lineHeight - strikeLine) / 2 + fromStrikeTop);
    g.width = width;
    g.rows = rows;
    g.pixels = scaleBgra(bm, width, rows);
}

} // namespace ve::platform
