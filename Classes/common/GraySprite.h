#pragma once
// A sprite showing a grey copy of an image file: the disabled look of buttons and of locked
// pictures. The copy is made in the pixel format the engine would give the image.
#include "engine/render/VeSprite.h"
#include "engine/render/VeTexture2D.h"

#include <cstddef>
#include <vector>

class GraySprite : public ve::VeSprite {
public:
    // Null when the image cannot be loaded (logged).
    static GraySprite* create(const char* file);

    // The format of the grey copy: for an image without alpha 8-bit RGB (5-6-5 below 8 bits per
    // component), for one with alpha the engine's default alpha format.
    static ve::VeTexture2DPixelFormat greyFormat(bool hasAlpha, int bitsPerComponent);
    // The grey copy of count pixels of bytesPerPixel bytes (R, G, B and, with 4, A) in the
    // format. grey = R x 0.299 + G x 0.587 + B x 0.114, truncated, at the precision of the
    // format's colour fields; 5-6-5 takes the 8-bit grey into each of its fields. 16-bit
    // pixels are native-endian, as GL reads them. Formats without a grey form fall back to
    // 32-bit RGBA.
    static std::vector<unsigned char> greyPixels(const unsigned char* pixels, size_t count, int bytesPerPixel,
                                                 ve::VeTexture2DPixelFormat format);
    // The format greyPixels writes for the requested one.
    static ve::VeTexture2DPixelFormat supportedFormat(ve::VeTexture2DPixelFormat format);
};
