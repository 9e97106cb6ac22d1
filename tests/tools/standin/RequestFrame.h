#pragma once
// How a test client writes a request to the stand-in's game port.

#include <cstdint>
#include <string>

namespace standin::test {

// A client-to-server frame: length, message id, sequence number, body (little-endian fields).
inline std::string request(uint16_t id, uint16_t seq, const std::string& body)
{
    std::string out;
    const auto put = [&out](uint16_t v) {
        out.push_back(static_cast<char>(v & 0xFF));
        out.push_back(static_cast<char>(v >> 8));
    };
    put(static_cast<uint16_t>(body.size() + 6));
    put(id);
    put(seq);
    return out + body;
}

}  // namespace standin::test
