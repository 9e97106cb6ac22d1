#pragma once
// A small bitmap font written to disk: a .fnt description and its 64x16 page image, with
// glyphs as solid blocks of known colours so that both placement and pixels can be checked.
//
//   'A' red    8x10 at (0,0),  advance 8          kerning A->B: -2
//   'B' green  8x10 at (8,0),  advance 8          line height 10
//   ' ' clear  4x10 at (16,0), advance 4
//   'W' blue  12x10 at (20,0), advance 10 (narrower than the glyph)
//   'g' yellow 8x6  at (32,0), offsets (1,4), advance 9

#include "platform/image/Image.h"

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace ve::test {

inline const char* sampleFnt()
{
    return "info face=\"Sample\" size=10 bold=0 italic=0 padding=0,0,0,0 spacing=1,1\n"
           "common lineHeight=10 base=8 scaleW=64 scaleH=16 pages=1 packed=0\n"
           "page id=0 file=\"sample.png\"\n"
           "chars count=5\n"
           "char id=65 x=0 y=0 width=8 height=10 xoffset=0 yoffset=0 xadvance=8 page=0 chnl=15\n"
           "char id=66 x=8 y=0 width=8 height=10 xoffset=0 yoffset=0 xadvance=8 page=0 chnl=15\n"
           "char id=32 x=16 y=0 width=4 height=10 xoffset=0 yoffset=0 xadvance=4 page=0 chnl=15\n"
           "char id=87 x=20 y=0 width=12 height=10 xoffset=0 yoffset=0 xadvance=10 page=0 chnl=15\n"
           "char id=103 x=32 y=0 width=8 height=6 xoffset=1 yoffset=4 xadvance=9 page=0 chnl=15\n"
           "kernings count=1\n"
           "kerning first=65 second=66 amount=-2\n";
}

// Writes dir/sample.fnt and dir/sample.png; returns the .fnt path (empty on failure).
inline std::string writeSampleFont(const std::string& dir)
{
    const int w = 64, h = 16;
    std::vector<std::uint8_t> rgba(static_cast<size_t>(w) * h * 4, 0);
    auto fill = [&](int x0, int y0, int bw, int bh, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        for (int y = y0; y < y0 + bh; ++y)
            for (int x = x0; x < x0 + bw; ++x) {
                std::uint8_t* px = &rgba[(static_cast<size_t>(y) * w + x) * 4];
                px[0] = r, px[1] = g, px[2] = b, px[3] = 255;
            }
    };
    fill(0, 0, 8, 10, 255, 0, 0);
    fill(8, 0, 8, 10, 0, 255, 0);
    fill(20, 0, 12, 10, 0, 0, 255);
    fill(32, 0, 8, 6, 255, 255, 0);
    std::string error;
    if (!platform::writePngFile(dir + "/sample.png", rgba.data(), w, h, error)) return "";
    std::ofstream(dir + "/sample.fnt", std::ios::binary) << sampleFnt();
    return dir + "/sample.fnt";
}

} // namespace ve::test
