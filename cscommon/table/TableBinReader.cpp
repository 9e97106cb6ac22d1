/*
 * Decodes ZigZag varints byte by byte against an end bound, as the fallback for the inline fast
 * path in readBinInt, and turns a read fault into text for the log.
 */
#include "cscommon/table/TableBinReader.h"

const uint8_t* decodeZigZagVarint(const uint8_t* pos, const uint8_t* end, int* value, BinReadFault* fault) {
    if (pos == nullptr) return nullptr;
    uint32_t v = 0;
    for (int i = 0; i < 10; ++i) {
        if (pos >= end) {
            if (fault) *fault = BinReadFault::Truncated;
            return nullptr;
        }
        const uint8_t byte = *pos++;
        // Bytes 0 to 3 add seven bits each and byte 4 adds only its low four, which fills 32 bits;
        // bytes 5 to 9 count only for their continuation bit.
        if (i < 4) {
            v |= static_cast<uint32_t>(byte & 0x7F) << (7 * i);
        } else if (i == 4) {
            v |= static_cast<uint32_t>(byte & 0x0F) << 28;
        }
        if ((byte & 0x80) == 0) {
            *value = static_cast<int>((v >> 1) ^ (0u - (v & 1u)));
            return pos;
        }
    }
    if (fault) *fault = BinReadFault::Overlong;
    return nullptr;
}

const char* binReadFaultText(BinReadFault fault) {
    switch (fault) {
        case BinReadFault::Truncated: return "truncated";
        case BinReadFault::Overlong: return "overlong varint (more than ten bytes)";
        case BinReadFault::BadLength: return "string length negative or beyond the content";
        case BinReadFault::None: break;
    }
    return "malformed";
}
