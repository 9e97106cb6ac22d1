// Arbitrary bytes into the WEBP decoder.
#include "fuzz/DecoderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return fuzzImageDecoder(ve::platform::decodeWebp, data, size);
}
