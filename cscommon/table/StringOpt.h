#pragma once
// Cell conversions of the CSV loader. They read a cell the way a formatted stream
// extraction in the classic locale does, without the cost of a stream per cell.
#include <string>
#include <vector>

class StringOpt {
public:
    template <class To, class From>
    static To convert(const From& from);
};

// Leading white space skipped, optional sign, decimal digits up to the first other
// character; 0 when no digit follows. Values beyond 32 bits clamp to INT_MIN/INT_MAX and
// set *clamped when given.
int convertIntCell(const std::string& cell, bool* clamped = nullptr);
// Leading white space skipped, then the bytes up to the next white space.
std::string convertStringCell(const std::string& cell);

template <>
inline int StringOpt::convert<int, std::string>(const std::string& from) {
    return convertIntCell(from);
}
template <>
inline std::string StringOpt::convert<std::string, std::string>(const std::string& from) {
    return convertStringCell(from);
}

// Cuts `text` at every byte found in `delims`; empty pieces are dropped, nothing is trimmed.
std::vector<std::string> splitByDelims(const std::string& text, const std::string& delims);
