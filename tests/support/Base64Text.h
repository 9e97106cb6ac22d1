#pragma once
// Standard base64 text of bytes, for fixtures that embed binary data in text files (tile-map
// layers, particle images). The engine itself only decodes.
#include <cstdint>
#include <string>
#include <vector>

namespace ve::test {

inline std::string base64Encode(const std::vector<std::uint8_t>& in)
{
    static const char* table = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < in.size(); i += 3) {
        const unsigned int n = in[i] << 16 | (i + 1 < in.size() ? in[i + 1] << 8 : 0) | (i + 2 < in.size() ? in[i + 2] : 0);
        out += table[n >> 18 & 63];
        out += table[n >> 12 & 63];
        out += i + 1 < in.size() ? table[n >> 6 & 63] : '=';
        out += i + 2 < in.size() ? table[n & 63] : '=';
    }
    return out;
}

}  // namespace ve::test
