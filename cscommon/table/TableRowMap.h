#pragma once
// Row storage of a static data table: the rows sorted by key in one vector. A table is
// filled once, in file order (mostly key order), and then only read, so the rows sit together
// in one allocation and a lookup is a binary search. Rows read out of order are sorted once
// when the load ends; of rows sharing a key the one read last stays.
#include <algorithm>
#include <cstddef>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/base/Prefault.h"

template <class Key, class Element>
class TableRowMap {
public:
    using key_type = Key;
    using mapped_type = Element;
    using value_type = std::pair<Key, Element>;
    using const_iterator = typename std::vector<value_type>::const_iterator;
    using iterator = const_iterator;  // rows are read-only once loaded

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
        return it != m_rows.end() && !(key < it->first) ? it : m_rows.end();
    }
    size_t count(const Key& key) const { return find(key) != end() ? 1 : 0; }

    // Ordered insert; a key already present keeps its row, as with std::map::emplace.
    template <class... Args>
    std::pair<const_iterator, bool> emplace(const Key& key, Args&&... args) {
        settle([](const Key&) {});
        auto it = m_rows.begin() + (lowerBound(key) - m_rows.cbegin());
        if (it != m_rows.end() && !(key < it->first)) return {it, false};
        it = m_rows.emplace(it, std::piecewise_construct, std::forward_as_tuple(key),
                            std::forward_as_tuple(std::forward<Args>(args)...));
        return {it, true};
    }

    // Loading. Room for the rows a file announces, its pages asked for at once (a large table
    // would otherwise stop at a page fault every few rows as they are written).
    void reserve(size_t rows) {
        m_rows.reserve(rows);
        ve::platform::prefaultForWriting(m_rows.data(), m_rows.capacity() * sizeof(value_type));
    }

    // A fresh row for `key` after the others. A key equal to the last row's gives that row
    // back emptied, with `duplicate` set; the reference lasts until the next append.
    Element& appendRow(const Key& key, bool& duplicate) {
        duplicate = false;
        if (!m_rows.empty() && !(m_rows.back().first < key)) {
            if (!(key < m_rows.back().first)) {
                duplicate = true;
                m_rows.back().second = Element();
                return m_rows.back().second;
            }
            m_unsorted = true;
        }
        m_rows.emplace_back(std::piecewise_construct, std::forward_as_tuple(key), std::forward_as_tuple());
        return m_rows.back().second;
    }

    // Ends a load: rows appended out of order are sorted by key (stable), and of rows that
    // share a key only the last read stays; `dropped(key)` is called for each row given up.
    template <class Dropped>
    void settle(Dropped&& dropped) {
        if (!m_unsorted) return;
        m_unsorted = false;
        // Rows are wide, so their order is found on indices and each row moves once.
        std::vector<size_t> order(m_rows.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::stable_sort(order.begin(), order.end(),
                         [this](size_t a, size_t b) { return m_rows[a].first < m_rows[b].first; });
        std::vector<value_type> sorted;
        sorted.reserve(m_rows.size());
        for (size_t i = 0; i < order.size(); ++i) {
            value_type& row = m_rows[order[i]];
            if (i + 1 < order.size() && !(row.first < m_rows[order[i + 1]].first)) {
                dropped(row.first);
                continue;
            }
            sorted.push_back(std::move(row));
        }
        m_rows.swap(sorted);
    }

private:
    const_iterator lowerBound(const Key& key) const {
        return std::lower_bound(m_rows.begin(), m_rows.end(), key,
                                [](const value_type& row, const Key& k) { return row.first < k; });
    }

    std::vector<value_type> m_rows;
    bool m_unsorted = false;
};
