#include "engine/support/base64.h"

#include <climits>
#include <cstdint>
#include <cstdlib>

namespace ve {

namespace {

int symbolValue(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

int base64Decode(const unsigned char* in, unsigned int inLength, unsigned char** out) {
    *out = nullptr;
    // Integer arithmetic: a float product loses precision for large inputs and could
    // undersize the buffer.
    const std::uint64_t capacity = std::uint64_t(inLength) * 3 / 4 + 1;
    if (capacity > std::uint64_t(INT_MAX)) return 0;
    auto* buffer = static_cast<unsigned char*>(std::malloc(static_cast<std::size_t>(capacity)));
    if (buffer == nullptr) return 0;

    std::uint32_t accumulator = 0;
    int pending = 0;
    std::size_t written = 0;
    bool sawPad = false;
    for (unsigned int i = 0; i < inLength; ++i) {
        const unsigned char c = in[i];
        if (c == '=') {
            sawPad = true;
            break;
        }
        const int value = symbolValue(c);
        if (value < 0) continue;
        accumulator |= std::uint32_t(value);
        if (++pending == 4) {
            buffer[written++] = static_cast<unsigned char>(accumulator >> 16);
            buffer[written++] = static_cast<unsigned char>(accumulator >> 8);
            buffer[written++] = static_cast<unsigned char>(accumulator);
            accumulator = 0;
            pending = 0;
        } else {
            accumulator <<= 6;
        }
    }

    if (sawPad) {
        if (pending == 1) {
            std::free(buffer);
            return 0;
        }
        if (pending == 2) {
            buffer[written++] = static_cast<unsigned char>(accumulator >> 10);
        } else if (pending == 3) {
            buffer[written++] = static_cast<unsigned char>(accumulator >> 16);
            buffer[written++] = static_cast<unsigned char>(accumulator >> 8);
        }
    }

    *out = buffer;
    return static_cast<int>(written);
}

}  // namespace ve
