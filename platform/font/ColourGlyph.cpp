#include "platform/font/ColourGlyph.h"

#include <algorithm>
#include <cmath>

namespace ve::platform {

namespace {

const FreeTypeApi& freeType() { return *freeTypeApi(); }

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
// its part of the source, so scaling down averages and scaling up spreads.
struct Tap {
    int from;
    float weight;
};
std::vector<std::vector<Tap>> axisTaps(int srcLen, int dstLen)
{
    std::vector<std::vector<Tap>> taps(static_cast<size_t>(dstLen));
    const double step = static_cast<double>(srcLen) / dstLen;
    for (int d = 0; d < dstLen; ++d) {
        const double a = d * step, b = (d + 1) * step;
        for (int i = static_cast<int>(a); i < srcLen && i < b; ++i) {
            const double overlap = std::min<double>(b, i + 1) - std::max<double>(a, i);
            if (overlap > 0) taps[static_cast<size_t>(d)].push_back({i, static_cast<float>(overlap / step)});
        }
    }
    return taps;
}

// A premultiplied BGRA bitmap scaled to dstW x dstH premultiplied RGBA.
std::vector<std::uint8_t> scaleBgra(const FT_Bitmap& bm, int dstW, int dstH)
{
    const int srcW = static_cast<int>(bm.width), srcH = static_cast<int>(bm.rows);
    const auto across = axisTaps(srcW, dstW);
    const auto down = axisTaps(srcH, dstH);
    std::vector<float> rows(static_cast<size_t>(dstW) * srcH * 4, 0.0f);  // scaled across only
    for (int y = 0; y < srcH; ++y) {
        const std::uint8_t* src = bm.buffer + static_cast<long>(y) * bm.pitch;
        for (int x = 0; x < dstW; ++x) {
            float* out = &rows[(static_cast<size_t>(y) * dstW + x) * 4];
            for (const Tap& t : across[static_cast<size_t>(x)]) {
                const std::uint8_t* px = src + static_cast<size_t>(t.from) * 4;
                out[0] += px[2] * t.weight;
                out[1] += px[1] * t.weight;
                out[2] += px[0] * t.weight;
                out[3] += px[3] * t.weight;
            }
        }
    }
    std::vector<std::uint8_t> out(static_cast<size_t>(dstW) * dstH * 4);
    for (int y = 0; y < dstH; ++y) {
        for (int x = 0; x < dstW; ++x) {
            float sum[4] = {0, 0, 0, 0};
            for (const Tap& t : down[static_cast<size_t>(y)])
                for (int c = 0; c < 4; ++c) sum[c] += rows[(static_cast<size_t>(t.from) * dstW + x) * 4 + c] * t.weight;
            std::uint8_t* px = &out[(static_cast<size_t>(y) * dstW + x) * 4];
            const float alpha = std::clamp(sum[3], 0.0f, 255.0f);
            px[3] = static_cast<std::uint8_t>(std::lround(alpha));
            // Premultiplied: no channel above alpha, whatever the rounding.
            for (int c = 0; c < 3; ++c) px[c] = static_cast<std::uint8_t>(std::lround(std::clamp(sum[c], 0.0f, alpha)));
        }
    }
    return out;
}

} // namespace

bool isFixedSizeFace(FT_Face face) { return face && !FT_IS_SCALABLE(face) && FT_HAS_FIXED_SIZES(face); }

int fixedSizeAdvance(FT_Face face, const GlyphSize& size, FT_UInt index)
{
    const double scale = selectStrike(face, size);
    if (scale <= 0 || freeType().FT_Load_Glyph(face, index, FT_LOAD_COLOR) != 0) return 0;
    return scaledAdvance(face, scale);
}

void renderFixedSizeGlyph(FT_Face face, const GlyphSize& size, FT_UInt index, RenderedGlyph& g, int& advance)
{
    advance = 0;
    const double scale = selectStrike(face, size);
    if (scale <= 0 || freeType().FT_Load_Glyph(face, index, FT_LOAD_COLOR | FT_LOAD_RENDER) != 0) return;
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
