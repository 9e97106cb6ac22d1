#pragma once
// Shared pieces of the feature modules: result stores that screens poll oldest first, and
// the match of the model's 64-bit ids with the 32-bit ids the screens pass.
#include "Classes/net/NetLog.h"

#include <cstddef>
#include <cstdint>
#include <deque>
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
