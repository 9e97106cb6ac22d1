// Large blocks carved from shared regions: each block is its own, page-aligned and writable
// whole; the newest block's room is carved again once given back; a region goes back to the
// system with its last block.
#include "platform/base/LargeBlock.h"

#include <sys/mman.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include <gtest/gtest.h>

namespace {

using ve::platform::allocateLargeBlock;
using ve::platform::freeLargeBlock;
using ve::platform::kLargeBlockMinimum;

bool isMapped(void* block)
{
    unsigned char present = 0;
    return mincore(block, 4096, &present) == 0 || errno != ENOMEM;
}

}  // namespace

TEST(LargeBlock, BlocksAreApartAlignedReusedAndGivenBack)
{
    struct Block {
        std::size_t bytes;
        unsigned char* data;
    };
    // Sizes that fill a region unevenly, one larger than a region, and one after it.
    std::vector<Block> blocks;
    for (std::size_t bytes : {kLargeBlockMinimum, kLargeBlockMinimum * 5 + 1, std::size_t{1} << 20,
                              std::size_t{3} << 20, kLargeBlockMinimum + 4095})
        blocks.push_back({bytes, static_cast<unsigned char*>(allocateLargeBlock(bytes))});
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        ASSERT_NE(blocks[i].data, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(blocks[i].data) % 4096, 0u) << i;
        std::memset(blocks[i].data, static_cast<int>(i + 1), blocks[i].bytes);
    }
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const Block& block = blocks[i];
        EXPECT_EQ(block.data[0], i + 1) << i;
        EXPECT_EQ(block.data[block.bytes - 1], i + 1) << "another block overlaps the end of block " << i;
    }

    // The newest block given back: the next block of that size takes its place.
    unsigned char* const newest = blocks.back().data;
    freeLargeBlock(newest, blocks.back().bytes);
    blocks.back().data = static_cast<unsigned char*>(allocateLargeBlock(blocks.back().bytes));
    EXPECT_EQ(blocks.back().data, newest);

    // Every block given back, oldest first: their regions are unmapped.
    for (const Block& block : blocks) freeLargeBlock(block.data, block.bytes);
    for (std::size_t i = 0; i < blocks.size(); ++i) EXPECT_FALSE(isMapped(blocks[i].data)) << i;
    freeLargeBlock(nullptr, kLargeBlockMinimum);  // a null block is ignored, as free() does
}

TEST(LargeBlock, SizesTheSystemCannotGiveThrowBadAlloc)
{
    // One that rounding would carry past the top, one no mapping can hold.
    for (std::size_t bytes : {SIZE_MAX, SIZE_MAX - 4096, std::size_t{1} << 60})
        EXPECT_THROW(allocateLargeBlock(bytes), std::bad_alloc) << bytes;
}

TEST(LargeBlock, ABlockTooLargeForTheNewestRegionLeavesItsRestToSmallerOnes)
{
    constexpr std::size_t kMiB = std::size_t{1} << 20;
    const std::size_t sizes[] = {kMiB + kMiB / 2, kMiB, kMiB / 4};
    std::vector<unsigned char*> blocks;
    for (std::size_t bytes : sizes) blocks.push_back(static_cast<unsigned char*>(allocateLargeBlock(bytes)));
    // The second block cannot follow the first in its two-megabyte region; the third can, and
    // goes there rather than after the second, in a region of its own.
    const auto first = reinterpret_cast<std::uintptr_t>(blocks[0]);
    const auto third = reinterpret_cast<std::uintptr_t>(blocks[2]);
    EXPECT_GE(third, first + sizes[0]);
    EXPECT_LT(third, first + 2 * kMiB);
    std::memset(blocks[2], 3, sizes[2]);
    std::memset(blocks[0], 1, sizes[0]);
    EXPECT_EQ(blocks[2][0], 3);
    for (std::size_t i = 0; i < blocks.size(); ++i) freeLargeBlock(blocks[i], sizes[i]);
}
