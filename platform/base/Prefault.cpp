/*
 * Asks the kernel to make every page the block touches present and writable, with the range
 * widened to whole pages, when MADV_POPULATE_WRITE exists at build time; otherwise it does
 * nothing.
 */
#include "platform/base/Prefault.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace ve::platform {

void prefaultForWriting(void* data, std::size_t bytes)
{
#ifdef MADV_POPULATE_WRITE
    static const std::uintptr_t page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    if (!data || bytes < 2 * page) return;
    // With 4096-byte pages, data at 5000 and 9000 bytes gives start 4096 and end 16384: three
    // pages.
    const auto start = reinterpret_cast<std::uintptr_t>(data) & ~(page - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + bytes + page - 1) & ~(page - 1);
    // Populating writes nothing: the block's bytes stay as they are.
    madvise(reinterpret_cast<void*>(start), end - start, MADV_POPULATE_WRITE);
#else
    (void)data;
    (void)bytes;
#endif
}

}  // namespace ve::platform
