#pragma once
// Shared pieces of the feature modules: result stores that screens poll oldest first, records
// kept by the ids the server sends, and the match of the model's 64-bit ids with the 32-bit ids
// the screens pass.
#include "Classes/core/FaultFlood.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <list>
#include <map>
#include <string>
#include <utility>

namespace qx {

// Results the server sent and no screen has taken yet; beyond this the oldest go, so that a
// server (or a screen that never polls) cannot grow a store without bound.
constexpr std::size_t MAX_QUEUED_RESULTS = 256;

// Appends a result, first dropping the oldest (counted under the store's name) when the store
// is full.
template <class Queue, class T>
void pushCapped(Queue& queue, T&& value, const char* store)
{
    if (queue.size() >= MAX_QUEUED_RESULTS) {
        countFault(store, "dropped unread, the oldest first (256 kept)");
        queue.erase(queue.begin());
    }
    queue.push_back(std::forward<T>(value));
}

// Texts the server sends (names, corps names, mail subjects and texts, chat lines) are kept
// whole: a game frame holds at most 8192 bytes and every store a bounded number of records, so
// what one message can add is bounded already. Where a record grows by many messages (a corps
// and its members) the store is bounded in bytes as well.
constexpr std::size_t MAX_STORE_BYTES = 16 * 1024 * 1024;

// Records kept under keys the server chooses (mail ids, corps ids, page numbers). Like the result
// stores it keeps at most MAX_QUEUED_RESULTS: writing a new key to a full map drops the record
// written longest ago (counted under the store's name), so that a server sending unasked
// records cannot grow the client without bound. A store whose records grow after they are
// written is told their size (setBytes) and keeps the newest within MAX_STORE_BYTES.
template <class K, class V>
class CappedMap {
public:
    explicit CappedMap(const char* store) : m_store(store) {}

    // The record under `key` for writing, made (default) when new; it becomes the newest.
    V& write(const K& key)
    {
        auto found = m_records.find(key);
        if (found != m_records.end()) {
            m_order.splice(m_order.end(), m_order, found->second.pos);
            return found->second.value;
        }
        if (m_records.size() >= MAX_QUEUED_RESULTS) {
            countFault(m_store, "dropped, the oldest first (the newest 256 kept)");
            dropOldest();
        }
        m_order.push_back(key);
        auto made = m_records.emplace(key, Entry{V(), std::prev(m_order.end()), 0}).first;
        return made->second.value;
    }
    // The bytes the record under `key` now holds; while the store holds more than
    // MAX_STORE_BYTES the oldest other records go (the record itself always stays).
    void setBytes(const K& key, std::size_t bytes)
    {
        auto found = m_records.find(key);
        if (found == m_records.end())
            return;
        m_bytes = m_bytes - found->second.bytes + bytes;
        found->second.bytes = bytes;
        while (m_bytes > MAX_STORE_BYTES && m_order.front() != key) {
            countFault(m_store, "dropped, the oldest first (the newest within 16 MiB kept)");
            dropOldest();
        }
    }
    std::size_t bytes() const { return m_bytes; }
    // The record under `key`, or null; its age stays.
    const V* find(const K& key) const
    {
        auto found = m_records.find(key);
        return found == m_records.end() ? nullptr : &found->second.value;
    }
    V* find(const K& key)
    {
        auto found = m_records.find(key);
        return found == m_records.end() ? nullptr : &found->second.value;
    }
    std::size_t size() const { return m_records.size(); }

private:
    struct Entry {
        V value;
        typename std::list<K>::iterator pos;
        std::size_t bytes;
    };
    void dropOldest()
    {
        auto oldest = m_records.find(m_order.front());
        m_bytes -= oldest->second.bytes;
        m_records.erase(oldest);
        m_order.pop_front();
    }

    const char* m_store;
    std::list<K> m_order;   // keys, the record written longest ago first
    std::map<K, Entry> m_records;
    std::size_t m_bytes = 0;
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
