#pragma once
// The rules' integer arithmetic is 32-bit two's complement with wrapping, as the battles
// computed elsewhere do it. Signed overflow is undefined in C++, so sums and products that
// table or report values can push past the int range go through these.
#include <cstdint>

inline int wrapAdd(int a, int b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
inline int wrapSub(int a, int b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
inline int wrapMul(int a, int b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}
// Truncating division; the one quotient that overflows (INT_MIN / -1) wraps to INT_MIN.
inline int wrapDiv(int a, int b) {
    if (b == -1) return wrapSub(0, a);
    return a / b;
}
