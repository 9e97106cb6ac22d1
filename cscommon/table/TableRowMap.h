#pragma once
// Row storage of a static data table: the rows sorted by key in one vector. A table is
// filled once, in file order (mostly key order), and then only read, so the rows sit together
// in one allocation and a lookup is a binary search. Rows read out of order are sorted once
// when the load ends; of rows sharing a key the one read last stays.
//
// A number key sits beside its row (pair of key and row). A text key is the row's own key
// field, named by setKeyField(): the text is then kept once, not once in the row and again
// beside it, and a row moved in the sort carries one text fewer.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "cscommon/table/RowStoreAllocator.h"
#include "platform/base/Prefault.h"

template <class Key, class Element>
class TableRowMap {
public:
    using key_type = Key;
    using mapped_type = Element;
    static constexpr bool kKeyInRow = !std::is_integral_v<Key>;
    using value_type = std::conditional_t<kKeyInRow, Element, std::pair<Key, Element>>;
    using Rows = std::vector<value_type, RowStoreAllocator<value_type>>;
    // The sort's working arrays come from the same regions as large row stores: a large one is
    // then carved next to the store just written, mostly from the large page already there, where
    // the heap would have the system clear hundreds of fresh pages for memory used once. They are
    // given back newest first, so the next load carves the same room again.
    template <class T>
    using Scratch = std::vector<T, RowStoreAllocator<T>>;
    using const_iterator = typename Rows::const_iterator;
    using iterator = const_iterator;  // rows are read-only once loaded

    // The row's field that holds a text key (set once, by the table, before any row).
    void setKeyField(Key Element::*field) { m_keyField = field; }

    const Key& keyOf(const value_type& row) const {
        if constexpr (kKeyInRow)
            return row.*m_keyField;
        else
            return row.first;
    }
    static const Element& elementOf(const value_type& row) {
        if constexpr (kKeyInRow)
            return row;
        else
            return row.second;
    }

    const_iterator begin() const { return m_rows.begin(); }
    const_iterator end() const { return m_rows.end(); }
    size_t size() const { return m_rows.size(); }
    bool empty() const { return m_rows.empty(); }
    void clear() {
        m_rows.clear();
        m_unsorted = false;
    }

    const_iterator find(const Key& key) const {
        const auto it = lowerBound(key);
        return it != m_rows.end() && !(key < keyOf(*it)) ? it : m_rows.end();
    }
    size_t count(const Key& key) const { return find(key) != end() ? 1 : 0; }

    // Ordered insert; a key already present keeps its row, as with std::map::emplace.
    template <class... Args>
    std::pair<const_iterator, bool> emplace(const Key& key, Args&&... args) {
        settle([](const Key&) {});
        auto it = m_rows.begin() + (lowerBound(key) - m_rows.cbegin());
        if (it != m_rows.end() && !(key < keyOf(*it))) return {it, false};
        if constexpr (kKeyInRow) {
            Element row(std::forward<Args>(args)...);
            row.*m_keyField = key;
            it = m_rows.emplace(it, std::move(row));
        } else {
            it = m_rows.emplace(it, std::piecewise_construct, std::forward_as_tuple(key),
                                std::forward_as_tuple(std::forward<Args>(args)...));
        }
        return {it, true};
    }

    // Loading. Room for the rows a file announces, the pages of a new store asked for at once (a
    // large table would otherwise stop at a page fault every few rows as they are written). A
    // store kept from the emptied table was written before: its pages are there already.
    void reserve(size_t rows) {
        const size_t capacity = m_rows.capacity();
        m_rows.reserve(rows);
        if (m_rows.capacity() != capacity)
            ve::platform::prefaultForWriting(m_rows.data(), m_rows.capacity() * sizeof(value_type));
    }

    // A fresh row for `key` after the others, its key field (text keys) already set: a text
    // key is moved there, and `key` is left empty (it was read into a string the reader fills
    // again for the next row, which then holds a text's bytes once instead of twice). A key
    // equal to the last row's gives that row back emptied but for its key, with `duplicate`
    // set and `key` left as it was; the reference lasts until the next append.
    Element& appendRow(Key& key, bool& duplicate) {
        duplicate = false;
        const int order = m_rows.empty() ? 1 : compareKeys(key, keyOf(m_rows.back()));
        if (order <= 0) {
            if (order == 0) {
                duplicate = true;
                if constexpr (kKeyInRow) {
                    Element fresh;
                    fresh.*m_keyField = std::move(m_rows.back().*m_keyField);
                    m_rows.back() = std::move(fresh);
                    return m_rows.back();
                } else {
                    m_rows.back().second = Element();
                    return m_rows.back().second;
                }
            }
            m_unsorted = true;
        }
        if constexpr (kKeyInRow) {
            m_rows.emplace_back();
            m_rows.back().*m_keyField = std::move(key);
            key.clear();
            return m_rows.back();
        } else {
            m_rows.emplace_back(std::piecewise_construct, std::forward_as_tuple(key), std::forward_as_tuple());
            return m_rows.back().second;
        }
    }

