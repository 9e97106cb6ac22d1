#pragma once
// Memory for large blocks filled once and then kept, such as the row stores of the static data
// tables. Blocks are carved one after another from regions aligned to two megabytes, which the
// system may back with pages of that size: a first write to a small page costs microseconds, and
// one large page replaces 512 of them. Carving many blocks from one region keeps a set of blocks
// of a few hundred kilobytes each from costing a large page apiece.
#include <cstddef>

namespace ve::platform {

// Blocks from this size up are worth it; smaller ones belong to malloc.
constexpr std::size_t kLargeBlockMinimum = std::size_t{64} << 10;

// A block of at least `bytes` (at least kLargeBlockMinimum), starting on a page. Its contents are
// unspecified. Throws std::bad_alloc when the system has no room, as operator new does.
void* allocateLargeBlock(std::size_t bytes);
// Gives back a block from allocateLargeBlock, with the size it was asked for. A region goes back
// to the system with its last block.
void freeLargeBlock(void* block, std::size_t bytes);

}  // namespace ve::platform
