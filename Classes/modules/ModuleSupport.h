#pragma once
// Shared pieces of the feature modules: result stores that screens poll oldest first, records
// kept by the ids the server sends, and the match of the model's 64-bit ids with the 32-bit ids
// the screens pass.
#include "Classes/net/NetLog.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <list>
#include <map>
#include <utility>

namespace qx {

// Results the server sent and no screen has taken yet; beyond this the oldest go, so that a
// server (or a screen that never polls) cannot grow a store without bound.
constexpr std::size_t MAX_QUEUED_RESULTS = 256;

// Appends a result, first dropping the oldest (with a log line naming the store) when the
// store is full.
template <class Queue, class T>
void pushCapped(Queue& queue, T&& value, const char* store)
{
    if (queue.size() >= MAX_QUEUED_RESULTS) {
        net::log("%s: %zu results not taken; the oldest dropped", store, queue.size());
        queue.erase(queue.begin());
    }
    queue.push_back(std::forward<T>(value));
}

// Records kept under keys the server chooses (mail ids, corps ids, page numbers). Like the result
// stores it keeps at most MAX_QUEUED_RESULTS: writing a new key to a full map drops the record
// written longest ago, with a log line naming the store and counting the drops, so that a
// server sending unasked records cannot grow the client without bound.
template <class K, class V>
class CappedMap {
public:
    explicit CappedMap(const char* store) : m_store(store) {}

    // The record under `key` for writing, made (default) when new; it becomes the newest.
    V& write(const K& key)
    {
        auto found = m_records.find(key);
        if (found != m_records.end()) {
            m_order.splice(m_order.end(), m_order, found->second.second);
            return found->second.first;
        }
        if (m_records.size() >= MAX_QUEUED_RESULTS) {
            ++m_dropped;
            net::log("%s: %zu kept; the oldest dropped (%zu so far)", m_store, m_records.size(), m_dropped);
            m_records.erase(m_order.front());
            m_order.pop_front();
        }
        m_order.push_back(key);
        auto made = m_records.emplace(key, std::make_pair(V(), std::prev(m_order.end()))).first;
        return made->second.first;
    }
    // The record under `key`, or null; its age stays.
    const V* find(const K& key) const
    {
        auto found = m_records.find(key);
        return found == m_records.end() ? nullptr : &found->second.first;
    }
    V* find(const K& key)
    {
        auto found = m_records.find(key);
        return found == m_records.end() ? nullptr : &found->second.first;
    }
    std::size_t size() const { return m_records.size(); }

private:
    const char* m_store;
    std::list<K> m_order;   // keys, the record written longest ago first
    std::map<K, std::pair<V, typename std::list<K>::iterator>> m_records;
    std::size_t m_dropped = 0;
};

// Moves the oldest record into `out`; false, `out` untouched, when nothing is stored.
template <class T>
bool popOldest(std::deque<T>& queue, T& out)
{
    if (queue.empty())
        return false;
    out = std::move(queue.front());
    queue.pop_front();
    return true;
}

// A 64-bit id matches a 32-bit one when its high half is zero and its low half equal.
inline bool sameId(int64_t stored, uint32_t id) { return static_cast<uint64_t>(stored) == id; }

} // namespace qx
