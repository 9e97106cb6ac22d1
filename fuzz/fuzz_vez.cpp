// Writes arbitrary bytes as a file and reads it back as VEZ and as gzip.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/support/ZipUtils.h"
#include "fuzz/ScratchFile.h"

namespace {

void check(int n, unsigned char* out) {
    if (out == nullptr) {
        if (n != -1) std::abort();
        return;
    }
    if (n < 0 || static_cast<unsigned int>(n) > ve::kInflateLimit) std::abort();
    volatile unsigned char sink = 0;
    for (int i = 0; i < n; ++i) sink ^= out[i];
    (void)sink;
    std::free(out);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const ScratchFile scratch("fuzz_vez", ".bin");
    const std::string& path = scratch.path();
    if (!scratch.write(data, size)) return 0;

    unsigned char* out = nullptr;
    int n = ve::inflateVEZFile(path.c_str(), &out);
    check(n, out);
    out = nullptr;
    n = ve::inflateGZipFile(path.c_str(), &out);
    check(n, out);
    return 0;
}
