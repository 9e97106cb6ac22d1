#pragma once
// The allocator of a table's row store: a large store is carved from the regions of
// platform/base/LargeBlock, on large pages where the system has them (a big table's rows are
// written once, at start-up, where a fault per small page is most of the cost); a small one comes
// from the heap as usual.
#include <cstddef>
#include <memory>

#include "platform/base/LargeBlock.h"

template <class T>
class RowStoreAllocator {
public:
    using value_type = T;

    RowStoreAllocator() = default;
    template <class U>
    RowStoreAllocator(const RowStoreAllocator<U>&) {}

    T* allocate(std::size_t n) {
        if (isLarge(n)) return static_cast<T*>(ve::platform::allocateLargeBlock(n * sizeof(T)));
        // A store of a few pages goes where large ones already cleared room (a loaded set of
        // large tables), else to the heap: alone it is not worth a region.
        if (n * sizeof(T) >= kCarvedMinimum)
            if (void* block = ve::platform::allocateInLargeBlockRoom(n * sizeof(T))) return static_cast<T*>(block);
        return std::allocator<T>().allocate(n);
    }
    void deallocate(T* block, std::size_t n) {
        if (n * sizeof(T) >= kCarvedMinimum && ve::platform::freeLargeBlock(block, n * sizeof(T))) return;
        std::allocator<T>().deallocate(block, n);
    }

    template <class U>
    bool operator==(const RowStoreAllocator<U>&) const { return true; }
    template <class U>
    bool operator!=(const RowStoreAllocator<U>&) const { return false; }

private:
    static constexpr std::size_t kCarvedMinimum = std::size_t{16} << 10;
    // Decided by the count alone; a smaller block goes back where it came from.
    static bool isLarge(std::size_t n) { return n >= (ve::platform::kLargeBlockMinimum + sizeof(T) - 1) / sizeof(T); }
};
