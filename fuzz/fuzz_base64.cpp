// Decodes arbitrary bytes and checks the decoded length fits the buffer the decoder sized.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/support/base64.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    unsigned char* out = nullptr;
    const int n = ve::base64Decode(data, static_cast<unsigned int>(size), &out);
    if (out == nullptr) {
        if (n != 0) std::abort();
        return 0;
    }
    if (n < 0 || static_cast<std::size_t>(n) > size * 3 / 4 + 1) std::abort();
    // Touch every byte so ASan sees any write or read past the allocation.
    volatile unsigned char sink = 0;
    for (int i = 0; i < n; ++i) sink ^= out[i];
    (void)sink;
    std::free(out);
    return 0;
}
