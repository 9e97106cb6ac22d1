/*
 * Checks FlatMap against std::map as a reference. Five thousand insertions, some possibly on keys
 * already present, use a hash that leaves the low bits zero. Every key in the range is then looked
 * up, present or not. Swap, clear and reserve follow on the filled table, each checked by size and
 * lookups.
 */
#include "platform/base/FlatMap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>

namespace ve::platform {
namespace {

// Keys whose hashes differ only in high bits (pointers, indices shifted up): the table must
// still tell them apart and find each through growth, clearing and swapping, as a map would.
struct ShiftedHash {
    // Shifts the key up 24 bits, so on a 64-bit size_t each hash of keys 0 to 99999 has its low 24
    // bits zero; a table that placed keys by the low bits alone would put them all in one slot.
    size_t operator()(std::uint32_t k) const { return static_cast<size_t>(k) << 24; }
};

TEST(FlatMap, KeepsWhatAMapKeepsThroughGrowthClearAndSwap)
{
    FlatMap<std::uint32_t, int, ShiftedHash> table;
    std::map<std::uint32_t, int> reference;
    EXPECT_EQ(table.find(7), nullptr);
    for (std::uint32_t k = 0; k < 5000; ++k) {
        // Scatters keys over 0 to 99999 with uint32 wrap-around; for k = 1 the key is 2654435761 %
        // 100000 = 35761.
        const std::uint32_t key = k * 2654435761u % 100000;
        const auto [value, added] = table.tryEmplace(key, static_cast<int>(k));
        const bool referenceAdded = reference.emplace(key, static_cast<int>(k)).second;
        ASSERT_EQ(added, referenceAdded) << key;
        // On a repeated key tryEmplace must return false and the value already stored, as
        // map::emplace does.
        ASSERT_EQ(*value, reference[key]) << "the first value stays";
    }
    ASSERT_EQ(table.size(), reference.size());
    // Every key in the range is looked up, so a key found that was never added fails as surely as
    // one lost.
    for (std::uint32_t key = 0; key < 100000; ++key) {
        const int* found = table.find(key);
        const auto inReference = reference.find(key);
        ASSERT_EQ(found != nullptr, inReference != reference.end()) << key;
        if (found) ASSERT_EQ(*found, inReference->second);
    }

    FlatMap<std::uint32_t, int, ShiftedHash> other;
    other.tryEmplace(1, 10);
    // After the swap each table holds the other's contents: table has only key 1, other has all
    // the reference entries.
    other.swap(table);
    EXPECT_EQ(table.size(), 1u);
    EXPECT_EQ(*table.find(1), 10);
    EXPECT_EQ(other.size(), reference.size());
    EXPECT_EQ(*other.find(reference.begin()->first), reference.begin()->second);

    other.clear();
    EXPECT_TRUE(other.empty());
    EXPECT_EQ(other.find(reference.begin()->first), nullptr);
    // Reserving after a clear must still leave a table that accepts and finds new keys.
    other.reserve(10);
    EXPECT_TRUE(other.tryEmplace(3, 30).second);
    EXPECT_EQ(*other.find(3), 30);
}

} // namespace
} // namespace ve::platform
