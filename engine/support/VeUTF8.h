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

// The UTF-16 units of the text `p`: up to the terminating zero when `max` is negative, else of
// the characters lying completely within the first `max` bytes. The text is read strictly, as
// every text is drawn (platform/font/Utf8Decode.h): each malformed byte (those of a character a
// zero cuts short too) is one U+FFFD; a character above U+FFFF is a surrogate pair.
long utf8Length(const char* p, int max = -1);

// A new zero-terminated array of the UTF-16 units of `p` (as counted by utf8Length), which the
// caller releases with free(). The unit count goes to *count when given.
unsigned short* utf8ToUtf16(const char* p, int max = -1, int* count = nullptr);

}  // namespace ve
