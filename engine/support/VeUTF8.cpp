#include "engine/support/VeUTF8.h"

#include <climits>
#include <cstdlib>

namespace ve {

namespace {

constexpr unsigned short kInvalid = 0xFFFF;

// Length of a character from its first byte; stray continuation bytes and 0xFE/0xFF are one.
int sequenceLength(unsigned char lead) {
    if (lead < 0xC0) return 1;
    if (lead < 0xE0) return 2;
    if (lead < 0xF0) return 3;
    if (lead < 0xF8) return 4;
    if (lead < 0xFC) return 5;
    if (lead < 0xFE) return 6;
    return 1;
}

enum class Step { Complete, CutByZero, CutByMax };

// Looks at the character starting at p[pos] (non-zero, pos < limit) without reading past
// `limit` or a zero byte. On Complete, `length` is its byte length.
Step examine(const unsigned char* p, long pos, long limit, int& length) {
    length = sequenceLength(p[pos]);
    for (int i = 1; i < length; ++i) {
        if (pos + i >= limit) return Step::CutByMax;
        if (p[pos + i] == 0) return Step::CutByZero;
    }
    return Step::Complete;
}

unsigned short decode(const unsigned char* p, int length) {
    const unsigned char lead = p[0];
    if (lead < 0x80) return lead;
    int payloadBits = 0;
    switch (length) {
    case 2: payloadBits = 5; break;
    case 3: payloadBits = 4; break;
    case 4: payloadBits = 3; break;
    case 5: payloadBits = 2; break;
    case 6: payloadBits = 1; break;
    default: return kInvalid;  // a continuation byte or 0xFE/0xFF in lead position
    }
    unsigned long value = lead & ((1u << payloadBits) - 1);
    for (int i = 1; i < length; ++i) {
        if ((p[i] & 0xC0) != 0x80) return kInvalid;
        value = (value << 6) | (p[i] & 0x3F);
    }
    return static_cast<unsigned short>(value & 0xFFFF);
}

// Calls emit(unit) for each character and returns the count.
template <typename Emit>
long walk(const char* text, int max, Emit emit) {
    if (text == nullptr || max == 0) return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    const long limit = max < 0 ? LONG_MAX : max;
    long count = 0;
    long pos = 0;
    while (pos < limit && p[pos] != 0) {
        int length = 0;
        const Step step = examine(p, pos, limit, length);
        if (step == Step::CutByMax) break;
        ++count;
        if (step == Step::CutByZero) {
            emit(kInvalid);
            break;
        }
        emit(decode(p + pos, length));
        pos += length;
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
