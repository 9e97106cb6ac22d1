#pragma once
// Float-to-int conversion for values that come from data files (layouts, exports, maps): a
// value no int can hold is undefined to convert, so it is clamped to the int range, and NaN
// gives 0. Within range the value is truncated toward zero, as a cast does.
#include <limits>

namespace ve {

inline int veSaturatedInt(double v)
{
    if (!(v == v)) return 0;
    if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

} // namespace ve
