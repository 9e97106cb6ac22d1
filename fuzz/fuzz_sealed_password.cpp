// Arbitrary bytes as the sealed password kept in save.xml: opening it under the install key
// fails or gives some text, never more bytes than the sealed form holds. Sealing the same
// bytes as a password and opening the result gives them back.
#include "Classes/core/SecretBox.h"
#include "StoreFuzz.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

struct KeyFile {
    std::string path = "/dev/shm/velm_fuzz_sealed_" + std::to_string(getpid()) + ".key";
    KeyFile()
    {
        if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
            for (std::size_t i = 0; i < SecretBox::KEY_SIZE; ++i) std::fputc(static_cast<int>(255 - i), f);
            std::fclose(f);
        }
    }
    ~KeyFile() { std::remove(path.c_str()); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const KeyFile key;
    static const bool quiet = quietGameLog();
    (void)quiet;
    const SecretBox box(key.path);
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    std::string plain = "untouched";
    if (box.open(bytes, plain)) {
        if (plain.size() > bytes.size()) std::abort();
    } else if (plain != "untouched") {
        std::abort();
    }

    const std::string sealed = box.seal(bytes);
    if (sealed.empty()) std::abort();
    std::string back;
    if (!box.open(sealed, back) || back != bytes) std::abort();
    return 0;
}
