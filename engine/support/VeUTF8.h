#pragma once
// UTF-8 to UTF-16 conversion and measuring for text labels. Text may come from other players,
// so every walk stops at the terminating zero or at the given maximum, whichever comes first.

#include <vector>

namespace ve {

// Number of 16-bit units before the terminating zero.
int utf16Length(const unsigned short* str);
std::vector<unsigned short> utf16ToVector(const unsigned short* str);
// Index of the last unit different from `c`, or -1.
int utf16FindLastNotChar(const std::vector<unsigned short>& str, unsigned short c);
bool isUnicodeSpace(unsigned short c);
// Removes the run of white space at the end.
void utf16TrimTrailingSpace(std::vector<unsigned short>& str);

// Characters in `p`: up to the terminating zero when `max` is negative, else those lying
// completely within the first `max` bytes. A character cut short by a zero byte counts as
// one (it converts to 0xFFFF); a stray continuation byte counts as a character of its own.
long utf8Length(const char* p, int max = -1);

// A new zero-terminated array of the characters of `p` (as counted by utf8Length), which the
// caller releases with free(). Malformed characters become 0xFFFF and values above 0xFFFF
// keep their low 16 bits. The character count goes to *count when given.
unsigned short* utf8ToUtf16(const char* p, int max = -1, int* count = nullptr);

}  // namespace ve
