// Inflates arbitrary bytes with a small hint (many growth steps) and checks the result is
// either a readable buffer within the limit or a clean failure.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/support/ZipUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const unsigned int hint = data[0];
    unsigned char* out = nullptr;
    const int n = ve::inflateMemoryWithHint(data + 1, static_cast<unsigned int>(size - 1), &out, hint);
    if (out == nullptr) {
        if (n != 0) std::abort();
        return 0;
    }
    if (n < 0 || static_cast<unsigned int>(n) > ve::kInflateLimit) std::abort();
    volatile unsigned char sink = 0;
    for (int i = 0; i < n; ++i) sink ^= out[i];
    (void)sink;
    std::free(out);
    return 0;
}
