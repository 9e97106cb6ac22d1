// Zip archives from memory: the input's first byte picks raw bytes as the archive or a
// one-entry stored archive built here around the rest, with its CRC and announced sizes
// right or off by one and a size cap above or below the entry. Reading an entry fails
// cleanly with a reason or returns bytes within the cap; an intact entry within the cap
// comes back exactly.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <zlib.h>

#include "platform/files/ZipEntry.h"

namespace {

void put16(std::vector<std::uint8_t>& out, unsigned v)
{
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// One stored entry: local header, data, central directory, end record.
std::vector<std::uint8_t> storedArchive(const std::string& name, const std::uint8_t* data, std::size_t size,
                                        std::uint32_t crc, std::uint32_t packed, std::uint32_t plain)
{
    std::vector<std::uint8_t> out;
    const auto header = [&](bool central) {
        put32(out, central ? 0x02014b50 : 0x04034b50);
        if (central) put16(out, 20);
        put16(out, 20);
        put16(out, 0);   // flags
        put16(out, 0);   // stored
        put32(out, 0);   // time and date
        put32(out, crc);
        put32(out, packed);
        put32(out, plain);
        put16(out, static_cast<unsigned>(name.size()));
        put16(out, 0);
        if (central) {
            put16(out, 0);
            put16(out, 0);
            put16(out, 0);
            put32(out, 0);
            put32(out, 0);   // the local header's offset
        }
        out.insert(out.end(), name.begin(), name.end());
    };
    header(false);
    out.insert(out.end(), data, data + size);
    const std::size_t central = out.size();
    header(true);
    const std::size_t centralSize = out.size() - central;
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, 1);
    put16(out, 1);
    put32(out, static_cast<std::uint32_t>(centralSize));
    put32(out, static_cast<std::uint32_t>(central));
    put16(out, 0);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1 || size > (1u << 20)) return 0;
    const std::uint8_t mode = data[0];
    ++data;
    --size;

    static const char* const kNames[] = {"a", "e.txt", "dir/e.txt"};
    const std::string stored = kNames[(mode >> 1) % 3];
    std::vector<std::uint8_t> archive;
    bool intact = false;
    std::size_t cap = (mode & 0x80) ? size / 2 : (1u << 20);
    if (mode % 2 == 0) {
        archive.assign(data, data + size);
    } else {
        const auto crc = static_cast<std::uint32_t>(crc32(0, data, static_cast<uInt>(size)));
        const int lie = (mode >> 3) % 4;   // 0 none, 1 CRC, 2 packed size, 3 plain size
        archive = storedArchive(stored, data, size, crc + (lie == 1), static_cast<std::uint32_t>(size) + (lie == 2),
                                static_cast<std::uint32_t>(size) + (lie == 3));
        intact = lie == 0 && size <= cap;
    }

    std::vector<std::uint8_t> out;
    std::string error;
    for (const char* name : kNames) {
        if (ve::platform::readZipEntryFromMemory(archive.data(), archive.size(), name, out, error, cap)) {
            if (out.size() > cap) std::abort();
            if (mode % 2 == 1 && (name != stored || out.size() != size || !std::equal(out.begin(), out.end(), data)))
                std::abort();
        } else {
            if (!out.empty() || error.empty()) std::abort();
            if (intact && name == stored) std::abort();
        }
    }
    return 0;
}
