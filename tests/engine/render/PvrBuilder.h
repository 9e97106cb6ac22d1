/*
 * Builds PVR byte images in memory for loader tests. putLe32 appends each header word least
 * significant byte first. pvrV2 and pvrV3 write their header fields in order and then append the
 * caller's level bytes unchanged. pvrV3Format packs channel letters and bit widths into the 64-bit
 * pixel format that pvrV3 takes. vezWrap and gzipWrap compress a finished image into the two
 * compressed wrappings.
 */
#pragma once
// Builds PVR files (header versions 2 and 3) and their VEZ and gzip wrappings for the loader tests.

#include <cstdint>
#include <string>
#include <vector>

#include <zlib.h>

namespace ve::test::render {

// Example: 0x01020304 is appended as 04 03 02 01.
inline void putLe32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Version 2: flags' low byte is the format code; dataLength bytes of level data follow.
inline std::vector<std::uint8_t> pvrV2(std::uint32_t width, std::uint32_t height, std::uint32_t formatCode,
                                       const std::vector<std::uint8_t>& levels,
                                       std::uint32_t dataLength = 0xFFFFFFFFu, std::uint32_t alphaMask = 0xFF)
{
    std::vector<std::uint8_t> out;
    putLe32(out, 52);
    putLe32(out, height);
    putLe32(out, width);
    putLe32(out, 0);
    putLe32(out, formatCode);
    // The all-ones default means "use levels.size()"; any other value is written as given, so a
    // test can make the header disagree with the data that follows.
    putLe32(out, dataLength == 0xFFFFFFFFu ? static_cast<std::uint32_t>(levels.size()) : dataLength);
    for (int i = 0; i < 4; ++i) putLe32(out, 0);
    putLe32(out, alphaMask);
    out.insert(out.end(), {'P', 'V', 'R', '!'});
    putLe32(out, 1);
    out.insert(out.end(), levels.begin(), levels.end());
    return out;
}

// The channel letters fill the low 32 bits, first letter in the lowest byte, stopping at a NUL or
// after four letters. bits[i] goes into byte 4 + i. For example, "rgba" with {8,8,8,8} gives a
// high word of 0x08080808.
inline std::uint64_t pvrV3Format(const char* channels, const std::vector<int>& bits)
{
    std::uint64_t value = 0;
    for (int i = 0; i < 4 && channels[i]; ++i) value |= static_cast<std::uint64_t>(static_cast<unsigned char>(channels[i])) << (8 * i);
    for (size_t i = 0; i < bits.size(); ++i) value |= static_cast<std::uint64_t>(bits[i]) << (32 + 8 * i);
    return value;
}

inline std::vector<std::uint8_t> pvrV3(std::uint32_t width, std::uint32_t height, std::uint64_t pixelFormat,
                                       std::uint32_t mipmaps, const std::vector<std::uint8_t>& levels,
                                       std::uint32_t flags = 0, std::uint32_t metadata = 0)
{
    std::vector<std::uint8_t> out;
    putLe32(out, 0x03525650u);
    putLe32(out, flags);
    // The 64-bit format is split into two header words, low word first.
    putLe32(out, static_cast<std::uint32_t>(pixelFormat));
    putLe32(out, static_cast<std::uint32_t>(pixelFormat >> 32));
    putLe32(out, 0);
    putLe32(out, 0);
    // Height is written before width, as in pvrV2.
    putLe32(out, height);
    putLe32(out, width);
    putLe32(out, 1);
    putLe32(out, 1);
    putLe32(out, 1);
    putLe32(out, mipmaps);
    putLe32(out, metadata);
    // The metadata size in the header is matched by that many zero bytes before the level data, so
    // levels start where a loader skips to.
    out.insert(out.end(), metadata, 0);
    out.insert(out.end(), levels.begin(), levels.end());
    return out;
}

// Layout: the "VEZ!" tag, two zero bytes, the version as a big-endian 16-bit value (2 gives 00
// 02), four zero bytes, and the uncompressed length as a big-endian 32-bit value (300 gives 00 00
// 01 2C). The zlib stream follows.
inline std::vector<std::uint8_t> vezWrap(const std::vector<std::uint8_t>& data, std::uint16_t version = 2)
{
    // compressBound is the worst-case output size. compress overwrites size with the bytes
    // actually produced, which the resize then keeps.
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::vector<std::uint8_t> packed(size);
    compress(packed.data(), &size, data.data(), static_cast<uLong>(data.size()));
    packed.resize(size);
    std::vector<std::uint8_t> out = {'V', 'E', 'Z', '!', 0, 0, static_cast<std::uint8_t>(version >> 8),
                                     static_cast<std::uint8_t>(version), 0, 0, 0, 0};
    const auto n = static_cast<std::uint32_t>(data.size());
    out.insert(out.end(), {static_cast<std::uint8_t>(n >> 24), static_cast<std::uint8_t>(n >> 16),
                           static_cast<std::uint8_t>(n >> 8), static_cast<std::uint8_t>(n)});
    out.insert(out.end(), packed.begin(), packed.end());
    return out;
}

inline std::vector<std::uint8_t> gzipWrap(const std::vector<std::uint8_t>& data)
{
    z_stream stream{};
    // A window-bits value of 15 + 16 asks zlib for a gzip header and trailer instead of the zlib
    // wrapper.
    deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    // The buffer is sized from deflateBound plus slack, so the single Z_FINISH call can write the
    // whole stream. total_out then trims it.
    std::vector<std::uint8_t> out(deflateBound(&stream, static_cast<uLong>(data.size())) + 32);
    stream.next_in = const_cast<Bytef*>(data.data());
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

}  // namespace ve::test::render
