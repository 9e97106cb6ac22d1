// Arbitrary bytes into the JPEG decoder.
#include "fuzz/DecoderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return fuzzImageDecoder(ve::platform::decodeJpeg, data, size);
}
