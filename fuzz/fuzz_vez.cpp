// Writes arbitrary bytes as a file and reads it back as VEZ and as gzip.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/support/ZipUtils.h"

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

struct ScratchFile {
    std::string path = "/tmp/fuzz_vez_" + std::to_string(getpid()) + ".bin";
    ~ScratchFile() { std::remove(path.c_str()); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const ScratchFile scratch;
    const std::string& path = scratch.path;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return 0;
    if (size > 0) std::fwrite(data, 1, size, f);
    std::fclose(f);

    unsigned char* out = nullptr;
    int n = ve::inflateVEZFile(path.c_str(), &out);
    check(n, out);
    out = nullptr;
    n = ve::inflateGZipFile(path.c_str(), &out);
    check(n, out);
    return 0;
}
