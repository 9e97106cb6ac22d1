#pragma once
// Node storage of the tables' row maps. A table is filled once, row by row, and then only
// read, so its map's nodes are carved from a few growing blocks instead of one heap block
// each; a freed node's room is not reused, and the blocks go when the last map using them
// does. Copies of an allocator (the map's own, rebound to its node type) share one arena; a
// copied map gets an arena of its own.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

class TableNodeArena {
public:
    void* allocate(size_t bytes, size_t align) {
        uintptr_t at = (m_next + (align - 1)) & ~static_cast<uintptr_t>(align - 1);
        if (at + bytes > m_end || m_next == 0) {
            addBlock(bytes + align);
            at = (m_next + (align - 1)) & ~static_cast<uintptr_t>(align - 1);
        }
        m_next = at + bytes;
        return reinterpret_cast<void*>(at);
    }

private:
    struct Free {
        void operator()(void* block) const { std::free(block); }
    };

    void addBlock(size_t atLeast) {
        // Blocks double from 4 KiB to 256 KiB, so a small table costs little and a large one
        // takes a few dozen blocks.
        m_blockSize = m_blockSize == 0 ? 4096 : std::min<size_t>(m_blockSize * 2, 256 * 1024);
        const size_t size = std::max(m_blockSize, atLeast);
        void* block = std::malloc(size);
        if (block == nullptr) throw std::bad_alloc();
        m_blocks.emplace_back(block);
        m_next = reinterpret_cast<uintptr_t>(block);
        m_end = m_next + size;
    }

    std::vector<std::unique_ptr<void, Free>> m_blocks;
    uintptr_t m_next = 0;
    uintptr_t m_end = 0;
    size_t m_blockSize = 0;
};

template <class T>
class TableNodeAllocator {
public:
    using value_type = T;
    using propagate_on_container_move_assignment = std::true_type;
    using propagate_on_container_swap = std::true_type;
    using propagate_on_container_copy_assignment = std::false_type;

    TableNodeAllocator() : m_arena(std::make_shared<TableNodeArena>()) {}
    // Copy only: a moved-from map must keep an arena it can still fill.
    TableNodeAllocator(const TableNodeAllocator&) = default;
    TableNodeAllocator& operator=(const TableNodeAllocator&) = default;
    template <class U>
    TableNodeAllocator(const TableNodeAllocator<U>& other) : m_arena(other.m_arena) {}

    T* allocate(size_t n) {
        if (n > SIZE_MAX / sizeof(T)) throw std::bad_array_new_length();
        return static_cast<T*>(m_arena->allocate(n * sizeof(T), alignof(T)));
    }
    void deallocate(T*, size_t) {}

    TableNodeAllocator select_on_container_copy_construction() const { return TableNodeAllocator(); }

    template <class U>
    bool operator==(const TableNodeAllocator<U>& other) const { return m_arena == other.m_arena; }
    template <class U>
    bool operator!=(const TableNodeAllocator<U>& other) const { return m_arena != other.m_arena; }

private:
    template <class U>
    friend class TableNodeAllocator;
    std::shared_ptr<TableNodeArena> m_arena;
};
