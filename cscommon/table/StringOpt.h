#pragma once
// Cell conversions of the CSV loader. They read a cell the way a formatted stream
// extraction in the classic locale does, without the cost of a stream per cell.
#include <string>
#include <string_view>
#include <vector>

class StringOpt {
public:
    template <class To, class From>
    static To convert(const From& from);
};

// What an int cell held besides a plain number, for the loader's log line.
enum class IntCellFault {
    None,
    NotANumber,  // no digit where the number should start: read as 0
    Clamped,     // beyond 32 bits: clamped to INT_MIN/INT_MAX
};

// Leading white space skipped, optional sign, decimal digits up to the first other
// character; 0 when no digit follows. Values beyond 32 bits clamp to INT_MIN/INT_MAX.
int convertIntCell(std::string_view cell, IntCellFault* fault = nullptr);
// Leading white space skipped, then the bytes up to the next white space.
std::string_view firstWord(std::string_view cell);
inline std::string convertStringCell(std::string_view cell) { return std::string(firstWord(cell)); }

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
