#include "platform/base/LargeBlock.h"

#include "platform/base/AddressSanitizer.h"
#include "platform/base/NeverDestroyed.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <new>
#include <vector>

#if VE_ADDRESS_SANITIZER
#include <sanitizer/lsan_interface.h>
#endif

namespace ve::platform {

namespace {

constexpr std::uintptr_t kLargePage = std::uintptr_t{2} << 20;
constexpr std::uintptr_t kPage = 4096;

std::uintptr_t roundUp(std::uintptr_t value, std::uintptr_t to)
{
    return (value + to - 1) & ~(to - 1);
}

struct Region {
    std::uintptr_t start;
    std::size_t size;
    std::size_t used;  // blocks are carved at the end of the used part
    std::size_t live;  // blocks not given back yet
};

class Regions {
public:
    void* allocate(std::size_t bytes)
    {
        // A size that rounding up to whole large pages would carry past the top is no block.
        if (bytes > SIZE_MAX - 2 * kLargePage) throw std::bad_alloc();
        const std::size_t size = roundUp(bytes, kPage);
        const std::lock_guard<std::mutex> lock(m_mutex);
        // The first region with room: a block too large for the newest region's rest leaves
        // that rest to later, smaller blocks instead of to no one (a large page is cleared whole).
        auto it = std::find_if(m_regions.begin(), m_regions.end(),
                               [size](const Region& region) { return region.size - region.used >= size; });
        if (it == m_regions.end())
            it = m_regions.insert(m_regions.end(), mapRegion(std::max<std::size_t>(kLargePage, roundUp(size, kLargePage))));
        Region& region = *it;
        const std::uintptr_t block = region.start + region.used;
        region.used += size;
        ++region.live;
        return reinterpret_cast<void*>(block);
    }

    void free(void* pointer, std::size_t bytes)
    {
        const auto block = reinterpret_cast<std::uintptr_t>(pointer);
        const std::size_t size = roundUp(bytes, kPage);
        const std::lock_guard<std::mutex> lock(m_mutex);
        const auto it = std::find_if(m_regions.begin(), m_regions.end(), [block](const Region& region) {
            return block >= region.start && block < region.start + region.size;
        });
        if (it == m_regions.end()) return;
        // The newest block's room is carved again by the next one: a table loaded again takes
        // the place it had.
        if (block + size == it->start + it->used) it->used -= size;
        if (--it->live > 0) return;
        unmapRegion(*it);
        m_regions.erase(it);
    }

private:
    static Region mapRegion(std::size_t size)
    {
        // Mapped with room to move the start to a large-page boundary, then trimmed to it.
        void* mapped = mmap(nullptr, size + kLargePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED) throw std::bad_alloc();
        const auto at = reinterpret_cast<std::uintptr_t>(mapped);
        const std::uintptr_t start = roundUp(at, kLargePage);
        if (start > at) munmap(mapped, start - at);
        munmap(reinterpret_cast<void*>(start + size), at + kLargePage - start);
        // Only a hint: without large pages the region is backed by small ones, as any memory.
        madvise(reinterpret_cast<void*>(start), size, MADV_HUGEPAGE);
#if VE_ADDRESS_SANITIZER
        // The leak checker looks for pointers in malloc's blocks, not in mappings; a region holds
        // the only pointers to heap memory (a table row's texts).
        __lsan_register_root_region(reinterpret_cast<void*>(start), size);
#endif
        return {start, size, 0, 0};
    }

    static void unmapRegion(const Region& region)
    {
#if VE_ADDRESS_SANITIZER
        __lsan_unregister_root_region(reinterpret_cast<void*>(region.start), region.size);
#endif
        munmap(reinterpret_cast<void*>(region.start), region.size);
    }

    std::mutex m_mutex;
    std::vector<Region> m_regions;
};

// Never destroyed: blocks may still be given back while the process ends.
Regions& regions()
{
    static const NeverDestroyed<Regions> instance([](void* at) { return new (at) Regions(); });
    return *instance.get();
}

}  // namespace

void* allocateLargeBlock(std::size_t bytes)
{
    return regions().allocate(bytes);
}

void freeLargeBlock(void* block, std::size_t bytes)
{
    if (block) regions().free(block, bytes);
}

}  // namespace ve::platform
