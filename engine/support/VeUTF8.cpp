#include "engine/support/VeUTF8.h"

#include "platform/font/Utf8Decode.h"

#include <climits>
#include <cstdlib>

namespace ve {

namespace {

// Calls emit(unit) for each UTF-16 unit of the text and returns their count. Characters are read
// by the strict decoder every text is drawn with, so a bitmap-font label shows what a system-font
// label shows: a malformed byte is one U+FFFD, a character above U+FFFF its surrogate pair.
template <typename Emit>
long walk(const char* text, int max, Emit emit) {
    if (text == nullptr || max == 0) return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    const long limit = max < 0 ? LONG_MAX : max;
    long count = 0;
    long pos = 0;
    while (pos < limit && p[pos] != 0) {
        // The bytes readable here: up to a character's length, never past the maximum or a zero.
        std::size_t avail = 1;
        while (avail < 4 && pos + static_cast<long>(avail) < limit && p[pos + static_cast<long>(avail)] != 0) ++avail;
        const platform::Utf8Char c = platform::decodeUtf8Char(p + pos, avail);
        // A character the maximum cuts may go on past it: it is not part of the text.
        if (c.cutShort && pos + static_cast<long>(avail) >= limit) break;
        if (c.cp > 0xFFFF) {
            const char32_t v = c.cp - 0x10000;
            emit(static_cast<unsigned short>(0xD800 + (v >> 10)));
            emit(static_cast<unsigned short>(0xDC00 + (v & 0x3FF)));
            count += 2;
        } else {
            emit(static_cast<unsigned short>(c.cp));
            ++count;
        }
        pos += static_cast<long>(c.bytes);
    }
    return count;
}

}  // namespace

int utf16Length(const unsigned short* str) {
    int length = 0;
    while (str[length] != 0) ++length;
    return length;
}

std::vector<unsigned short> utf16ToVector(const unsigned short* str) {
    return std::vector<unsigned short>(str, str + utf16Length(str));
}

int utf16FindLastNotChar(const std::vector<unsigned short>& str, unsigned short c) {
    for (int i = static_cast<int>(str.size()) - 1; i >= 0; --i) {
        if (str[i] != c) return i;
    }
    return -1;
}

bool isUnicodeSpace(unsigned short c) {
    return (c >= 9 && c <= 13) || c == 32 || c == 133 || c == 160 || c == 5760 ||
           (c >= 8192 && c <= 8202) || c == 8232 || c == 8233 || c == 8239 || c == 8287 ||
           c == 12288;
}

void utf16TrimTrailingSpace(std::vector<unsigned short>& str) {
    std::size_t keep = str.size();
    while (keep > 0 && isUnicodeSpace(str[keep - 1])) --keep;
    str.erase(str.begin() + static_cast<long>(keep), str.end());
}

long utf8Length(const char* p, int max) {
    return walk(p, max, [](unsigned short) {});
}

unsigned short* utf8ToUtf16(const char* p, int max, int* count) {
    const long length = utf8Length(p, max);
    if (count != nullptr) *count = static_cast<int>(length);
    auto* units = static_cast<unsigned short*>(std::malloc(sizeof(unsigned short) * (length + 1)));
    if (units == nullptr) return nullptr;
    long i = 0;
    walk(p, max, [&](unsigned short unit) {
        if (i < length) units[i++] = unit;
    });
    units[length] = 0;
    return units;
}

}  // namespace ve
