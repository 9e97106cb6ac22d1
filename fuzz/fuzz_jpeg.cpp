// Arbitrary bytes into the JPEG decoder: it must fail cleanly or produce a consistent image.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/image/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ve::platform::Image image;
    std::string error;
    const ve::platform::DecodeLimits limits{2048};
    if (ve::platform::decodeJpeg(data, size, limits, image, error)) {
        if (image.width <= 0 || image.height <= 0 || image.width > limits.maxSide ||
            image.height > limits.maxSide ||
            image.pixels.size() != static_cast<std::size_t>(image.width) * image.height * 4)
            std::abort();
    } else if (error.empty() || !image.pixels.empty()) {
        std::abort();
    }
    return 0;
}
