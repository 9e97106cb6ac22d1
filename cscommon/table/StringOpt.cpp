/*
 * Parses CSV cells by hand. convertIntCell follows the rules of stream extraction of an int,
 * firstWord takes a token ending at white space, and splitByDelims cuts text at any delimiter
 * byte. White space means the six bytes that the classic locale treats as space.
 */
#include "cscommon/table/StringOpt.h"

#include <array>
#include <climits>

namespace {
// Exactly the bytes that isspace accepts in the classic locale.
bool isStreamSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
}  // namespace

int convertIntCell(std::string_view cell, IntCellFault* fault) {
    size_t i = 0;
    const size_t n = cell.size();
    while (i < n && isStreamSpace(cell[i])) ++i;
    bool negative = false;
    if (i < n && (cell[i] == '+' || cell[i] == '-')) {
        negative = cell[i] == '-';
        ++i;
    }
    const size_t digits = i;
    long long value = 0;
    bool over = false;
    for (; i < n && cell[i] >= '0' && cell[i] <= '9'; ++i) {
        if (!over) {
            value = value * 10 + (cell[i] - '0');
            // Accumulation stops once the value passes INT_MAX + 1, the magnitude of INT_MIN, so
            // the long long never overflows; later digits are still consumed. "-2147483648"
            // reaches exactly INT_MAX + 1, and negated it fits.
            if (value > static_cast<long long>(INT_MAX) + 1) over = true;
        }
    }
    // No digit after the optional sign, as in " -" or "abc", reads as 0.
    if (i == digits) {
        if (fault) *fault = IntCellFault::NotANumber;
        return 0;
    }
    if (negative) value = -value;
    // "3000000000" becomes INT_MAX and "-3000000000" becomes INT_MIN, each flagged as Clamped.
    if (over || value > INT_MAX || value < INT_MIN) {
        if (fault) *fault = IntCellFault::Clamped;
        return negative ? INT_MIN : INT_MAX;
    }
    return static_cast<int>(value);
}

// Returns a view into the argument, so the caller's buffer must outlive the result.
std::string_view firstWord(std::string_view cell) {
    size_t begin = 0;
    const size_t n = cell.size();
    while (begin < n && isStreamSpace(cell[begin])) ++begin;
    size_t end = begin;
    while (end < n && !isStreamSpace(cell[end])) ++end;
    return cell.substr(begin, end - begin);
}

std::vector<std::string> splitByDelims(const std::string& text, const std::string& delims) {
    // Indexed by unsigned byte, so bytes above 127 also work as delimiters.
    std::array<bool, 256> isDelim{};
    for (unsigned char c : delims) isDelim[c] = true;
    std::vector<std::string> pieces;
    size_t start = 0;
    const size_t n = text.size();
    // Running up to i == n treats the end of the text as one more delimiter, so the last piece is
    // kept.
    for (size_t i = 0; i <= n; ++i) {
        if (i == n || isDelim[static_cast<unsigned char>(text[i])]) {
            // "a,,b," cut at "," gives "a" and "b"; the empty pieces between and after the
            // delimiters are skipped.
            if (i > start) pieces.emplace_back(text, start, i - start);
            start = i + 1;
        }
    }
    return pieces;
}
