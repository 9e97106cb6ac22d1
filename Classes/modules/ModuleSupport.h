#pragma once
// Shared pieces of the feature modules: result stores that screens poll oldest first, and
// the match of the model's 64-bit ids with the 32-bit ids the screens pass.
#include <cstdint>
#include <deque>

namespace qx {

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
