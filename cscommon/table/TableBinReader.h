#pragma once
// Readers of the varint `.bin` table layout. Every reader is given the end of the
// content and returns nullptr instead of reading past it, so a truncated or hostile
// file can only fail its table, never read outside the buffer.
#include <cstdint>
#include <string>
#include <string_view>

// Why a read failed, for the log line that names the byte where it happened.
enum class BinReadFault {
    None,
    Truncated,       // the content ends inside the item
    Overlong,        // a varint still unfinished after ten bytes
    BadLength,       // a negative string length, or one beyond the bytes left
};

// Decodes one ZigZag base-128 varint (at most ten bytes, bits beyond 32 dropped) into
// *value. Returns the position after it, or nullptr when the varint is longer than ten
// bytes or runs past `end`; *value is then left unchanged and *fault (when given) says which.
const uint8_t* decodeZigZagVarint(const uint8_t* pos, const uint8_t* end, int* value, BinReadFault* fault = nullptr);

inline const uint8_t* readBinInt(int* value, const uint8_t* pos, const uint8_t* end, BinReadFault* fault = nullptr) {
    // Table cells are mostly small numbers of one to four bytes, decoded here inline; longer
    // or broken varints take the full path.
    if (pos != nullptr && end - pos >= 4) {
        uint32_t v = pos[0];
        if (v < 0x80) {
            *value = static_cast<int>((v >> 1) ^ (0u - (v & 1u)));
            return pos + 1;
        }
        v = (v & 0x7F) | (static_cast<uint32_t>(pos[1]) << 7);
        if (pos[1] < 0x80) {
            *value = static_cast<int>((v >> 1) ^ (0u - (v & 1u)));
            return pos + 2;
        }
        v = (v & 0x3FFF) | (static_cast<uint32_t>(pos[2]) << 14);
        if (pos[2] < 0x80) {
            *value = static_cast<int>((v >> 1) ^ (0u - (v & 1u)));
            return pos + 3;
        }
        v = (v & 0x1FFFFF) | (static_cast<uint32_t>(pos[3]) << 21);
        if (pos[3] < 0x80) {
            *value = static_cast<int>((v >> 1) ^ (0u - (v & 1u)));
            return pos + 4;
        }
    }
    return decodeZigZagVarint(pos, end, value, fault);
}

// Reads a ZigZag-encoded byte count and that many raw bytes (NUL bytes kept), as a view into
// the content. Returns nullptr for a malformed count, a negative count or one beyond the bytes
// left.
inline const uint8_t* readBinBytes(std::string_view* value, const uint8_t* pos, const uint8_t* end,
                                   BinReadFault* fault = nullptr) {
    int length = 0;
    pos = readBinInt(&length, pos, end, fault);
    if (pos == nullptr) return nullptr;
    if (length < 0 || static_cast<size_t>(end - pos) < static_cast<size_t>(length)) {
        if (fault) *fault = BinReadFault::BadLength;
        return nullptr;
    }
    *value = std::string_view(reinterpret_cast<const char*>(pos), static_cast<size_t>(length));
    return pos + length;
}

// The same, copied into a string.
inline const uint8_t* readBinString(std::string* value, const uint8_t* pos, const uint8_t* end,
                                    BinReadFault* fault = nullptr) {
    std::string_view bytes;
    pos = readBinBytes(&bytes, pos, end, fault);
    if (pos != nullptr) value->assign(bytes.data(), bytes.size());
    return pos;
}

// "truncated", "overlong varint", "bad string length".
const char* binReadFaultText(BinReadFault fault);
