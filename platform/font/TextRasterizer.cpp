#include "platform/font/TextRasterizer.h"

#include "platform/font/FontLibrary.h"
#include "platform/font/Utf8Decode.h"

#include <algorithm>
#include <cstring>
#include <cmath>
#include <utility>

namespace ve::platform {

namespace {

struct Glyph {
    char32_t cp;
    const RenderedGlyph* rendered;  // held by the font library until the text is drawn; null
                                    // for a colour glyph left for later
    int advance;                    // the same as the text measure gives
};

struct Line {
    std::vector<Glyph> glyphs;
    int width = 0;
};

class Layout {
public:
    Layout(FT_Face primary, const TextStyle& style, const GlyphSize& size)
        : m_primary(primary), m_style(style), m_size(size)
    {
    }

    // A colour glyph left for later has no picture yet, only its room.
    Glyph shape(char32_t cp)
    {
        FontLibrary& fonts = FontLibrary::instance();
        const GlyphRef ref = fonts.glyphFor(m_primary, m_style.fontName, cp);
        const RenderedGlyph* rendered = fonts.glyph(ref.face, m_size, ref.index, m_style.colourDecoding, m_style.frame);
        const int advance = rendered ? rendered->advance : fonts.advance(ref.face, m_size, ref.index);
        m_colour = m_colour || (rendered ? rendered->colour : true);
        m_left = m_left || !rendered;
        return Glyph{cp, rendered, advance};
    }
    bool colourGlyphs() const { return m_colour; }
    bool colourGlyphsLeft() const { return m_left; }

    std::vector<Line> breakLines(const std::vector<char32_t>& text, int wrapWidth)
    {
        std::vector<Line> lines(1);
        for (char32_t cp : text) {
            if (cp == '\n') {
                lines.emplace_back();
                continue;
            }
            Glyph g = shape(cp);
            Line& line = lines.back();
            if (wrapWidth > 0 && !line.glyphs.empty() && line.width + g.advance > wrapWidth && cp != ' ') {
                // Break after the last blank when the line has one, else before this character.
                // A no-break space counts as a blank here: the game's text table cannot hold a
                // plain blank, so its texts write every blank as one.
                auto blank = std::find_if(line.glyphs.rbegin(), line.glyphs.rend(),
                                          [](const Glyph& x) { return x.cp == ' ' || x.cp == 0xA0; });
                Line next;
                if (blank != line.glyphs.rend()) {
                    auto cut = blank.base();
                    next.glyphs.assign(cut, line.glyphs.end());
                    line.glyphs.erase(cut, line.glyphs.end());
                }
                line.width = 0;
                for (const Glyph& x : line.glyphs) line.width += x.advance;
                for (const Glyph& x : next.glyphs) next.width += x.advance;
                lines.push_back(std::move(next));
            }
            lines.back().glyphs.push_back(g);
            lines.back().width += g.advance;
        }
        return lines;
    }

private:
    FT_Face m_primary;
    const TextStyle& m_style;
    GlyphSize m_size;
    bool m_colour = false, m_left = false;
};

// The picture a text is drawn into before its colours and effects: the coverage of its grey
// glyphs and, where it has colour glyphs, their premultiplied RGBA.
struct Canvas {
    int w = 0, h = 0;
    std::vector<std::uint8_t> mask;
    std::vector<std::uint8_t> colour;  // empty until a colour glyph is drawn

