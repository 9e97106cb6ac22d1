// VEZ containers from memory: the input's first byte picks raw bytes as the whole container
// or a container built here around the rest (its header's magic, type, version and announced
// length taken from the input, the zlib stream made from the data and possibly cut short).
// Reading fails cleanly or gives exactly the announced length within the limit; a container
// whose header and stream are intact gives back the data.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <zlib.h>

#include "engine/support/ZipUtils.h"

namespace {

void put32(unsigned char* p, std::uint32_t v)
{
    p[0] = static_cast<unsigned char>(v >> 24);
    p[1] = static_cast<unsigned char>(v >> 16);
    p[2] = static_cast<unsigned char>(v >> 8);
    p[3] = static_cast<unsigned char>(v);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size > (1u << 20)) return 0;
    const std::uint8_t mode = data[0];
    ++data;
    --size;

    std::vector<unsigned char> container;
    bool intact = false;
    if (mode % 2 == 0) {
        container.assign(data, data + size);
    } else {
        uLongf packedSize = compressBound(static_cast<uLong>(size));
        container.resize(16 + packedSize);
        if (compress2(container.data() + 16, &packedSize, data, static_cast<uLong>(size), (mode >> 1) % 10) != Z_OK)
            return 0;
        container.resize(16 + packedSize);
        std::memcpy(container.data(), (mode & 2) ? "VEZp" : "VEZ!", 4);
        container[4] = 0;
        container[5] = (mode & 4) ? 1 : 0;   // type
        container[6] = 0;
        container[7] = static_cast<unsigned char>((mode >> 3) % 4);   // version
        put32(container.data() + 8, 0);
        // The announced length: the true one, or one off.
        const std::uint32_t announced = static_cast<std::uint32_t>(size) + ((mode & 0x20) ? 1 : 0);
        put32(container.data() + 12, announced);
        if (mode & 0x40) container.resize(16 + packedSize * (mode & 0x1F) / 32);
        intact = (mode & 0x66) == 0 && (mode >> 3) % 4 <= 2;
    }

    unsigned char* out = nullptr;
    const int n = ve::inflateVEZData(container.data(), container.size(), &out);
    if (out == nullptr) {
        if (n != -1 || intact) std::abort();
        return 0;
    }
    if (n < 0 || static_cast<unsigned int>(n) > ve::kInflateLimit) std::abort();
    if (container.size() >= 16) {
        const unsigned char* h = container.data() + 12;
        const std::uint32_t announced = std::uint32_t(h[0]) << 24 | std::uint32_t(h[1]) << 16 | std::uint32_t(h[2]) << 8 | h[3];
        if (static_cast<std::uint32_t>(n) != announced) std::abort();
    }
    if (intact && (static_cast<std::size_t>(n) != size || (size > 0 && std::memcmp(out, data, size) != 0))) std::abort();
    std::free(out);
    return 0;
}
