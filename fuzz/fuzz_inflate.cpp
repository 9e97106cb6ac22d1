// The growth and limit code around zlib: the input is the plain data, compressed here as a
// zlib or gzip stream, optionally damaged or cut short, then inflated with a small starting
// hint (many growth steps). An intact stream gives back exactly the data; a damaged one
// fails cleanly or stays within the limit.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <zlib.h>

#include "engine/support/ZipUtils.h"

namespace {

// zlib's deflate with a zlib (windowBits 15) or gzip (31) wrapper.
std::vector<unsigned char> deflateAll(const std::uint8_t* data, std::size_t size, int windowBits, int level)
{
    z_stream stream{};
    std::vector<unsigned char> out;
    if (deflateInit2(&stream, level, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK) return out;
    out.resize(deflateBound(&stream, static_cast<uLong>(size)) + 32);
    stream.next_in = const_cast<Bytef*>(data);
    stream.avail_in = static_cast<uInt>(size);
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    const int err = deflate(&stream, Z_FINISH);
    out.resize(err == Z_STREAM_END ? stream.total_out : 0);
    deflateEnd(&stream);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Two control bytes: the hint and the mode (wrapper, level, damage).
    if (size < 2 || size > (1u << 20)) return 0;
    const unsigned int hint = data[0];
    const std::uint8_t mode = data[1];
    data += 2;
    size -= 2;

    std::vector<unsigned char> packed = deflateAll(data, size, (mode & 1) ? 31 : 15, (mode >> 1) % 10);
    if (packed.empty()) return 0;
    const int damage = (mode >> 5) % 4;   // 0 and 1 intact, 2 a flipped byte, 3 cut short
    if (damage == 2) packed[(mode * 7u + size) % packed.size()] ^= static_cast<unsigned char>(mode | 1);
    if (damage == 3) packed.resize(packed.size() * (mode & 0x1F) / 32);

    unsigned char* out = nullptr;
    const int n = ve::inflateMemoryWithHint(packed.data(), static_cast<unsigned int>(packed.size()), &out, hint);
    if (out == nullptr) {
        if (n != 0 || damage < 2) std::abort();
        return 0;
    }
    if (n < 0 || static_cast<unsigned int>(n) > ve::kInflateLimit) std::abort();
    if (damage < 2 && (static_cast<std::size_t>(n) != size || (size > 0 && std::memcmp(out, data, size) != 0)))
        std::abort();
    std::free(out);
    return 0;
}
