#pragma once
// The statistics digit image: a PNG of the glyphs '.', '/', '0'..'9', 12x32 pixels each.

namespace ve {
extern const unsigned char kVeStatsImagePng[];
extern const unsigned int kVeStatsImagePngLength;

// The byte length of the embedded statistics image.
inline unsigned int fpsImageLength()
{
    return kVeStatsImagePngLength;
}
} // namespace ve
