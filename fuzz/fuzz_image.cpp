// The code around the image decoders: the input gives a small image (sides and RGBA pixels),
// written here as a PNG with our own writer, optionally damaged or cut short, and read back
// through VeImage (signature detection, limits, premultiplication), or handed over as raw
// RGBA data. An intact image comes back with its sides, alpha and colour within alpha; a
// damaged one fails cleanly or gives a consistent image.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/render/VeImage.h"
#include "platform/image/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Three control bytes: width, height, mode; then the pixels (repeated to fill the image).
    if (size < 4 || size > (1u << 16)) return 0;
    const int width = 1 + data[0] % 48;
    const int height = 1 + data[1] % 48;
    const std::uint8_t mode = data[2];
    data += 3;
    size -= 3;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = data[i % size];

    auto* image = new ve::VeImage();
    const int damage = mode % 4;   // 0 intact, 1 raw RGBA data, 2 a flipped byte, 3 cut short
    bool ok = false;
    if (damage == 1) {
        // Raw data must be at least width x height x 4 bytes; a short buffer is refused.
        const int length = static_cast<int>(rgba.size()) - (mode >> 7);
        ok = image->initWithImageData(rgba.data(), length, ve::VeImage::kFmtRawData, width, height, 8);
        if (ok != (mode >> 7 == 0)) std::abort();
        if (ok && (image->getDataLen() != static_cast<int>(rgba.size()) ||
                   !std::equal(rgba.begin(), rgba.end(), image->getData())))
            std::abort();
        image->release();
        return 0;
    }
    std::vector<std::uint8_t> png;
    std::string error;
    if (!ve::platform::encodePng(rgba.data(), width, height, png, error)) std::abort();
    if (damage == 2) png[(mode >> 2) * 131u % png.size()] ^= static_cast<std::uint8_t>(mode | 1);
    if (damage == 3) png.resize(png.size() * (mode >> 2) / 64);

    // The format code is only a hint; the signature decides.
    const auto hint = static_cast<ve::VeImage::EImageFormat>((mode >> 4) % 4);
    ok = !png.empty() && image->initWithImageData(png.data(), static_cast<int>(png.size()), hint);
    if (ok) {
        const std::size_t expected = static_cast<std::size_t>(image->getWidth()) * image->getHeight() * 4;
        if (image->getWidth() == 0 || image->getHeight() == 0 ||
            static_cast<std::size_t>(image->getDataLen()) != expected)
            std::abort();
    } else if (image->getData() != nullptr) {
        std::abort();
    }
    if (damage == 0) {
        if (!ok || image->getWidth() != width || image->getHeight() != height) std::abort();
        const unsigned char* got = image->getData();
        for (std::size_t p = 0; p < rgba.size(); p += 4) {
            const unsigned alpha = rgba[p + 3];
            if (got[p + 3] != alpha) std::abort();
            for (int c = 0; c < 3; ++c) {
                // Premultiplied when the image has alpha: colour never exceeds alpha, and an
                // opaque pixel keeps its colour exactly.
                if (image->isPremultipliedAlpha() ? (got[p + c] > alpha || (alpha == 255 && got[p + c] != rgba[p + c]))
                                                  : got[p + c] != rgba[p + c])
                    std::abort();
            }
        }
    }
    image->release();
    return 0;
}