    // Ends a load: rows appended out of order are sorted by key (stable), and of rows that
    // share a key only the last read stays; `dropped(key)` is called for each row given up.
    template <class Dropped>
    void settle(Dropped&& dropped) {
        if (!m_unsorted) return;
        m_unsorted = false;
        // Rows are wide, so their order is found on small entries and each row then moves once,
        // in place: a second row store would double the memory a load touches.
        Scratch<OrderEntry> order(m_rows.size());
        for (size_t i = 0; i < order.size(); ++i) order[i].row = static_cast<uint32_t>(i);
        Scratch<uint8_t> sameAsNext(order.size());
        sortOrder(order, sameAsNext);
        // Where each row goes: the kept rows in key order, then the dropped ones (cut off below).
        Scratch<uint32_t> source;
        source.reserve(order.size());
        std::vector<uint32_t> droppedRows;
        for (size_t i = 0; i < order.size(); ++i) {
            if (sameAsNext[i]) {
                dropped(keyOf(m_rows[order[i].row]));
                droppedRows.push_back(order[i].row);
            } else {
                source.push_back(order[i].row);
            }
        }
        const size_t kept = source.size();
        source.insert(source.end(), droppedRows.begin(), droppedRows.end());
        permute(source);
        m_rows.erase(m_rows.begin() + static_cast<std::ptrdiff_t>(kept), m_rows.end());
    }

private:
    // Below, equal or above zero as `a` sorts before, with or after `b` (one pass over a text).
    static int compareKeys(const Key& a, const Key& b) {
        if constexpr (kKeyInRow) {
            // Keys out of file order mostly differ in their first eight bytes, compared here as
            // numbers rather than by a call per row.
            if (a.size() >= 8 && b.size() >= 8) {
                const uint64_t first = textChunk(a.data(), 8), second = textChunk(b.data(), 8);
                if (first != second) return first < second ? -1 : 1;
            }
            return a.compare(b);
        } else
            return a < b ? -1 : b < a ? 1 : 0;
    }

    const_iterator lowerBound(const Key& key) const {
        return std::lower_bound(m_rows.begin(), m_rows.end(), key,
                                [this](const value_type& row, const Key& k) { return keyOf(row) < k; });
    }

    // A row's place in the sort: a number whose order is that of the key (or of eight of its
    // bytes), what tells keys apart that end inside those bytes, and the row's place in the
    // file, which keeps rows with equal keys in file order.
    struct OrderEntry {
        uint64_t chunk = 0;
        uint32_t rank = 0;
        uint32_t row = 0;
        bool operator<(const OrderEntry& other) const {
            if (chunk != other.chunk) return chunk < other.chunk;
            if (rank != other.rank) return rank < other.rank;
            return row < other.row;
        }
    };

