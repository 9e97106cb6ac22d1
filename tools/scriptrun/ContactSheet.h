#pragma once
// One picture of a whole run: every screenshot scaled down, in a grid, each captioned with its
// name, so a reviewer sees the run at a glance.
#include <cstdint>
#include <string>
#include <vector>

namespace scriptrun {

struct Thumbnail {
    std::string caption;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;   // row 0 at the top
};

// A frame scaled down by an integer factor (box filter), e.g. 1024x614 by 4 to 256x153.
Thumbnail makeThumbnail(const std::string& caption, const std::vector<std::uint8_t>& rgba, int width, int height,
                        int factor);

// Lays the thumbnails out in rows of `columns`, a caption strip under each, and writes a PNG.
// False with the reason; nothing is written for an empty list.
bool writeContactSheet(const std::vector<Thumbnail>& shots, int columns, const std::string& path, std::string& error);

} // namespace scriptrun
