/*
 * Converts between bytes and base64 text in the standard alphabet. Encoding packs each group of up
 * to three bytes into a 24-bit value and emits four symbols, padding a short last group with "=".
 * Decoding ORs each symbol's six bits into an accumulator and flushes three bytes for every four
 * symbols. A group cut short by "=" is finished by hand after the loop.
 */
#include "engine/support/base64.h"

#include <climits>
#include <cstdint>
#include <cstdlib>

namespace ve {

namespace {

// Maps one symbol to its six-bit value, or to -1 for any byte outside the alphabet; the decoder
// skips such bytes without counting them.
int symbolValue(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

std::string base64Encode(const unsigned char* in, std::size_t length) {
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Four symbols per started group: 4 input bytes reserve (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((length + 2) / 3 * 4);
    for (std::size_t i = 0; i < length; i += 3) {
        // Bytes left in this group. For a 4-byte input the group at 0 is full, and at 3 n is 1,
        // which gives two symbols and "==".
        const std::size_t n = length - i < 3 ? length - i : 3;
        unsigned v = static_cast<unsigned>(in[i]) << 16;
        if (n > 1) v |= static_cast<unsigned>(in[i + 1]) << 8;
        if (n > 2) v |= in[i + 2];
        out += kAlphabet[v >> 18 & 63];
        out += kAlphabet[v >> 12 & 63];
        out += n > 1 ? kAlphabet[v >> 6 & 63] : '=';
        out += n > 2 ? kAlphabet[v & 63] : '=';
    }
    return out;
}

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
        // The shift comes after each of the first three symbols, so after the fourth the
        // accumulator holds 24 bits, which are three output bytes.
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
        // After two symbols the accumulator is v1 << 12 | v2 << 6, and shifting by 10 leaves the
        // one whole byte. After three symbols the bytes sit at bits 16 and 8.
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
