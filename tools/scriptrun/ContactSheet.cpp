/*
 * Scales frames down by box filtering and tiles them into one captioned PNG grid. makeThumbnail
 * averages each factor-by-factor block of a frame into one opaque pixel. writeContactSheet sizes
 * every cell to the widest and the tallest thumbnail plus a caption strip, fills the sheet with
 * the background colour, and copies each thumbnail into the top-left of its cell. It then draws
 * the caption with the platform rasterizer, blends it under the picture, and hands the finished
 * buffer to the platform PNG writer.
 */
#include "tools/scriptrun/ContactSheet.h"

#include "platform/font/TextRasterizer.h"
#include "platform/image/Image.h"

#include <algorithm>

namespace scriptrun {

namespace {
// Pixels between cells and around the sheet's edge.
constexpr int kGap = 8;
// Height of the strip under each thumbnail that holds its caption.
constexpr int kCaptionHeight = 22;
constexpr std::uint8_t kBackground[4] = {40, 40, 48, 255};

// Draws a premultiplied RGBA bitmap over the sheet at (x, y), clipped to the cell width.
void blend(std::vector<std::uint8_t>& sheet, int sheetWidth, int sheetHeight, const ve::platform::TextBitmap& text,
           int x, int y, int maxWidth)
{
    // Rows or columns falling outside the sheet are skipped, so a caption near an edge is cut
    // rather than written out of bounds.
    for (int row = 0; row < text.height; ++row) {
        const int sy = y + row;
        if (sy < 0 || sy >= sheetHeight)
            continue;
        for (int col = 0; col < std::min(text.width, maxWidth); ++col) {
            const int sx = x + col;
            if (sx < 0 || sx >= sheetWidth)
                continue;
            const std::uint8_t* src = &text.rgba[(static_cast<size_t>(row) * text.width + col) * 4];
            std::uint8_t* dst = &sheet[(static_cast<size_t>(sy) * sheetWidth + sx) * 4];
            // Premultiplied "over": the source colour is added to what its alpha leaves of the
            // sheet. With alpha 255 the sheet pixel is replaced; with alpha 0 it is kept. The
            // sheet's own alpha is not touched and stays 255.
            const int keep = 255 - src[3];
            for (int c = 0; c < 3; ++c)
                dst[c] = static_cast<std::uint8_t>(src[c] + dst[c] * keep / 255);
        }
    }
}
} // namespace

Thumbnail makeThumbnail(const std::string& caption, const std::vector<std::uint8_t>& rgba, int width, int height,
                        int factor)
{
    Thumbnail t;
    t.caption = caption;
    factor = std::max(1, factor);
    // Integer division drops any remainder: 1026 wide by 4 gives 256, and the last 2 source
    // columns are never read.
    t.width = width / factor;
    t.height = height / factor;
    t.rgba.resize(static_cast<size_t>(t.width) * t.height * 4);
    // Too small an input gives a thumbnail of the right size whose bytes are all zero, rather than
    // reading past the buffer.
    if (rgba.size() < static_cast<size_t>(width) * height * 4)
        return t;
    for (int y = 0; y < t.height; ++y) {
        for (int x = 0; x < t.width; ++x) {
            unsigned sum[4] = {0, 0, 0, 0};
            for (int dy = 0; dy < factor; ++dy)
                for (int dx = 0; dx < factor; ++dx) {
                    const std::uint8_t* p = &rgba[(static_cast<size_t>(y * factor + dy) * width + x * factor + dx) * 4];
                    for (int c = 0; c < 4; ++c)
                        sum[c] += p[c];
                }
            std::uint8_t* out = &t.rgba[(static_cast<size_t>(y) * t.width + x) * 4];
            for (int c = 0; c < 3; ++c)
                out[c] = static_cast<std::uint8_t>(sum[c] / (factor * factor));
            out[3] = 255;   // frames are opaque; a transparent clear colour would vanish on paper
        }
    }
    return t;
}

bool writeContactSheet(const std::vector<Thumbnail>& shots, int columns, const std::string& path, std::string& error)
{
    // Nothing is written and this still counts as success.
    if (shots.empty())
        return true;
    // Clamped to between 1 and the number of shots: 3 shots with 5 columns are laid out 3 wide.
    columns = std::max(1, std::min(columns, static_cast<int>(shots.size())));
    int cellWidth = 0;
    int cellHeight = 0;
    for (const Thumbnail& t : shots) {
        cellWidth = std::max(cellWidth, t.width);
        cellHeight = std::max(cellHeight, t.height);
    }
    cellHeight += kCaptionHeight;
    // Rows rounded up: 5 shots in 3 columns need (5 + 2) / 3 = 2 rows.
    const int rows = (static_cast<int>(shots.size()) + columns - 1) / columns;
    // E.g. 3 columns of 256-pixel cells: 8 + 3 * 264 = 800 pixels wide; cells of 153 + 22 in 2
    // rows: 8 + 2 * 183 = 374 high.
    const int width = kGap + columns * (cellWidth + kGap);
    const int height = kGap + rows * (cellHeight + kGap);
    std::vector<std::uint8_t> sheet(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < sheet.size(); i += 4)
        std::copy(kBackground, kBackground + 4, &sheet[i]);

    ve::platform::TextStyle style;
    style.fontName = "DejaVu Sans";
    style.pixelSize = 14;
    for (size_t i = 0; i < shots.size(); ++i) {
        const Thumbnail& t = shots[i];
        const int x0 = kGap + static_cast<int>(i % columns) * (cellWidth + kGap);
        const int y0 = kGap + static_cast<int>(i / columns) * (cellHeight + kGap);
        // A thumbnail smaller than its cell leaves the rest of the cell as background.
        for (int y = 0; y < t.height; ++y)
            std::copy_n(&t.rgba[static_cast<size_t>(y) * t.width * 4], static_cast<size_t>(t.width) * 4,
                        &sheet[(static_cast<size_t>(y0 + y) * width + x0) * 4]);
        ve::platform::TextBitmap caption;
        std::string why;
        // A caption that cannot be rasterized is left out, and its reason is dropped; the sheet is
        // still written.
        if (ve::platform::rasterizeText(t.caption, style, caption, why))
            blend(sheet, width, height, caption, x0 + 2, y0 + t.height + 3, cellWidth - 4);
    }
    return ve::platform::writePngFile(path, sheet.data(), width, height, error);
}

} // namespace scriptrun