    // Sorts the entries and marks each whose key the next entry shares, found on the entries
    // rather than by comparing the keys of rows spread over the store again.
    void sortOrder(Scratch<OrderEntry>& order, Scratch<uint8_t>& sameAsNext) const {
        if constexpr (std::is_integral_v<Key>) {
            for (OrderEntry& entry : order)
                entry.chunk = static_cast<uint64_t>(static_cast<int64_t>(keyOf(m_rows[entry.row]))) ^ (uint64_t{1} << 63);
            std::sort(order.begin(), order.end());
            for (size_t i = 0; i + 1 < order.size(); ++i) sameAsNext[i] = order[i].chunk == order[i + 1].chunk;
        } else {
            // Text keys sort eight bytes at a time, as numbers: a group whose keys agree on their
            // first bytes and go on past them is sorted again on the next eight. Comparing whole
            // keys instead would read each long shared beginning again at every comparison.
            // Each key is read once, in file order, for its first eight bytes (straight into its
            // entry) and the sixteen after them (into a small array, with its size): the passes
            // over the first twenty-four bytes, which most keys take part in, read that array
            // instead of keys spread over the store and the heap.
            struct KeyHead {
                uint64_t chunks[2];
                size_t size;
            };
            Scratch<KeyHead> heads(m_rows.size());
            for (size_t i = 0; i < heads.size(); ++i) {
                const Key& key = keyOf(m_rows[i]);
                const size_t size = key.size();
                order[i].chunk = textChunk(key.data(), std::min<size_t>(size, 8));
                order[i].rank = static_cast<uint32_t>(std::min<size_t>(size, 9));
                heads[i] = {{size > 8 ? textChunk(key.data() + 8, std::min<size_t>(size - 8, 8)) : 0,
                             size > 16 ? textChunk(key.data() + 16, std::min<size_t>(size - 16, 8)) : 0},
                            size};
            }
            Scratch<OrderEntry> spare;
            struct Group {
                size_t first, last, offset;
            };
            std::vector<Group> groups{{0, order.size(), 0}};
            while (!groups.empty()) {
                const Group group = groups.back();
                groups.pop_back();
                for (size_t i = group.first; i < group.last && group.offset > 0; ++i) {
                    const KeyHead& head = heads[order[i].row];
                    const size_t left = head.size - group.offset;
                    order[i].chunk = group.offset <= sizeof head.chunks
                                         ? head.chunks[group.offset / 8 - 1]
                                         : textChunk(keyOf(m_rows[order[i].row]).data() + group.offset, std::min<size_t>(left, 8));
                    // A key ending inside these bytes comes before a longer one with the same bytes.
                    order[i].rank = static_cast<uint32_t>(std::min<size_t>(left, 9));
                }
                // Entries come in file order, so a group whose next bytes already ascend (those
                // shared by every key of the group among them) needs no sort.
                if (!std::is_sorted(order.begin() + group.first, order.begin() + group.last))
                    sortGroup(order.data() + group.first, group.last - group.first, spare);
                for (size_t i = group.first; i < group.last;) {
                    size_t end = i + 1;
                    while (end < group.last && order[end].chunk == order[i].chunk && order[end].rank == order[i].rank) ++end;
                    if (order[i].rank == 9 && end - i > 1) {
                        groups.push_back({i, end, group.offset + 8});
                    } else {
                        // Keys that end inside these bytes and agree on them are equal.
                        for (size_t j = i; j + 1 < end; ++j) sameAsNext[j] = 1;
                    }
                    i = end;
                }
            }
        }
    }

    // Four or eight bytes as a big-endian number.
    template <class Word>
    static Word bigEndian(const char* bytes) {
        static_assert(sizeof(Word) == 4 || sizeof(Word) == 8, "a word of four or eight bytes");
        Word word;
        std::memcpy(&word, bytes, sizeof word);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
        if constexpr (sizeof(Word) == 4)
            word = __builtin_bswap32(word);
        else
            word = __builtin_bswap64(word);
#endif
        return word;
    }

    // Up to eight bytes as a big-endian number, zeros after them. A short piece is read in at
    // most three loads that may overlap, not a byte at a time: a loop whose length follows the
    // key's would mispredict its end at nearly every key.
    static uint64_t textChunk(const char* bytes, size_t n) {
        if (n >= 8) return bigEndian<uint64_t>(bytes);
        if (n >= 4)
            return uint64_t{bigEndian<uint32_t>(bytes)} << 32 | uint64_t{bigEndian<uint32_t>(bytes + n - 4)} << (64 - 8 * n);
        if (n == 0) return 0;
        const auto byte = [bytes](size_t i) { return uint64_t{static_cast<unsigned char>(bytes[i])}; };
        return byte(0) << 56 | byte(n / 2) << (56 - 8 * (n / 2)) | byte(n - 1) << (64 - 8 * n);
    }

