#pragma once
// Shared body of the image-decoder fuzz targets: arbitrary bytes into one decoder must either
// fail cleanly (an error text, no pixels) or produce a consistent image within the limits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/image/Image.h"

template <class Decode>
int fuzzImageDecoder(Decode decode, const std::uint8_t* data, std::size_t size)
{
    ve::platform::Image image;
    std::string error;
    const ve::platform::DecodeLimits limits{2048};
    if (decode(data, size, limits, image, error)) {
        if (image.width <= 0 || image.height <= 0 || image.width > limits.maxSide ||
            image.height > limits.maxSide ||
            image.pixels.size() != static_cast<std::size_t>(image.width) * image.height * 4)
            std::abort();
    } else if (error.empty() || !image.pixels.empty()) {
        std::abort();
    }
    return 0;
}
