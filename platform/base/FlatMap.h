#pragma once
// A hash map of small, trivially copyable keys and values kept in one array (open addressing,
// linear probing). Widths and advances are looked up once per character of every text measured,
// and a message of characters never met inserts thousands: a node map allocates for each, this
// one only when it grows, and clearing it keeps its room. Entries are not erased one by one.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

namespace ve::platform {

template <class Key, class Value, class Hash = std::hash<Key>>
class FlatMap {
    static_assert(std::is_trivially_copyable_v<Key> && std::is_trivially_copyable_v<Value>);

public:
    const Value* find(const Key& key) const
    {
        if (m_size == 0) return nullptr;
        for (size_t i = slotOf(key);; i = (i + 1) & (m_slots.size() - 1)) {
            const Slot& slot = m_slots[i];
            if (!slot.used) return nullptr;
            if (slot.key == key) return &slot.value;
        }
    }

    // The value kept for the key, `value` put there first when the key was not; and whether it
    // was put. The pointer holds until the next insert.
    std::pair<Value*, bool> tryEmplace(const Key& key, const Value& value)
    {
        // At most half full: probes stay short.
        if ((m_size + 1) * 2 > m_slots.size()) grow();
        for (size_t i = slotOf(key);; i = (i + 1) & (m_slots.size() - 1)) {
            Slot& slot = m_slots[i];
            if (!slot.used) {
                slot = {key, value, true};
                ++m_size;
                return {&slot.value, true};
            }
            if (slot.key == key) return {&slot.value, false};
        }
    }

    // Room for `count` entries without growing.
    void reserve(size_t count)
    {
        while (count * 2 > m_slots.size()) grow();
    }

    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }

    // Forgets every entry and keeps the room.
    void clear()
    {
        if (m_size == 0) return;
        for (Slot& slot : m_slots) slot.used = false;
        m_size = 0;
    }

    void swap(FlatMap& other) noexcept
    {
        m_slots.swap(other.m_slots);
        std::swap(m_size, other.m_size);
        std::swap(m_shift, other.m_shift);
    }

private:
    struct Slot {
        Key key;
        Value value;
        bool used;
    };

    // The key's hash spread over the table by its top bits (Fibonacci hashing), so a hash whose
    // low bits vary little (pointers, shifted indices) still spreads.
    size_t slotOf(const Key& key) const
    {
        const std::uint64_t h = static_cast<std::uint64_t>(Hash()(key)) * 0x9E3779B97F4A7C15ull;
        return static_cast<size_t>(h >> m_shift);
    }

    void grow()
    {
        std::vector<Slot> old;
        old.swap(m_slots);
        const size_t capacity = old.empty() ? 64 : old.size() * 2;
        m_slots.assign(capacity, Slot{Key{}, Value{}, false});
        m_shift = 64;
        for (size_t c = capacity; c > 1; c >>= 1) --m_shift;
        m_size = 0;
        for (const Slot& slot : old) {
            if (slot.used) tryEmplace(slot.key, slot.value);
        }
    }

    std::vector<Slot> m_slots;
    size_t m_size = 0;
    unsigned m_shift = 64;
};

} // namespace ve::platform
