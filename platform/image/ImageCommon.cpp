/*
 * Recognises an image format by its leading bytes and sends the data to the matching decoder, and
 * holds the checks and helpers those decoders share. Each decoder calls checkDimensions on the
 * header's size before it allocates any pixel memory. Decoders whose output has alpha call
 * premultiplyAlpha afterwards, and codecError builds their "codec: reason" messages. decodeImage
 * clears out itself only when the format is unrecognised, because each decoder resets out on its
 * own.
 */
#include "platform/image/ImageCommon.h"

#include <cstdio>
#include <cstring>

namespace ve::platform {

namespace detail {

bool checkDimensions(const char* codec, long width, long height, const DecodeLimits& limits,
                     std::string& error)
{
    // snprintf cuts any longer message to 159 characters instead of overrunning the buffer.
    char text[160];
    if (width <= 0 || height <= 0) {
        std::snprintf(text, sizeof text, "%s: invalid image size %ldx%ld", codec, width, height);
        error = text;
        return false;
    }
    // This is the only place that writes sideExceeded, and it only ever sets it to true, so a
    // caller reusing limits must clear the flag itself.
    if (width > limits.maxSide || height > limits.maxSide) {
        if (limits.sideExceeded) *limits.sideExceeded = true;
        std::snprintf(text, sizeof text, "%s: image %ldx%ld exceeds the %d-pixel side limit", codec,
                      width, height, limits.maxSide);
        error = text;
        return false;
    }
    // The product is taken in unsigned long long so it cannot overflow. For example, 8192x8192x4
    // is exactly 256 MiB and passes because the test is strictly greater, while 8193x8192 is
    // refused. This check only matters when maxSide is set above 8192.
    if (static_cast<unsigned long long>(width) * static_cast<unsigned long long>(height) * 4u >
        kMaxImageBytes) {
        std::snprintf(text, sizeof text, "%s: image %ldx%ld is too large to decode", codec, width,
                      height);
        error = text;
        return false;
    }
    return true;
}

void premultiplyAlpha(std::uint8_t* rgba, std::size_t count)
{
    // count is in pixels, and the pointer moves 4 bytes per pixel.
    for (std::size_t i = 0; i < count; ++i, rgba += 4) {
        const unsigned a = rgba[3];
        // Opaque pixels would come out unchanged, so they are skipped. A pixel with alpha 0
        // becomes all-zero colour.
        if (a == 255) continue;
        // Adding 127 rounds to the nearest value: colour 200 at alpha 128 gives (25600+127)/255 =
        // 100.
        rgba[0] = static_cast<std::uint8_t>((rgba[0] * a + 127) / 255);
        rgba[1] = static_cast<std::uint8_t>((rgba[1] * a + 127) / 255);
        rgba[2] = static_cast<std::uint8_t>((rgba[2] * a + 127) / 255);
    }
}

std::string codecError(const char* codec, const char* reason)
{
    return std::string(codec) + ": " + reason;
}

}  // namespace detail

ImageFormat detectImageFormat(const std::uint8_t* data, std::size_t size)
{
    static const std::uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Null data is Unknown whatever size says.
    if (!data) return ImageFormat::Unknown;
    if (size >= 8 && std::memcmp(data, kPng, 8) == 0) return ImageFormat::Png;
    // The JPEG start-of-image marker FF D8, followed by the FF that opens the next marker.
    if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return ImageFormat::Jpeg;
    // A RIFF container whose form type at offset 8 is WEBP. Bytes 4 to 7, the RIFF size, are not
    // checked here.
    if (size >= 12 && std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WEBP", 4) == 0)
        return ImageFormat::WebP;
    return ImageFormat::Unknown;
}

const char* imageFormatName(ImageFormat format)
{
    switch (format) {
    case ImageFormat::Png: return "PNG";
    case ImageFormat::Jpeg: return "JPEG";
    case ImageFormat::WebP: return "WebP";
    case ImageFormat::Unknown: break;
    }
    return "unknown";
}

bool decodeImage(const std::uint8_t* data, std::size_t size, const DecodeLimits& limits,
                 Image& out, std::string& error)
{
    switch (detectImageFormat(data, size)) {
    case ImageFormat::Png: return decodePng(data, size, limits, out, error);
    case ImageFormat::Jpeg: return decodeJpeg(data, size, limits, out, error);
    case ImageFormat::WebP: return decodeWebp(data, size, limits, out, error);
    case ImageFormat::Unknown: break;
    }
    out = Image{};
    error = "image: unrecognised format (not PNG, JPEG or WebP)";
    return false;
}

}  // namespace ve::platform