    Canvas(int width, int height) : w(width), h(height), mask(static_cast<size_t>(width) * height, 0) {}
    float colourAlpha(int x, int y) const
    {
        return colour.empty() ? 0.0f : colour[(static_cast<size_t>(y) * w + x) * 4 + 3] / 255.0f;
    }
};

// A colour glyph is drawn over what is there (source over, premultiplied).
void drawColourGlyph(const RenderedGlyph& r, int x0, int y0, Canvas& canvas)
{
    if (canvas.colour.empty()) canvas.colour.assign(canvas.mask.size() * 4, 0);
    for (int row = 0; row < r.rows; ++row) {
        const int y = y0 + row;
        if (y < 0 || y >= canvas.h) continue;
        for (int col = 0; col < r.width; ++col) {
            const int x = x0 + col;
            if (x < 0 || x >= canvas.w) continue;
            const std::uint8_t* src = &r.pixels[(static_cast<size_t>(row) * r.width + col) * 4];
            std::uint8_t* dst = &canvas.colour[(static_cast<size_t>(y) * canvas.w + x) * 4];
            for (int c = 0; c < 4; ++c) dst[c] = static_cast<std::uint8_t>(src[c] + (dst[c] * (255 - src[3]) + 127) / 255);
        }
    }
}

void drawGlyph(const Glyph& g, int penX, int baseline, int lineTop, Canvas& canvas)
{
    if (!g.rendered) return;
    const RenderedGlyph& r = *g.rendered;
    if (r.colour) {
        drawColourGlyph(r, penX + r.left, lineTop + r.top, canvas);
        return;
    }
    if (!r.gray) return;
    const int w = canvas.w, h = canvas.h;
    std::vector<std::uint8_t>& mask = canvas.mask;
    const int x0 = penX + r.left;
    const int y0 = baseline - r.top;
    for (int row = 0; row < r.rows; ++row) {
        const int y = y0 + row;
        if (y < 0 || y >= h) continue;
        const std::uint8_t* src = r.pixels.data() + static_cast<size_t>(row) * r.width;
        for (int col = 0; col < r.width; ++col) {
            const int x = x0 + col;
            if (x < 0 || x >= w) continue;
            std::uint8_t& dst = mask[static_cast<size_t>(y) * w + x];
            dst = std::max<std::uint8_t>(dst, src[col]);
        }
    }
}

float unit(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 1.0f; }

std::uint8_t toByte(float v)
{
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// A coverage plane, 0..1 per pixel; reads outside it give 0.
class Plane {
public:
    Plane(int w, int h) : m_w(w), m_h(h), m_v(static_cast<size_t>(w) * h, 0.0f) {}
    int width() const { return m_w; }
    int height() const { return m_h; }
    float at(int x, int y) const
    {
        return x < 0 || y < 0 || x >= m_w || y >= m_h ? 0.0f : m_v[static_cast<size_t>(y) * m_w + x];
    }
    void set(int x, int y, float v)
    {
        if (x >= 0 && y >= 0 && x < m_w && y < m_h) m_v[static_cast<size_t>(y) * m_w + x] = v;
    }

private:
    int m_w, m_h;
    std::vector<float> m_v;
};

// The outline: every pixel takes the strongest coverage within the radius, with a soft
// one-pixel rim so the stroke edge stays smooth.
Plane dilate(const Plane& src, float radius)
{
    struct Tap {
        int dx, dy;
        float weight;
    };
    std::vector<Tap> taps;
    const int r = static_cast<int>(std::ceil(radius));
    for (int dy = -r; dy <= r; ++dy) {
        for (int dx = -r; dx <= r; ++dx) {
            const float weight = std::clamp(radius + 0.5f - std::sqrt(static_cast<float>(dx * dx + dy * dy)), 0.0f, 1.0f);
            if (weight > 0) taps.push_back({dx, dy, weight});
        }
    }
    // Only covered pixels spread: most of a text picture is empty.
    Plane out(src.width(), src.height());
    for (int y = 0; y < src.height(); ++y) {
        for (int x = 0; x < src.width(); ++x) {
            const float v = src.at(x, y);
            if (v <= 0) continue;
            for (const Tap& t : taps) {
                const float spread = v * t.weight;
                if (spread > out.at(x + t.dx, y + t.dy)) out.set(x + t.dx, y + t.dy, spread);
            }
        }
    }
    return out;
}

// Two box passes in each direction: close to a gaussian of the radius, linear in it.
void boxBlur(Plane& plane, int radius)
{
    const int w = plane.width(), h = plane.height();
    const float norm = 1.0f / static_cast<float>(2 * radius + 1);
    std::vector<float> line;
    for (int pass = 0; pass < 2; ++pass) {
        line.assign(static_cast<size_t>(w), 0.0f);
        for (int y = 0; y < h; ++y) {
            float sum = 0;
            for (int x = -radius; x <= radius; ++x) sum += plane.at(x, y);
            for (int x = 0; x < w; ++x) {
                line[static_cast<size_t>(x)] = sum * norm;
                sum += plane.at(x + radius + 1, y) - plane.at(x - radius, y);
            }
            for (int x = 0; x < w; ++x) plane.set(x, y, line[static_cast<size_t>(x)]);
        }
        line.assign(static_cast<size_t>(h), 0.0f);
        for (int x = 0; x < w; ++x) {
            float sum = 0;
            for (int y = -radius; y <= radius; ++y) sum += plane.at(x, y);
            for (int y = 0; y < h; ++y) {
                line[static_cast<size_t>(y)] = sum * norm;
                sum += plane.at(x, y + radius + 1) - plane.at(x, y - radius);
            }
            for (int y = 0; y < h; ++y) plane.set(x, y, line[static_cast<size_t>(y)]);
        }
    }
}

struct Effects {
    int shadowDx = 0, shadowDy = 0; // picture rows grow downwards
    int blurRadius = 0;
    float strokeRadius = 0;
};

Effects effectsOf(const TextStyle& style)
{
    Effects fx;
    auto limit = [](float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, static_cast<float>(kMaxTextEffectRadius)) : 0.0f; };
    auto offset = [](float v) {
        return std::isfinite(v) ? static_cast<int>(std::lround(std::clamp(v, -1.0f * kMaxTextShadowOffset, 1.0f * kMaxTextShadowOffset))) : 0;
    };
    if (style.shadow) {
        fx.shadowDx = offset(style.shadowOffsetX);
        fx.shadowDy = -offset(style.shadowOffsetY);
        fx.blurRadius = static_cast<int>(std::ceil(limit(style.shadowBlur)));
    }
    if (style.stroke) fx.strokeRadius = limit(style.strokeSize);
    return fx;
}

} // namespace

void prepareSystemFonts()
{
    FontLibrary::warmUpAside();
}

KeptGlyphs keptGlyphs() { return FontLibrary::instance().keptGlyphs(); }

void forgetKeptGlyphs() { FontLibrary::instance().forgetGlyphs(); }

bool colourGlyphDecodeTimeLeft(std::uint64_t frame) { return FontLibrary::instance().mayDecodeColour(frame); }

bool rasterizeText(const std::string& utf8, const TextStyle& style, TextBitmap& out, std::string& error)
{
    out = TextBitmap{};
    FontLibrary& fonts = FontLibrary::instance();
    if (!fonts.ok()) {
        error = "text rendering: FreeType or fontconfig failed to start";
        return false;
    }
    if (style.pixelSize <= 0 || style.pixelSize > kMaxTextPixelSize) {
        error = "text rendering: font size " + std::to_string(style.pixelSize) + " out of range";
        return false;
    }

    fonts.trimGlyphs();
    FT_Face primary = fonts.primaryFace(style);
    if (!primary) {
        error = "text rendering: no font found for \"" + style.fontName + "\"";
        return false;
    }
    if (!setPixelSize(primary, style.pixelSize)) {
        error = "text rendering: font \"" + style.fontName + "\" has no size " + std::to_string(style.pixelSize);
        return false;
    }
    const int ascender = static_cast<int>(primary->size->metrics.ascender >> 6);
    const int lineHeight = lineHeightOf(primary);

    const int boxW = std::clamp(style.boxWidth, 0, kMaxTextBitmapSide);
    const int boxH = std::clamp(style.boxHeight, 0, kMaxTextBitmapSide);
    Layout layout(primary, style, GlyphSize{style.pixelSize, lineHeight});
    std::vector<Line> lines = layout.breakLines(decodeUtf8(utf8), boxW);
    out.colourGlyphs = layout.colourGlyphs();
    out.colourGlyphsLeft = layout.colourGlyphsLeft();
    const bool empty = lines.size() == 1 && lines[0].glyphs.empty();

    int textW = 0;
    for (const Line& l : lines) textW = std::max(textW, l.width);
    const long textH = empty ? 0 : static_cast<long>(lines.size()) * lineHeight;
    const int w = boxW > 0 ? boxW : std::min(textW, kMaxTextBitmapSide);
    const int h = boxH > 0 ? boxH : static_cast<int>(std::min<long>(textH, kMaxTextBitmapSide));

    const Effects fx = effectsOf(style);
    const int pad = fx.strokeRadius > 0 ? static_cast<int>(std::ceil(fx.strokeRadius)) : 0;
    const int cw = w + 2 * pad, ch = h + 2 * pad; // text plus its stroke
    const int blur = fx.blurRadius;
    // The picture spans the text and its shadow (offset, grown by the blur); the text stays
    // where the shadow does not push it.
    const int minX = style.shadow ? std::min(0, fx.shadowDx - blur) : 0;
    const int minY = style.shadow ? std::min(0, fx.shadowDy - blur) : 0;
    const int maxX = style.shadow ? std::max(cw, fx.shadowDx + cw + blur) : cw;
    const int maxY = style.shadow ? std::max(ch, fx.shadowDy + ch + blur) : ch;
    const int outW = std::min(maxX - minX, kMaxTextBitmapSide);
    const int outH = std::min(maxY - minY, kMaxTextBitmapSide);
    out.width = outW;
    out.height = outH;
    out.rgba.assign(static_cast<size_t>(outW) * outH * 4, 0);
    if (empty || w == 0 || h == 0) return true;

    Canvas canvas(w, h);
    long top = 0;
    if (style.alignV == TextAlignV::Center) top = (h - textH) / 2;
    if (style.alignV == TextAlignV::Bottom) top = h - textH;
    for (size_t i = 0; i < lines.size(); ++i) {
        const long baseline = top + static_cast<long>(i) * lineHeight + ascender;
        if (baseline - lineHeight > h) break;
        int x = 0;
        if (style.alignH == TextAlignH::Center) x = (w - lines[i].width) / 2;
        if (style.alignH == TextAlignH::Right) x = w - lines[i].width;
        for (const Glyph& g : lines[i].glyphs) {
            if (x >= w) break;
            drawGlyph(g, x, static_cast<int>(baseline), static_cast<int>(baseline - ascender), canvas);
            x += g.advance;
        }
    }

    // Coverage planes: fill and outline over the text-plus-stroke box, which starts at
    // (textX, textY) in the picture; the shadow's shape over the whole picture. Colour glyphs
    // lie over the grey ones, and are outlined and cast shadows as they do.
    const std::vector<std::uint8_t>& mask = canvas.mask;
    const int textX = -minX, textY = -minY;
    Plane fill(cw, ch), outline(0, 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float ea = canvas.colourAlpha(x, y);
            fill.set(pad + x, pad + y, ea + mask[static_cast<size_t>(y) * w + x] / 255.0f * (1.0f - ea));
        }
    }
    if (pad > 0) outline = dilate(fill, fx.strokeRadius);
    Plane shadow(style.shadow ? outW : 0, style.shadow ? outH : 0);
    if (style.shadow) {
        const int sx = textX + fx.shadowDx, sy = textY + fx.shadowDy;
        for (int y = 0; y < outH; ++y)
            for (int x = 0; x < outW; ++x)
                shadow.set(x, y, std::max(fill.at(x - sx, y - sy), outline.at(x - sx, y - sy)));
        if (blur > 0) boxBlur(shadow, blur);
    }

