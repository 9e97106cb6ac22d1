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
        return std::allocator<T>().allocate(n);
    }
    void deallocate(T* block, std::size_t n) {
        if (isLarge(n))
            ve::platform::freeLargeBlock(block, n * sizeof(T));
        else
            std::allocator<T>().deallocate(block, n);
    }

    template <class U>
    bool operator==(const RowStoreAllocator<U>&) const { return true; }
    template <class U>
    bool operator!=(const RowStoreAllocator<U>&) const { return false; }

private:
    // Decided by the count alone, so that a block goes back the way it came.
    static bool isLarge(std::size_t n) { return n >= (ve::platform::kLargeBlockMinimum + sizeof(T) - 1) / sizeof(T); }
};
