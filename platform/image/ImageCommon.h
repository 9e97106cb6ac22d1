#pragma once
// Helpers shared by the decoders.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/image/Image.h"

namespace ve::platform::detail {

// Refuses dimensions that are zero, above the limit or too large to allocate, with the reason.
bool checkDimensions(const char* codec, long width, long height, const DecodeLimits& limits,
                     std::string& error);

// Multiplies colour by alpha in place (rounded), for count RGBA pixels.
void premultiplyAlpha(std::uint8_t* rgba, std::size_t count);

std::string codecError(const char* codec, const char* reason);

}  // namespace ve::platform::detail
