#pragma once
// The world's kept numbers (coins, stamina, times, counters) may sit at the edge of their type,
// from a long play or a kept file: a change that would pass the edge stops at it, so a prize on
// a full purse leaves it full rather than wrapping it negative.
#include <cstdint>
#include <limits>
#include <type_traits>

namespace standin {

// value + n, held inside Int's range.
template <class Int, class N>
constexpr Int saturatingAdd(Int value, N n)
{
    static_assert(std::is_integral_v<Int> && std::is_integral_v<N>);
    Int out{};
    if (!__builtin_add_overflow(value, n, &out))
        return out;
    return n > 0 ? std::numeric_limits<Int>::max() : std::numeric_limits<Int>::min();
}

// value - n, held inside Int's range.
template <class Int, class N>
constexpr Int saturatingSub(Int value, N n)
{
    static_assert(std::is_integral_v<Int> && std::is_integral_v<N>);
    Int out{};
    if (!__builtin_sub_overflow(value, n, &out))
        return out;
    return n < 0 ? std::numeric_limits<Int>::max() : std::numeric_limits<Int>::min();
}

} // namespace standin
