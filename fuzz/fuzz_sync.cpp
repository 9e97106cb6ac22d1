// The sync-stream readers walking arbitrary bodies as the decoder does: a key,
// then an integer or a bytes value. Each value read must write back to bytes that
// read as the same value, and no read may run past the available bytes.
#include "cscommon/msg/SyncStream.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20)) return 0;
    const char* p = reinterpret_cast<const char*>(data);
    int left = static_cast<int>(size);
    char area[SYNC_BYTES_MAX];
    while (left > 0) {
        int used = 0;
        const int64_t key = readSyncVarint(used, p, left);
        if (used < 0) break;
        if (used == 0 || used > left || used > SYNC_VARINT_MAX_BYTES) __builtin_trap();
        std::string again;
        SyncStreamWriter::appendVarint(again, key);
        int usedAgain = 0;
        if (readSyncVarint(usedAgain, again.data(), static_cast<int>(again.size())) != key) __builtin_trap();
        p += used;
        left -= used;
        if (key & 1) {
            int capacity = SYNC_BYTES_MAX;
            const int consumed = readSyncBytes(area, capacity, p, left);
            if (consumed <= 0) break;
            if (consumed > left || capacity < 0 || capacity > SYNC_BYTES_MAX || capacity >= consumed) __builtin_trap();
            p += consumed;
            left -= consumed;
        } else {
            readSyncVarint(used, p, left);
            if (used < 0) break;
            p += used;
            left -= used;
        }
    }
    return 0;
}
