// Arbitrary bytes through VeImage with every format code: decoding fails cleanly or gives an
// image whose buffer matches its size.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/render/VeImage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1 || size > (1u << 22)) return 0;
    // The first byte picks the format code and, for raw data, a small size.
    const auto format = static_cast<ve::VeImage::EImageFormat>(data[0] % 6);
    const int side = 1 + data[0] / 6 % 8;
    auto* image = new ve::VeImage();
    if (image->initWithImageData(data + 1, static_cast<int>(size - 1), format, side, side, 8)) {
        const std::size_t expected = static_cast<std::size_t>(image->getWidth()) * image->getHeight() * 4;
        if (image->getWidth() == 0 || image->getHeight() == 0 ||
            static_cast<std::size_t>(image->getDataLen()) != expected)
            std::abort();
    } else if (image->getData() != nullptr) {
        std::abort();
    }
    image->release();
    return 0;
}