    // Keys of a large group often share their next eight bytes with many others (texts built
    // from the same few words, or one text with numbers after it). With few distinct values the
    // group is sorted in two passes: each value is counted in a small table, the values are
    // put in order, and each entry is placed after those of smaller values and of its own value
    // before it, so equal keys stay in file order. False, with the entries untouched, when the
    // values are too many for the table: the digits then sort them.
    static bool sortByFewValues(OrderEntry* entries, size_t n, Scratch<OrderEntry>& spare) {
        constexpr unsigned kBits = 11;
        constexpr size_t kSlots = size_t{1} << kBits;
        constexpr size_t kMostValues = kSlots / 2;
        constexpr uint32_t kFree = UINT32_MAX;  // no rank is that large
        struct Slot {
            uint64_t chunk;
            uint32_t rank;
            uint32_t count;  // then the place of the value's next entry
        };
        Scratch<Slot> slots(kSlots, Slot{0, kFree, 0});
        const auto slotOf = [&slots](const OrderEntry& entry) -> Slot& {
            size_t i = static_cast<size_t>(((entry.chunk ^ (uint64_t{entry.rank} << 59)) * 0x9E3779B97F4A7C15ULL) >> (64 - kBits));
            while (slots[i].rank != kFree && (slots[i].chunk != entry.chunk || slots[i].rank != entry.rank))
                i = (i + 1) & (kSlots - 1);
            return slots[i];
        };
        size_t values = 0;
        for (size_t i = 0; i < n; ++i) {
            Slot& slot = slotOf(entries[i]);
            if (slot.rank == kFree) {
                if (++values > kMostValues) return false;
                slot = {entries[i].chunk, entries[i].rank, 0};
            }
            ++slot.count;
        }
        std::vector<Slot*> ordered;
        ordered.reserve(values);
        for (Slot& slot : slots)
            if (slot.rank != kFree) ordered.push_back(&slot);
        std::sort(ordered.begin(), ordered.end(), [](const Slot* a, const Slot* b) {
            return a->chunk != b->chunk ? a->chunk < b->chunk : a->rank < b->rank;
        });
        uint32_t place = 0;
        for (Slot* slot : ordered) place += std::exchange(slot->count, place);
        spare.resize(std::max(spare.size(), n));
        for (size_t i = 0; i < n; ++i) spare[slotOf(entries[i]).count++] = entries[i];
        std::copy(spare.data(), spare.data() + n, entries);
        return true;
    }

    // Sorts a group whose entries are in file order. A large one goes by digits, least
    // significant first (the rank, then the chunk's bytes from its last): each pass is stable,
    // so equal keys stay in file order, and a pass whose digit every entry shares is skipped.
    // A comparison sort mispredicts a branch at about every other step there, which on
    // thousands of keys costs more than a few passes over them.
    static void sortGroup(OrderEntry* entries, size_t n, Scratch<OrderEntry>& spare) {
        if (n < 256) {
            std::sort(entries, entries + n);
            return;
        }
        if (sortByFewValues(entries, n, spare)) return;
        constexpr size_t kDigits = 9;
        const auto digit = [](const OrderEntry& entry, size_t d) -> size_t {
            return d == 0 ? entry.rank : static_cast<size_t>((entry.chunk >> (8 * (d - 1))) & 0xFF);
        };
        std::vector<std::array<uint32_t, 256>> counts(kDigits);
        for (size_t i = 0; i < n; ++i)
            for (size_t d = 0; d < kDigits; ++d) ++counts[d][digit(entries[i], d)];
        spare.resize(std::max(spare.size(), n));
        OrderEntry* from = entries;
        OrderEntry* to = spare.data();
        for (size_t d = 0; d < kDigits; ++d) {
            std::array<uint32_t, 256>& count = counts[d];
            if (count[digit(from[0], d)] == n) continue;
            // Each digit's room is filled from its start by entries taken from the front and
            // from its end by entries taken from the back, which keeps equal digits in order and
            // gives the processor two chains of counter updates to run side by side instead of one.
            std::array<uint32_t, 256> start;
            uint32_t sum = 0;
            for (size_t b = 0; b < count.size(); ++b) {
                start[b] = sum;
                sum += count[b];
                count[b] = sum;
            }
            size_t front = 0, back = n;
            for (; back - front >= 2; ++front) {
                to[start[digit(from[front], d)]++] = from[front];
                --back;
                to[--count[digit(from[back], d)]] = from[back];
            }
            if (front < back) to[start[digit(from[front], d)]++] = from[front];
            std::swap(from, to);
        }
        if (from != entries) std::copy(from, from + n, entries);
    }

    // Row i becomes what row source[i] was, each row moved once along its cycle.
    void permute(Scratch<uint32_t>& source) {
        constexpr uint32_t kDone = UINT32_MAX;
        for (size_t start = 0; start < source.size(); ++start) {
            if (source[start] == kDone || source[start] == start) continue;
            value_type held = std::move(m_rows[start]);
            size_t at = start;
            while (source[at] != start) {
                const size_t from = source[at];
                m_rows[at] = std::move(m_rows[from]);
                source[at] = kDone;
                at = from;
            }
            m_rows[at] = std::move(held);
            source[at] = kDone;
        }
    }

    Rows m_rows;
    Key Element::*m_keyField = nullptr;
    bool m_unsorted = false;
};
