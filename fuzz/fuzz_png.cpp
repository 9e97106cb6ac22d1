// Arbitrary bytes into the PNG decoder.
#include "fuzz/DecoderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return fuzzImageDecoder(ve::platform::decodePng, data, size);
}
