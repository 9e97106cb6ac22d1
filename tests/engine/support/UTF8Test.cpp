/*
 * Checks the UTF-8 helpers against a table of well-formed and ill-formed byte sequences.
 * utf8Length must count exactly the UTF-16 units that utf8ToUtf16 produces, and utf16Length of the
 * returned buffer, which is freed with std::free, must give the same count. A max of -1 reads up
 * to the terminating zero, while a positive max bounds the read even without one. A character cut
 * off by max is dropped, whereas one cut off by the zero becomes replacement characters.
 * Trailing-space trimming, utf16FindLastNotChar and the set of units isUnicodeSpace accepts are
 * checked as well.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/support/VeUTF8.h"

namespace ve {
namespace {

using Units = std::vector<unsigned short>;
constexpr unsigned short R = 0xFFFD;  // the replacement character

// Read strictly, as the text rasterizer reads: every ill-formed byte is one U+FFFD.
TEST(UTF8, LengthAndConversion) {
    struct Case {
        const char* name;
        std::string bytes;  // the text; a terminating zero follows it in memory
        // -1 reads up to the zero; any other value is a byte limit, and 0 yields nothing.
        int max;
        Units units;
    } cases[] = {
        {"ascii", "abc", -1, {'a', 'b', 'c'}},
        {"e acute, max -1", "\xC3\xA9", -1, {0xE9}},
        {"e acute cut by max 1", "\xC3\xA9", 1, {}},
        {"e acute, max 2", "\xC3\xA9", 2, {0xE9}},
        {"euro sign", "\xE2\x82\xAC", -1, {0x20AC}},
        {"four bytes: a surrogate pair", "\xF0\x9F\x98\x80", -1, {0xD83D, 0xDE00}},
        {"highest: a surrogate pair", "\xF4\x8F\xBF\xBF", -1, {0xDBFF, 0xDFFF}},
        {"max cuts a four-byte character", "a\xF0\x9F\x98\x80", 4, {'a'}},
        {"five-byte form", "\xF8\x88\x80\x81\x82", -1, {R, R, R, R, R}},
        {"overlong slash", "\xC0\xAF", -1, {R, R}},
        {"overlong, three bytes", "\xE0\x80\xAF", -1, {R, R, R}},
        {"surrogate", "\xED\xA0\x80", -1, {R, R, R}},
        {"above U+10FFFF", "\xF4\x90\x80\x80", -1, {R, R, R, R}},
        {"F5 lead", "\xF5\x80\x80\x80", -1, {R, R, R, R}},
        {"max 0", "abc", 0, {}},
        {"max inside text", "ab\xC3\xA9z", 3, {'a', 'b'}},
        {"max past zero counts all before it", "ab", 10, {'a', 'b'}},
        {"stray continuation byte", "\xA9x", -1, {R, 'x'}},
        {"lead then non-continuation keeps the letter", "\xC3x", -1, {R, 'x'}},
        {"FE and FF", "\xFE\xFF", -1, {R, R}},
        {"truncated four-byte lead at end", "a\xF0", -1, {'a', R}},
        {"truncated three-byte lead at end", "\xE2\x82", -1, {R, R}},
        {"truncated six-byte lead", "\xFC\x80", 40, {R, R}},
        {"empty", "", -1, {}},
    };
    for (const Case& c : cases) {
        // A buffer exactly as long as the text plus its zero, so ASan catches any overread.
        std::vector<char> buffer(c.bytes.begin(), c.bytes.end());
        buffer.push_back('\0');
        EXPECT_EQ(utf8Length(buffer.data(), c.max), static_cast<long>(c.units.size())) << c.name;

        // Starts at -7 so that a call which never writes the count fails the next check.
        int count = -7;
        unsigned short* converted = utf8ToUtf16(buffer.data(), c.max, &count);
        ASSERT_NE(converted, nullptr) << c.name;
        EXPECT_EQ(count, static_cast<int>(c.units.size())) << c.name;
        EXPECT_EQ(utf16ToVector(converted), c.units) << c.name;
        EXPECT_EQ(utf16Length(converted), static_cast<int>(c.units.size())) << c.name;
        std::free(converted);
    }
    // A null input counts as empty, and conversion still returns an allocated buffer whose first
    // unit is zero.
    EXPECT_EQ(utf8Length(nullptr, -1), 0);
    unsigned short* none = utf8ToUtf16(nullptr, -1, nullptr);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none[0], 0);
    std::free(none);
}

TEST(UTF8, WalksStopAtMaxWithoutTerminator) {
    // No terminating zero: the maximum alone bounds the read.
    const char bytes[] = {'a', '\xE2', '\x82', '\xAC', 'b'};
    std::vector<char> exact(bytes, bytes + sizeof bytes);
    EXPECT_EQ(utf8Length(exact.data(), 5), 3);
    // Three bytes stop inside the euro sign's sequence, so only 'a' is counted.
    EXPECT_EQ(utf8Length(exact.data(), 3), 1);
    // The count pointer is left out here; only the returned units are checked.
    unsigned short* u = utf8ToUtf16(exact.data(), 5);
    EXPECT_EQ(utf16ToVector(u), (Units{'a', 0x20AC, 'b'}));
    std::free(u);
}

TEST(UTF16, TrimFindAndSpaces) {
    struct Trim {
        Units in, out;
    } trims[] = {
        {{97, 32, 12288}, {97}},
        {{32, 32}, {}},
        {{32, 97}, {32, 97}},
        {{}, {}},
        {{9, 97, 160, 8232, 13}, {9, 97}},
    };
    // Trailing units accepted by isUnicodeSpace are removed, 12288, 160, 8232 and 13 among them,
    // while leading ones stay; in {9, 97, 160, 8232, 13} the 9 survives because 97 follows it.
    for (Trim t : trims) {
        utf16TrimTrailingSpace(t.in);
        EXPECT_EQ(t.in, t.out);
    }

    // Index of the last unit that differs from the given one, or -1 when there is none; {97, 32,
    // 98, 32} gives 2.
    EXPECT_EQ(utf16FindLastNotChar({}, 32), -1);
    EXPECT_EQ(utf16FindLastNotChar({32, 32}, 32), -1);
    EXPECT_EQ(utf16FindLastNotChar({97, 32, 98, 32}, 32), 2);

    const Units spaces = {9, 10, 11, 12, 13, 32, 133, 160, 5760, 8192, 8197, 8202, 8232, 8233, 8239, 8287, 12288};
    // These sit just beside each space or range of spaces, for example 8 and 14 around 9 to 13,
    // and 8191 and 8203 around 8192 to 8202.
    const Units others = {0, 8, 14, 31, 33, 97, 134, 159, 161, 5759, 8191, 8203, 8231, 8234, 8238, 8288, 12287, 65279};
    for (unsigned short c : spaces) EXPECT_TRUE(isUnicodeSpace(c)) << c;
    for (unsigned short c : others) EXPECT_FALSE(isUnicodeSpace(c)) << c;
}

}  // namespace
}  // namespace ve