    // The caller's tint, for a text it will draw untinted: the same pixels as the tint would
    // give, the colour glyphs aside.
    const float tint[3] = {out.colourGlyphs ? unit(style.tintR) : 1.0f, out.colourGlyphs ? unit(style.tintG) : 1.0f,
                           out.colourGlyphs ? unit(style.tintB) : 1.0f};
    const float fillRgb[3] = {unit(style.r) * tint[0], unit(style.g) * tint[1], unit(style.b) * tint[2]};
    const float strokeRgb[3] = {unit(style.strokeR) * tint[0], unit(style.strokeG) * tint[1],
                                unit(style.strokeB) * tint[2]};
    const float shadowAlpha = std::isfinite(style.shadowOpacity) ? std::clamp(style.shadowOpacity, 0.0f, 1.0f) : 0.0f;
    if (pad == 0 && !style.shadow) {
        // Plain text: every pixel is a function of its glyph coverage alone, so the 256 possible
        // pixels are worked out once, by the same arithmetic as below, and looked up.
        std::uint8_t lookup[256][4];
        for (int m = 0; m < 256; ++m) {
            const float ta = m / 255.0f;
            const float oa = 0.0f * (1.0f - ta);
            for (int c = 0; c < 3; ++c) lookup[m][c] = toByte(fillRgb[c] * ta + strokeRgb[c] * oa);
            lookup[m][3] = toByte(ta + oa);
        }
        for (size_t i = 0; i < mask.size(); ++i) std::memcpy(&out.rgba[i * 4], lookup[mask[i]], 4);
        if (!canvas.colour.empty()) {
            for (size_t i = 0; i < out.rgba.size(); i += 4) {
                const std::uint8_t* e = &canvas.colour[i];
                for (int c = 0; c < 4; ++c)
                    out.rgba[i + c] = static_cast<std::uint8_t>(e[c] + (out.rgba[i + c] * (255 - e[3]) + 127) / 255);
            }
        }
        return true;
    }
    // The fill's colour at a pixel of the text box: the text's colour, under any colour glyph.
    auto fillChannel = [&](int x, int y, int c, float ta) {
        if (canvas.colour.empty() || x < 0 || y < 0 || x >= w || y >= h) return fillRgb[c] * ta;
        const size_t i = static_cast<size_t>(y) * w + x;
        const std::uint8_t* e = &canvas.colour[i * 4];
        return e[c] / 255.0f + fillRgb[c] * (mask[i] / 255.0f) * (1.0f - e[3] / 255.0f);
    };
    for (int y = 0; y < outH; ++y) {
        for (int x = 0; x < outW; ++x) {
            const float ta = fill.at(x - textX, y - textY);
            const float oa = outline.at(x - textX, y - textY) * (1.0f - ta);   // stroke under the fill
            const float ca = ta + oa;
            const float sa = shadow.at(x, y) * shadowAlpha * (1.0f - ca); // black, under both
            std::uint8_t* px = &out.rgba[(static_cast<size_t>(y) * outW + x) * 4];
            for (int c = 0; c < 3; ++c)
                px[c] = toByte(fillChannel(x - textX - pad, y - textY - pad, c, ta) + strokeRgb[c] * oa);
            px[3] = toByte(ca + sa);
        }
    }
    return true;
}

} // namespace ve::platform
