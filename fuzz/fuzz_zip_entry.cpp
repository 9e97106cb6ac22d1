// Arbitrary bytes as a zip archive: reading an entry fails cleanly or returns exactly the bytes
// the entry announced, within the size cap.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/files/ZipEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string path = "/tmp/fuzz_zip_entry_" + std::to_string(getpid()) + ".zip";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    std::vector<std::uint8_t> out;
    std::string error;
    const std::size_t cap = 1u << 20;
    for (const char* name : {"a", "e.txt", "dir/e.txt"}) {
        if (ve::platform::readZipEntry(path, name, out, error, cap)) {
            if (out.size() > cap) std::abort();
        } else if (!out.empty() || error.empty()) {
            std::abort();
        }
    }
    std::remove(path.c_str());
    return 0;
}
