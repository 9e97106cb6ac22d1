/*
 * Decodes the sync stream's signed varints and varint-length-prefixed byte strings from a raw
 * buffer, each call reporting how many bytes it consumed so the caller can step on; readSyncBytes
 * reads its length through readSyncVarint.
 */
#pragma once
// Temporary sync-stream readers until the shared ones land.
#include <cstdint>
#include <cstring>

// The first byte gives 6 magnitude bits, 0x40 is the sign and 0x80 means more bytes follow; each
// later byte adds 7 bits, so 0x85 0x01 gives 5 | 1<<6 = 69 with consumed 2, and 0x41 gives -1.
inline int64_t readSyncVarint(int& consumed, const char* data, int available)
{
    consumed = -1;
    uint64_t magnitude = 0;
    for (int i = 0;; ++i) {
        // A value cut short by the buffer, or longer than 10 bytes, yields 0 with consumed left at
        // -1.
        if (i >= available || i == 10)
            return 0;
        const unsigned char b = static_cast<unsigned char>(data[i]);
        if (i == 0) {
            magnitude = b & 0x3F;
        } else {
            const int shift = 6 + 7 * (i - 1);
            if (shift < 64)
                magnitude |= static_cast<uint64_t>(b & 0x7F) << shift;
        }
        if ((b & 0x80) == 0) {
            consumed = i + 1;
            break;
        }
    }
    if (static_cast<unsigned char>(data[0]) & 0x40)
        magnitude = ~magnitude + 1;
    return static_cast<int64_t>(magnitude);
}

inline int readSyncBytes(char* dst, int& capacity, const char* data, int available)
{
    int used = 0;
    const int64_t length = readSyncVarint(used, data, available);
    // A failed varint leaves used at -1; on any failure 0 is returned and capacity is left as it
    // was.
    if (used <= 0 || length < 0 || length > capacity || length > available - used)
        return 0;
    std::memcpy(dst, data + used, static_cast<size_t>(length));
    capacity = static_cast<int>(length);
    return used + static_cast<int>(length);
}
