#pragma once
// Readers of the varint `.bin` table layout. Every reader is given the end of the
// content and returns nullptr instead of reading past it, so a truncated or hostile
// file can only fail its table, never read outside the buffer.
#include <cstdint>
#include <string>

// Decodes one ZigZag base-128 varint (at most ten bytes, bits beyond 32 dropped) into
// *value. Returns the position after it, or nullptr when the varint is longer than ten
// bytes or runs past `end`; *value is then left unchanged.
const uint8_t* decodeZigZagVarint(const uint8_t* pos, const uint8_t* end, int* value);

inline const uint8_t* readBinInt(int* value, const uint8_t* pos, const uint8_t* end) {
    return decodeZigZagVarint(pos, end, value);
}

// Reads a ZigZag-encoded byte count and that many raw bytes (NUL bytes kept). Returns
// nullptr for a malformed count, a negative count or one beyond the bytes left.
const uint8_t* readBinString(std::string* value, const uint8_t* pos, const uint8_t* end);
