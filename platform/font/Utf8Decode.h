#pragma once
// Strict UTF-8 decoding of one character, shared by the text rasterizer and the code that
// measures or breaks text for it, so both walk a text alike. Texts come from other players:
// only well-formed sequences are characters (no overlong forms, no surrogates, nothing above
// U+10FFFF); any other byte is a character of its own that reads as U+FFFD, and nothing past
// the end is read.
#include <cstddef>
#include <string>
#include <vector>

namespace ve::platform {

constexpr char32_t kReplacementCharacter = 0xFFFD;

struct Utf8Char {
    char32_t cp;        // U+FFFD for a malformed byte
    std::size_t bytes;  // 1 to 4, never past the end
    bool valid;
    bool cutShort;      // malformed only because the readable bytes end inside a well-formed start
};

// The character at p[0], p[0..avail) readable (avail > 0).
inline Utf8Char decodeUtf8Char(const unsigned char* p, std::size_t avail)
{
    const unsigned char lead = p[0];
    if (lead < 0x80)
        return {lead, 1, true, false};
    std::size_t length = 0;
    // The range the second byte must lie in rules out overlong forms, surrogates and values
    // above U+10FFFF (the table of well-formed sequences of the Unicode standard).
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return {kReplacementCharacter, 1, false, false};
    }
    if (avail > 1 && (p[1] < low || p[1] > high))
        return {kReplacementCharacter, 1, false, false};
    char32_t cp = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if (i >= avail)
            return {kReplacementCharacter, 1, false, true};
        if ((p[i] & 0xC0) != 0x80)
            return {kReplacementCharacter, 1, false, false};
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    return {cp, length, true, false};
}

// The characters of a text as drawn: malformed bytes read as U+FFFD; a NUL ends the text.
inline std::vector<char32_t> decodeUtf8(const std::string& text)
{
    std::vector<char32_t> out;
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end && *p != 0) {
        const Utf8Char c = decodeUtf8Char(p, static_cast<std::size_t>(end - p));
        out.push_back(c.cp);
        p += c.bytes;
    }
    return out;
}

// Counting and cutting texts by characters (fields' maximum lengths, names) reads them as they
// are drawn, so a count never disagrees with what a label shows: each malformed byte is one
// character, and a cut never splits a well-formed one.

// The characters of a text, a NUL counted as one.
inline std::size_t countUtf8Chars(const std::string& text)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++count) i += decodeUtf8Char(p + i, text.size() - i).bytes;
    return count;
}

// The bytes of a text's first `count` characters (all of it when it has no more).
inline std::size_t utf8PrefixBytes(const std::string& text, std::size_t count)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t i = 0;
    for (std::size_t n = 0; n < count && i < text.size(); ++n) i += decodeUtf8Char(p + i, text.size() - i).bytes;
    return i;
}

// The bytes of a text's last character (0 for an empty text).
inline std::size_t lastUtf8CharBytes(const std::string& text)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t last = 0;
    for (std::size_t i = 0; i < text.size(); i += last) last = decodeUtf8Char(p + i, text.size() - i).bytes;
    return last;
}

} // namespace ve::platform
