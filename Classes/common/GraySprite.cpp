/*
 * Decodes an image file, turns each pixel into a weighted grey in the format greyFormat picks, and
 * builds a texture and a sprite from those bytes. create drives the path: load, pick the format,
 * convert with greyPixels, then upload. supportedFormat narrows any format greyPixels cannot write
 * to RGBA8888, so the buffer size and the writes agree.
 */
#include "Classes/common/GraySprite.h"

#include "Classes/core/GameLogLayer.h"
#include "engine/core/VeFileUtils.h"
#include "engine/render/VeImage.h"

#include <cstdint>
#include <cstring>

namespace {

int weighted(int r, int g, int b)
{
    // Double precision in this order: mid grey (128) gives 127, as it always has.
    return static_cast<int>(r * 0.299 + g * 0.587 + b * 0.114);
}

void put16(std::vector<unsigned char>& out, size_t i, std::uint16_t value)
{
    // Writes the 16-bit value at pixel i in host byte order; memcpy avoids an unaligned store into
    // the byte buffer.
    std::memcpy(out.data() + i * 2, &value, 2);
}

} // namespace

ve::VeTexture2DPixelFormat GraySprite::supportedFormat(ve::VeTexture2DPixelFormat format)
{
    switch (format) {
    case ve::kVeTexture2DPixelFormat_RGBA8888:
    case ve::kVeTexture2DPixelFormat_RGB888:
    case ve::kVeTexture2DPixelFormat_RGB565:
    case ve::kVeTexture2DPixelFormat_A8:
    case ve::kVeTexture2DPixelFormat_RGBA4444:
    case ve::kVeTexture2DPixelFormat_RGB5A1: return format;
    default: return ve::kVeTexture2DPixelFormat_RGBA8888;
    }
}

ve::VeTexture2DPixelFormat GraySprite::greyFormat(bool hasAlpha, int bitsPerComponent)
{
    if (hasAlpha)
        return supportedFormat(ve::VeTexture2D::getDefaultAlphaPixelFormat());
    return bitsPerComponent >= 8 ? ve::kVeTexture2DPixelFormat_RGB888 : ve::kVeTexture2DPixelFormat_RGB565;
}

std::vector<unsigned char> GraySprite::greyPixels(const unsigned char* pixels, size_t count, int bytesPerPixel,
                                                  ve::VeTexture2DPixelFormat format)
{
    format = supportedFormat(format);
    // The byte size of one output pixel, from the format's bit count; the buffer holds count of
    // them.
    const size_t outBytes = ve::VeTexture2D::bitsPerPixelForFormat(format) / 8;
    std::vector<unsigned char> out(count * outBytes);
    // Only a 4-byte pixel carries alpha; any other size is read as opaque, 255.
    const bool alpha = bytesPerPixel == 4;
    for (size_t i = 0; i < count; ++i) {
        const unsigned char* p = pixels + i * static_cast<size_t>(bytesPerPixel);
        const int r = p[0], g = p[1], b = p[2];
        const int a = alpha ? p[3] : 255;
        switch (format) {
        case ve::kVeTexture2DPixelFormat_RGB888: {
            const auto grey = static_cast<unsigned char>(weighted(r, g, b));
            std::memset(out.data() + i * 3, grey, 3);
            break;
        }
        case ve::kVeTexture2DPixelFormat_RGB565: {
            const auto grey = static_cast<std::uint16_t>(weighted(r, g, b));
            // 5-6-5 takes the top 5, 6 and 5 bits of the one grey. For example, grey 200 gives 25
            // red, 50 green and 25 blue.
            put16(out, i, static_cast<std::uint16_t>(((grey >> 3) << 11) | ((grey >> 2) << 5) | (grey >> 3)));
            break;
        }
        // A8 keeps only the alpha and drops the colour.
        case ve::kVeTexture2DPixelFormat_A8: out[i] = static_cast<unsigned char>(a); break;
        case ve::kVeTexture2DPixelFormat_RGBA4444: {
            // The channels are cut to 4 bits before weighting, so the grey is computed at the
            // field's precision.
            const auto grey = static_cast<std::uint16_t>(weighted(r >> 4, g >> 4, b >> 4));
            put16(out, i, static_cast<std::uint16_t>((grey << 12) | (grey << 8) | (grey << 4) | (a >> 4)));
            break;
        }
        case ve::kVeTexture2DPixelFormat_RGB5A1: {
            const auto grey = static_cast<std::uint16_t>(weighted(r >> 3, g >> 3, b >> 3));
            // Alpha becomes one bit: 128 and above is opaque, anything lower is transparent.
            put16(out, i, static_cast<std::uint16_t>((grey << 11) | (grey << 6) | (grey << 1) | (a >> 7)));
            break;
        }
        default: {
            const int grey = weighted(r, g, b);
            unsigned char* q = out.data() + i * 4;
            // The grey is capped at 255 before the byte cast.
            q[0] = q[1] = q[2] = static_cast<unsigned char>(grey > 255 ? 255 : grey);
            q[3] = static_cast<unsigned char>(a);
            break;
        }
        }
    }
    return out;
}

GraySprite* GraySprite::create(const char* file)
{
    if (!file)
        return nullptr;
    const std::string path = ve::VeFileUtils::sharedFileUtils()->fullPathForFilename(file);
    ve::VeImage image;
    // A decoded image with no pixel data counts as a load failure.
    if (!image.initWithImageFile(path.c_str()) || !image.getData()) {
        GAME_LOG("grey sprite: image %s cannot be loaded", file);
        return nullptr;
    }
    const unsigned int w = image.getWidth(), h = image.getHeight();
    // Decoded images are always four bytes a pixel; has-alpha only says how they blend.
    const ve::VeTexture2DPixelFormat format = greyFormat(image.hasAlpha(), image.getBitsPerComponent());
    // The product is taken in size_t, so a large w × h is not computed in unsigned int.
    const std::vector<unsigned char> grey =
        greyPixels(image.getData(), static_cast<size_t>(w) * h, 4, format);

    auto* texture = new ve::VeTexture2D();
    const bool made = texture->initWithData(grey.data(), format, w, h, ve::VeSize(static_cast<float>(w),
                                                                                   static_cast<float>(h)));
    // Autoreleased before the sprite check, so the texture is released on the failure path too.
    texture->autorelease();
    auto* sprite = new GraySprite();
    if (made && sprite->initWithTexture(texture)) {
        sprite->autorelease();
        return sprite;
    }
    // On failure the new sprite is released directly, since it was never autoreleased.
    sprite->release();
    GAME_LOG("grey sprite: no texture for %s", file);
    return nullptr;
}
