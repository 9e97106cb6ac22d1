#pragma once
// Encoders for fixtures: base64 text and zlib or gzip streams of bytes, for test data that
// embeds binary data in text files (tile-map layers, particle images) or compressed files.
#include "engine/support/base64.h"

#include <zlib.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace ve::test {

inline std::string base64Encode(const std::vector<std::uint8_t>& in)
{
    return ve::base64Encode(in.data(), in.size());
}

// windowBits 15 writes a zlib header, 31 a gzip one.
inline std::vector<std::uint8_t> deflateBytes(const std::vector<std::uint8_t>& data, int windowBits)
{
    z_stream s{};
    if (deflateInit2(&s, 9, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2 failed");
    std::vector<std::uint8_t> out(deflateBound(&s, data.size()) + 32);
    s.next_in = const_cast<Bytef*>(data.data());
    s.avail_in = static_cast<uInt>(data.size());
    s.next_out = out.data();
    s.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&s, Z_FINISH);
    out.resize(s.total_out);
    deflateEnd(&s);
    if (result != Z_STREAM_END) throw std::runtime_error("deflate did not finish");
    return out;
}

}  // namespace ve::test
