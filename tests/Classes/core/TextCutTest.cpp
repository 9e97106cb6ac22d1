// Cutting a text to a byte limit by characters as the renderer reads them: a well-formed UTF-8
// sequence is one character, every other byte one of its own (drawn as U+FFFD). A cut keeps
// whole characters only, and what is kept is drawn as the first characters of the whole text.
#include "Classes/core/TextCut.h"
#include "platform/font/Utf8Decode.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::string hex(const std::string& s)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : s) {
        out += digits[c >> 4];
        out += digits[c & 15];
        out += ' ';
    }
    return out;
}

struct Case {
    const char* what;
    std::string text;
    size_t maxBytes;
    std::string cut;
};

const std::vector<Case>& cases()
{
    static const std::vector<Case> all = {
        // well-formed text: the callers' cuts as they always were
        {"ASCII", "abcdef", 4, "abcd"},
        {"shorter than the limit", "abc", 10, "abc"},
        {"a limit of nothing", "abc", 0, ""},
        {"inside a three-byte character", "a\xE4\xB8\xAD\xE6\x96\x87", 3, "a"},
        {"after a three-byte character", "a\xE4\xB8\xAD\xE6\x96\x87", 4, "a\xE4\xB8\xAD"},
        {"inside a four-byte character", "\xF0\x9F\x98\x80z", 3, ""},
        {"after a four-byte character", "\xF0\x9F\x98\x80z", 4, "\xF0\x9F\x98\x80"},
        // ill-formed bytes are characters of their own, each kept or left whole
        {"stray continuation bytes", "ab\x80\x80\x63\x64", 3, "ab\x80"},
        {"stray continuation bytes, one more", "ab\x80\x80\x63\x64", 4, "ab\x80\x80"},
        {"a sequence cut short by a letter", "a\xE4\xB8z", 2, "a\xE4"},
        {"a sequence cut short by a letter, one more", "a\xE4\xB8z", 3, "a\xE4\xB8"},
        {"a sequence cut short by the text's end", "ab\xE4\xB8", 3, "ab\xE4"},
        {"an overlong slash", "\xC0\xAFx", 1, "\xC0"},
        {"an overlong three-byte form", "\xE0\x80\xAFx", 2, "\xE0\x80"},
        {"a surrogate", "\xED\xA0\x80z", 2, "\xED\xA0"},
        {"above U+10FFFF", "\xF4\x90\x80\x80z", 3, "\xF4\x90\x80"},
        {"a lead byte that never starts a character", "\xFF\xFE" "ab", 1, "\xFF"},
        {"a stray byte before a character", "\x80\xE4\xB8\xAD", 3, "\x80"},
        {"a character after a stray byte", "\x80\xE4\xB8\xAD", 4, "\x80\xE4\xB8\xAD"},
    };
    return all;
}

} // namespace

TEST(TextCut, KeepsWholeCharactersAsTheRendererReadsThem)
{
    for (const Case& c : cases())
        EXPECT_EQ(hex(cutAtCharacter(c.text, c.maxBytes)), hex(c.cut)) << c.what;
}

// At every limit, for every text of the table: the cut is a prefix within the limit, drawn as
// the whole text's first characters, and the next character would not have fitted.
TEST(TextCut, NeverSplitsACharacterAtAnyLimit)
{
    for (const Case& c : cases()) {
        const std::vector<char32_t> whole = ve::platform::decodeUtf8(c.text);
        for (size_t limit = 0; limit <= c.text.size() + 1; ++limit) {
            const std::string cut = cutAtCharacter(c.text, limit);
            ASSERT_LE(cut.size(), limit) << c.what;
            ASSERT_EQ(c.text.compare(0, cut.size(), cut), 0) << c.what;
            const std::vector<char32_t> shown = ve::platform::decodeUtf8(cut);
            const size_t count = ve::platform::countUtf8Chars(cut);
            EXPECT_EQ(shown.size(), count) << c.what << " at " << limit;
            ASSERT_LE(count, whole.size()) << c.what;
            EXPECT_EQ(shown, std::vector<char32_t>(whole.begin(), whole.begin() + static_cast<long>(count)))
                << c.what << " at " << limit;
            // The bytes of the characters kept are the bytes of the cut, and one more would pass
            // the limit.
            EXPECT_EQ(ve::platform::utf8PrefixBytes(c.text, count), cut.size()) << c.what << " at " << limit;
            if (cut.size() < c.text.size())
                EXPECT_GT(ve::platform::utf8PrefixBytes(c.text, count + 1), limit) << c.what << " at " << limit;
        }
    }
}
