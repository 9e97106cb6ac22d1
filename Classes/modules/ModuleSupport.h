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

// Longest texts kept of what the server sends, in bytes: what the screens show of them.
// A player's name: what a rename may ask for.
constexpr std::size_t NAME_MAX_BYTES = 21;
// A corps name: the founding field takes 12 characters, of at most four bytes each.
constexpr std::size_t CORPS_NAME_MAX_BYTES = 48;
// A mail's subject fills one line of about 30 wide or 60 narrow characters; its text a box of
// about seven such lines.
constexpr std::size_t MAIL_SUBJECT_MAX_BYTES = 96;
constexpr std::size_t MAIL_TEXT_MAX_BYTES = 1024;

// `text` cut to maxBytes without breaking a character; a cut is counted as a fault of `store`.
std::string keptText(const std::string& text, std::size_t maxBytes, const char* store);

// Records kept under keys the server chooses (mail ids, corps ids, page numbers). Like the result
// stores it keeps at most MAX_QUEUED_RESULTS: writing a new key to a full map drops the record
// written longest ago (counted under the store's name), so that a server sending unasked
// records cannot grow the client without bound.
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
            countFault(m_store, "dropped, the oldest first (the newest 256 kept)");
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
