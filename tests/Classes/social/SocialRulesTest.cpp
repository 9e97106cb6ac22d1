// The rules of the social screens as tables: chat line breaking in width units with bracket
// groups and any UTF-8 (2-, 3- and 4-byte characters, invalid and truncated bytes) and in drawn
// width (wide letters), the small bar's text, the channel filter and the 8-message window;
// friend packs, the member permission table and the donation limit.
#include "Classes/social/ChatLayout.h"
#include "Classes/social/SocialRules.h"
#include "tests/Classes/social/ChatText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<ChatLayout::Line>;

// Concatenates `s` n times, so the width tables can state runs such as 40 letters or 18 wide
// characters; n of zero or less gives an empty string.
std::string repeat(const std::string& s, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

// Each constant is one whole UTF-8 character; the tables below treat the 2-, 3- and 4-byte ones
// alike as two width units, so 17 of any of them fill a 34-unit line.
const std::string HAN = "\xE4\xB8\xAD";           // 3 bytes
const std::string E_ACUTE = "\xC3\xA9";           // 2 bytes
const std::string EMOJI = "\xF0\x9F\x98\x80";     // 4 bytes

// Flattens every piece of every line into one string in order, dropping where the lines break;
// used to rebuild a line's whole text or the head pieces.
std::string joined(const Lines& lines)
{
    std::string all;
    for (const auto& line : lines)
        for (const auto& piece : line)
            all += piece;
    return all;
}

// One string per line, each line's pieces joined, which is the shape holdsText checks against the
// message.
std::vector<std::string> rowTexts(const Lines& lines)
{
    std::vector<std::string> rows;
    for (const auto& line : lines)
        rows.push_back(joined({line}));
    return rows;
}

// A line here holds 34 units: an ASCII byte is one unit and any multi-byte character two, as the
// cases of 34 letters or 34 spaces on a line show.
TEST(ChatLayoutTest, LinesBreakAtTheWidthAndKeepBracketGroupsWhole)
{
    struct Case {
        const char* what;
        std::string text;
        // Units already taken on the first line by what precedes the text; only the first line is
        // shortened by it.
        int used;
        Lines expected;
    };
    // Traced: "the first line counts what it already holds" starts at 26 units, so 4 wide
    // characters reach 34 and the fifth wraps. A bracket group of 32 letters plus its two brackets
    // is exactly 34 and stays whole, while 33 letters make 35 and the group is cut after 34 units.
    const std::vector<Case> cases = {
        {"17th CJK character closes a continuation line", repeat(HAN, 18), 0,
         {{repeat(HAN, 17)}, {HAN}}},
        {"the first line counts what it already holds", repeat(HAN, 5), 26, {{repeat(HAN, 4)}, {HAN}}},
        {"a group near the end moves whole", "abcdefghij[item]", 20, {{"abcdefghij"}, {"[item]"}}},
        {"a group that fits stays", "ab[item]cd", 0, {{"ab", "[item]", "cd"}}},
        {"a group longer than a line gets a line of its own", "x[" + repeat("y", 40) + "]z", 0,
         {{"x"}, {"[" + repeat("y", 33)}, {repeat("y", 7) + "]z"}}},
        {"a group one unit short of a line stays whole", "x[" + repeat("y", 31) + "]z", 0,
         {{"x"}, {"[" + repeat("y", 31) + "]", "z"}}},
        {"a group of a whole line stays whole", "[" + repeat("y", 32) + "]", 0, {{"[" + repeat("y", 32) + "]"}}},
        {"a group one unit longer than a line is cut before its end", "[" + repeat("y", 33) + "]", 0,
         {{"[" + repeat("y", 33)}, {"]"}}},
        {"a group longer than a line after words", "hello big [" + repeat("y", 40) + "] end", 0,
         {{"hello big "}, {"[" + repeat("y", 33)}, {repeat("y", 7) + "] end"}}},
        {"a group of wide characters longer than a line", "x[" + repeat(HAN, 20) + "]", 20,
         {{"x"}, {"[" + repeat(HAN, 17)}, {repeat(HAN, 3) + "]"}}},
        {"a group longer than two lines", "[" + repeat("y", 80) + "]", 0,
         {{"[" + repeat("y", 33)}, {repeat("y", 34)}, {repeat("y", 13) + "]"}}},
        {"the space a line wraps at is left out", repeat("a", 34) + " bc", 0, {{repeat("a", 34)}, {"bc"}}},
        {"so are the spaces a line wraps at", repeat("a", 33) + "    bc", 0, {{repeat("a", 33) + " "}, {"bc"}}},
        {"a line that wraps inside a group leaves out the spaces there", "[" + repeat("y", 33) + "  z]", 0,
         {{"[" + repeat("y", 33)}, {"z]"}}},
        {"spaces alone are one line", repeat(" ", 100), 0, {{repeat(" ", 34)}}},
        {"spaces inside a line stay", "a  b [c] d", 0, {{"a  b ", "[c]", " d"}}},
        {"2-byte characters are two units and never split", repeat(E_ACUTE, 18), 0,
         {{repeat(E_ACUTE, 17)}, {E_ACUTE}}},
        {"4-byte characters are two units and never split", repeat(EMOJI, 18), 0,
         {{repeat(EMOJI, 17)}, {EMOJI}}},
        {"an invalid byte is a character of its own", "a\xFF" "b", 0, {{"a\xFF" "b"}}},
        {"a truncated character at the end is read no further", "ab\xE4\xB8", 32, {{"ab"}, {"\xE4\xB8"}}},
        {"a lead byte without continuation keeps the next byte", "\xE4" "abc", 0, {{"\xE4" "abc"}}},
        {"empty text adds no line beyond the current one", "", 0, {}},
        {"a group left open is plain text", "abcdefghij[" + repeat("y", 40), 0,
         {{"abcdefghij[" + repeat("y", 23)}, {repeat("y", 17)}}},
        {"a group left open near the end stays on the line", "abcdefghij[yy", 20, {{"abcdefghij[yy"}}},
        {"a [ followed by another [ is plain text", "x[ab[cd]e", 0, {{"x[ab", "[cd]", "e"}}},
    };
    // Each case is checked twice: the exact pieces per line, and that the rows still hold every
    // byte of the text once apart from the spaces dropped where a line wraps.
    for (const Case& c : cases) {
        // No pieces are passed as the line's current content, so the expected lines hold only
        // pieces of the text itself.
        const Lines lines = ChatLayout::splitLines(c.text, c.used, {});
        EXPECT_EQ(lines, c.expected) << c.what;
        EXPECT_TRUE(chattest::holdsText(rowTexts(lines), c.text)) << c.what;
    }
}

// A font of wide letters: "W" is drawn 20 points wide, any other ASCII 10, the rest 30.
ChatLayout::LineBox wideFont(float width)
{
    // Breaking here is by drawn points against box.width, not only by units; the lambda receives
    // one character's bytes and judges it by its first byte.
    ChatLayout::LineBox box;
    box.width = width;
    box.charWidth = [](const std::string& ch) {
        return ch == "W" ? 20.0f : static_cast<unsigned char>(ch[0]) < 0x80 ? 10.0f : 30.0f;
    };
    return box;
}

// Traced: 25 letters W at 20 points on a 200-point line give 10, 10 and 5 per line, well before
// the 34-unit limit.
TEST(ChatLayoutTest, NoLineIsDrawnWiderThanItsBox)
{
    struct Case {
        const char* what;
        std::string text;
        ChatLayout::Line current;
        float width;
        Lines expected;
    };
    const std::vector<Case> cases = {
        {"wide letters end a line before the edge, long before its units", repeat("W", 25), {}, 200,
         {{repeat("W", 10)}, {repeat("W", 10)}, {repeat("W", 5)}}},
        {"wide characters likewise", repeat(HAN, 7), {}, 100, {{repeat(HAN, 3)}, {repeat(HAN, 3)}, {HAN}}},
        {"a narrow font still breaks at the units", repeat("a", 40), {}, 1000, {{repeat("a", 34)}, {repeat("a", 6)}}},
        {"the first line counts its drawn prefix and name", "abcdefgh", {"[w] ", "Bob: "}, 150,
         {{"[w] ", "Bob: ", "abcdef"}, {"gh"}}},
        {"a group that fits exactly stays", "abcde[xyz]", {}, 100, {{"abcde", "[xyz]"}}},
        {"a group past the edge moves whole", "abcdef[xyz]", {}, 100, {{"abcdef"}, {"[xyz]"}}},
        {"a group wider than a line is cut at the edge", "[abcdefgh]", {}, 50, {{"[abcd"}, {"efgh]"}}},
        {"a group wider than a line after words gets a line of its own", "ab cd [efghijklm] n", {}, 100,
         {{"ab cd "}, {"[efghijklm"}, {"] n"}}},
        {"a group wider than a line after a name", "[" + repeat("W", 12) + "] ok", {"[w] ", "Bob: "}, 150,
         {{"[w] ", "Bob: "}, {"[" + repeat("W", 7)}, {repeat("W", 5) + "] ok"}}},
        {"a row wrapped after a group does not start with a space", "abcdefg[x] more", {}, 100,
         {{"abcdefg", "[x]"}, {"more"}}},
        {"nor one wrapped before a space", "abcdefghij klm", {}, 100, {{"abcdefghij"}, {"klm"}}},
        {"a group that moves leaves the spaces before it", "abcdefg [xyz]", {}, 100, {{"abcdefg "}, {"[xyz]"}}},
        {"a character wider than a line still takes one", HAN + "a", {}, 20, {{HAN}, {"a"}}},
        {"a group left open breaks as plain text", "hello [Selling sword", {}, 100,
         {{"hello [Sel"}, {"ling sword"}}},
        {"a group left open after a name", "hi [Selling my old sword", {"[w] ", "Bob: "}, 150,
         {{"[w] ", "Bob: ", "hi [Se"}, {"lling my old sw"}, {"ord"}}},
        {"a group left open at the exact limit stays", "abcde[xyz", {}, 90, {{"abcde[xyz"}}},
        {"a group left open one character past the limit", "abcde[xyzw", {}, 90, {{"abcde[xyz"}, {"w"}}},
        {"a group followed by another [", "ab[cd[ef]gh", {}, 100, {{"ab[cd", "[ef]", "g"}, {"h"}}},
        {"a group followed by another [ at the edge", "abcdefgh[ij[k]", {}, 100, {{"abcdefgh[i"}, {"j", "[k]"}}},
        {"a closed group at the exact limit stays", "abcdefg[x]", {}, 100, {{"abcdefg", "[x]"}}},
    };
    // The units used are taken as the byte count of the current pieces, which matches their units
    // because the head pieces here are plain ASCII.
    for (const Case& c : cases) {
        const ChatLayout::LineBox box = wideFont(c.width);
        // Traced for the name case: "[w] " and "Bob: " are 9 ASCII characters drawn at 10 points,
        // so 90 of the 150 points are gone and 6 letters fit on the first line.
        const int used = static_cast<int>(joined({c.current}).size());
        const Lines lines = ChatLayout::splitLines(c.text, used, c.current, box);
        EXPECT_EQ(lines, c.expected) << c.what;
        // The head pieces are prepended because the first row returned includes them ahead of the
        // text.
        EXPECT_TRUE(chattest::holdsText(rowTexts(lines), joined({c.current}) + c.text)) << c.what;
        for (const ChatLayout::Line& line : lines) {
            const std::string all = joined({line});
            const float drawn = ChatLayout::textWidth(all, box.charWidth);
            // A line may pass the box only when it is a single character, as in the case of a
            // 30-point character on a 20-point line.
            const bool oneCharacter = ChatLayout::charAt(all, 0).bytes == all.size();
            EXPECT_TRUE(drawn <= c.width || oneCharacter) << c.what << ": a line of " << drawn;
        }
    }

    // The small bar: the name, the colon and as much text as the bar's width takes, then the
    // usual four bytes shorter when the text goes on.
    const std::string colon = "\xEF\xBC\x9A";
    // Traced: "Bob" is 30 points and the colon, being non-ASCII, another 30, leaving 100 points
    // for 10 letters; the text goes on, so the bar drops 4 bytes and keeps 6.
    EXPECT_EQ(ChatLayout::smallBarText("Bob", repeat("a", 40), wideFont(160)), "Bob" + colon + repeat("a", 6));
    // Text that fits whole is kept whole, with no 4-byte shortening.
    EXPECT_EQ(ChatLayout::smallBarText("Bob", "hi", wideFont(160)), "Bob" + colon + "hi");
}

// A font as the chat's: ASCII 9 points ("W" and "M" 19), any other character 20, counting the
// non-ASCII characters it is asked to measure.
struct CountingFont {
    // Counts how many non-ASCII characters were measured; callers reset it between phases to count
    // only one call's measurements.
    size_t nonAscii = 0;
    ChatLayout::LineBox box(float width)
    {
        ChatLayout::LineBox b;
        b.width = width;
        // The lambda keeps a pointer to this font, so every copy of the box counts into the same
        // field and must not be used after the font is gone.
        b.charWidth = [this](const std::string& ch) {
            if (static_cast<unsigned char>(ch[0]) >= 0x80) {
                ++nonAscii;
                return 20.0f;
            }
            return ch == "W" || ch == "M" ? 19.0f : 9.0f;
        };
        return b;
    }
};

// Encodes one code point as a 2-byte sequence below 0x800 and as a 3-byte one otherwise; here it
// is only given code points from 0x80 to 0xFFFF. For 0x4E00 it yields the bytes E4, B8 and 80.
std::string utf8(char32_t cp)
{
    std::string out;
    if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    }
    out += static_cast<char>(0x80 | (cp & 0x3F));
    return out;
}

// The rows a long message shows are the last rows of its whole measured split; the lines above
// them are only counted, and each character is measured once however often it comes.
TEST(ChatLayoutTest, RowsInSightAreTheLastRowsOfTheWholeSplit)
{
    std::string mixed, distinct;
    // A sentence with a bracket group, the two non-ASCII constants and wide letters is repeated
    // past 8000 bytes, so only two distinct non-ASCII characters occur.
    while (mixed.size() < 8000)
        mixed += "Selling [Dragon Blade] " + HAN + E_ACUTE + " cheap, WWW ask me MMM! ";
    size_t distinctCount = 0;
    // Consecutive 3-byte code points from 0x4E00, each different, with "WM " after each multiple
    // of 7; distinctCount ends as the number of characters added, which is the count of
    // measurements expected if each is measured once.
    for (char32_t cp = 0x4E00; distinct.size() < 8000; ++cp, ++distinctCount)
        distinct += utf8(cp) + (cp % 7 == 0 ? "WM " : "");
    const struct {
        const char* what;
        std::string text;
        size_t nonAscii;   // distinct characters
    } cases[] = {
        {"400 wide letters", repeat("W", 400), 0},
        {"mixed words and groups", mixed, 2},
        {"CJK", repeat(HAN, 2000), 1},
        {"thousands of distinct CJK among wide letters", distinct, distinctCount},
        {"a group left open", "hey [" + repeat("Wa b", 300), 0},
    };
    constexpr size_t kRows = 9;
    const ChatLayout::Line head = {"[World] ", "Trader7: "};
    // The first line's units are worked out from the channel, the prefix and the sender name, as
    // the chat itself would do for a world message.
    const int used = ChatLayout::firstLineUsed(ChatLayout::CHANNEL_WORLD, head[0], "Trader7");
    for (const auto& c : cases) {
        CountingFont font;
        const ChatLayout::LineBox box = font.box(366);
        // The whole split runs first with the same box; the counter is then reset so the check
        // below counts only what lastRows measures.
        const Lines whole = ChatLayout::splitLines(c.text, used, head, box);
        font.nonAscii = 0;
        const ChatLayout::Rows sight = ChatLayout::lastRows(c.text, used, head, box, kRows);
        // Needed before the range below, so that whole.end() minus kRows stays inside the vector.
        ASSERT_GT(whole.size(), kRows) << c.what;
        EXPECT_EQ(sight.count, whole.size()) << c.what;
        EXPECT_EQ(sight.last, Lines(whole.end() - kRows, whole.end())) << c.what;
        // Equality, not a bound: each distinct character is measured exactly once however often it
        // repeats in the text.
        EXPECT_EQ(font.nonAscii, c.nonAscii) << c.what << ": each character measured once";
    }
    // A message no longer than the rows asked is all there, its first line with the head.
    CountingFont font;
    // One line in all: count is 1 and the only row carries the head pieces followed by the text's
    // pieces.
    const ChatLayout::Rows shortOne = ChatLayout::lastRows("hi [x] there", used, head, font.box(366), kRows);
    EXPECT_EQ(shortOne.count, 1u);
    EXPECT_EQ(shortOne.last, Lines({{"[World] ", "Trader7: ", "hi ", "[x]", " there"}}));
}

// Any code point as UTF-8.
std::string anyUtf8(char32_t cp)
{
    // Extends utf8 to every length: ASCII stays one byte, and code points from 0x10000 get a
    // 4-byte sequence with 3, 6 and 6 bits spread over lead and continuation bytes.
    if (cp < 0x80)
        return std::string(1, static_cast<char>(cp));
    if (cp < 0x10000)
        return utf8(cp);
    std::string out;
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
    return out;
}

// A font whose characters of one lead byte differ in width: ASCII 9 points ("W" and "M" 19),
// any other character 6 to 34 points by its code point.
ChatLayout::LineBox unevenFont(float width)
{
    ChatLayout::LineBox box;
    box.width = width;
    box.charWidth = [](const std::string& ch) {
        const auto* p = reinterpret_cast<const unsigned char*>(ch.data());
        if (p[0] < 0x80)
            return ch == "W" || ch == "M" ? 19.0f : 9.0f;
        // Mixes all the character's bytes into key, with unsigned wrap-around on overflow, so
        // characters sharing a lead byte get differing widths from 6 to 34 points and none can be
        // judged by its first byte alone.
        uint32_t key = 0;
        for (unsigned char byte : ch)
            key = key * 131 + byte;
        return 6.0f + static_cast<float>(key % 29);
    };
    return box;
}

// The rows a long message shows are the last rows of its whole measured split whatever its
// characters: a generated table of texts, each of many characters that share a UTF-8 lead byte
// and differ in drawn width, long enough to fill a frame, alone, among ASCII words and in
// bracket groups. Each row in sight is inside the line's width and the rows read the text's end.
TEST(ChatLayoutTest, RowsInSightOfCharactersSharingALeadByte)
{
    // First code point of each lead byte's block: 2-, 3- and 4-byte characters.
    const char32_t blocks[] = {0xC0, 0x400, 0x2000, 0x4E00, 0xAC00, 0xFF00, 0x1F300, 0x20000};
    // The same 9 rows, 366-point line and world head as the previous test, now with the uneven
    // font.
    constexpr size_t kRows = 9;
    const ChatLayout::LineBox box = unevenFont(366);
    const ChatLayout::Line head = {"[World] ", "Trader7: "};
    const int used = ChatLayout::firstLineUsed(ChatLayout::CHANNEL_WORLD, head[0], "Trader7");
    size_t texts = 0;
    for (char32_t first : blocks) {
        std::vector<std::string> chars;
        // 60 consecutive code points from the start of each block, all of one encoded length.
        for (char32_t cp = first; chars.size() < 60; ++cp)
            chars.push_back(anyUtf8(cp));
        for (int shape = 0; shape < 3; ++shape) {
            std::string text;
            for (size_t k = 0; text.size() < 8000; ++k) {
                // Because 7 and 60 share no factor, stepping by 7 modulo 60 visits all 60
                // characters in a scrambled order before repeating.
                const std::string& ch = chars[(k * 7) % chars.size()];
                // Shape 0 is characters alone, shape 1 adds " ok " after every fifth character,
                // and shape 2 puts a two-character bracket group and a space at every ninth.
                if (shape == 0)
                    text += ch;
                else if (shape == 1)
                    text += k % 5 == 4 ? ch + " ok " : ch;
                else
                    text += k % 9 == 0 ? "[" + ch + ch + "] " : ch;
            }
            const std::string what = "block U+" + std::to_string(first) + " shape " + std::to_string(shape);
            const Lines whole = ChatLayout::splitLines(text, used, head, box);
            ASSERT_GT(whole.size(), kRows) << what;
            const ChatLayout::Rows sight = ChatLayout::lastRows(text, used, head, box, kRows);
            EXPECT_EQ(sight.count, whole.size()) << what;
            const Lines& shown = sight.last;
            EXPECT_EQ(shown, Lines(whole.end() - kRows, whole.end())) << what;
            // Checked on the whole split rather than only the shown rows, so no byte is lost or
            // doubled anywhere in the text.
            EXPECT_TRUE(chattest::holdsText(rowTexts(whole), joined({head}) + text)) << what;
            // Only the rows in sight are measured against the 366-point width.
            for (const ChatLayout::Line& line : shown)
                EXPECT_LE(ChatLayout::textWidth(joined({line}), box.charWidth), 366.0f) << what;
            ++texts;
        }
    }
    // 8 blocks times 3 shapes give 24 texts, confirming every combination was checked.
    EXPECT_EQ(texts, 24u);
}

// A received name is measured and shown by what can be shown of it, cut between characters.
TEST(ChatLayoutTest, AHugeNameCostsWhatIsShownOfIt)
{
    const std::string colon = "\xEF\xBC\x9A";
    std::string huge;
    // About 2667 distinct 3-byte characters, so a name measured in full would show as thousands of
    // counted characters.
    for (char32_t cp = 0x4E00; huge.size() < 8000; ++cp)
        huge += utf8(cp);
    CountingFont font;
    const std::string bar = ChatLayout::smallBarText(huge, "hello", font.box(200));
    // With each non-ASCII character 20 points, a 200-point bar holds at most 10 of them, and fewer
    // than 40 measurements prove the name was not measured through.
    EXPECT_LE(ChatLayout::textWidth(bar, font.box(200).charWidth), 200.0f);
    EXPECT_GE(bar.size(), 6u * 3);
    EXPECT_EQ(huge.compare(0, bar.size(), bar), 0) << "the name's start";
    // The bar must be the name's start cut on a 3-byte boundary, never inside a character.
    EXPECT_EQ(bar.size() % 3, 0u) << "whole characters";
    EXPECT_LT(font.nonAscii, 40u) << "measured";

    // Unmeasured, the name keeps at most its shown characters; a short name is unchanged.
    EXPECT_EQ(ChatLayout::shownName(huge, 0, {}), huge.substr(0, 3 * ChatLayout::MAX_SHOWN_NAME_CHARS));
    EXPECT_EQ(ChatLayout::shownName(repeat(EMOJI, 100) , 0, {}).size(), 4 * ChatLayout::MAX_SHOWN_NAME_CHARS);
    EXPECT_EQ(ChatLayout::shownName("Bob", 100, font.box(0).charWidth), "Bob");
    // Traced: the wide character is 20 points, then 'a' and 'b' are 9 each, making 38; the next 20
    // would pass 45, so the name stops there.
    EXPECT_EQ(ChatLayout::shownName(HAN + "ab" + HAN, 45, font.box(0).charWidth), HAN + "ab");
    EXPECT_EQ(ChatLayout::smallBarText("Bob", "hi", font.box(200)), "Bob" + colon + "hi");
    // The unmeasured bar is at most the cut name plus 3 bytes of colon and 2 of text.
    EXPECT_LE(ChatLayout::smallBarText(huge, "hi").size(), 3 * ChatLayout::MAX_SHOWN_NAME_CHARS + 5);

    // On a chat line the name is measured only until the line is full.
    font.nonAscii = 0;
    // 100 units used already exceed the 34-unit line, so the text goes to a second line while the
    // first keeps the head.
    const Lines lines = ChatLayout::splitLines("hi", 100, {"[World] ", huge + ": "}, font.box(366));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0][1], huge + ": ") << "the line keeps the whole name";
    EXPECT_LT(font.nonAscii, 40u);
}

TEST(ChatLayoutTest, TheFirstLineCarriesPrefixAndName)
{
    // Each of these cases counts the prefix as 8 units, plus the name, plus 2 more after the name;
    // the corps case passes a 9-byte prefix and the private case an empty one, yet all are counted
    // as 8.
    EXPECT_EQ(ChatLayout::firstLineUsed(ChatLayout::CHANNEL_WORLD, "[World] ", "Bob"), 8 + 3 + 2);
    EXPECT_EQ(ChatLayout::firstLineUsed(ChatLayout::CHANNEL_CORPS, "[Corps] x", "Bob"), 8 + 3 + 2);
    EXPECT_EQ(ChatLayout::firstLineUsed(ChatLayout::CHANNEL_PRIVATE, "", repeat("n", 20)), 30);

    // A long sender name leaves four units of the first line.
    const int used = ChatLayout::firstLineUsed(ChatLayout::CHANNEL_CORPS, "", repeat("n", 20));
    const Lines lines = ChatLayout::splitLines("abcdef", used, {"[Corps] ", repeat("n", 20) + ": "});
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], (ChatLayout::Line{"[Corps] ", repeat("n", 20) + ": ", "abcd"}));
    EXPECT_EQ(lines[1], (ChatLayout::Line{"ef"}));
}

TEST(ChatLayoutTest, SmallBarShowsOneLineAndNeverCutsACharacter)
{
    const std::string colon = "\xEF\xBC\x9A";
    EXPECT_EQ(ChatLayout::smallBarText("Bob", "hi"), "Bob" + colon + "hi");
    // Name 3 + 2 units, then 23 ASCII reach 28: the first line is cut 4 bytes short.
    const std::string longText = repeat("a", 40);
    EXPECT_EQ(ChatLayout::smallBarText("Bob", longText), "Bob" + colon + repeat("a", 19));
    // CJK: the 4-byte shortening backs up to a whole character.
    const std::string bar = ChatLayout::smallBarText("Bob", repeat(HAN, 20));
    EXPECT_EQ(bar, "Bob" + colon + repeat(HAN, 10));
    // Empty text leaves only the name and the colon.
    EXPECT_EQ(ChatLayout::smallBarText("Bob", ""), "Bob" + colon);
}

TEST(ChatLayoutTest, ChannelsShowTheirTargets)
{
    const int64_t own = 1001;
    // The low 32 bits equal own's, so these rows show that the whole 64-bit id is compared.
    const int64_t big = (int64_t(7) << 32) + 1001;   // the same low half, another player
    struct Case {
        int64_t to;
        bool world, corps, whisper, smallBar;
    };
    // From these rows: world shows targets 1 and 3, corps shows 2, private shows only the player's
    // own id, and the small bar shows targets 1 and the own id.
    const Case cases[] = {
        {1, true, false, false, true},        {3, true, false, false, false},   {2, false, true, false, false},
        {own, false, false, true, true},      {4242, false, false, false, false}, {big, false, false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChatLayout::channelShows(ChatLayout::CHANNEL_WORLD, c.to, own), c.world) << c.to;
        EXPECT_EQ(ChatLayout::channelShows(ChatLayout::CHANNEL_CORPS, c.to, own), c.corps) << c.to;
        EXPECT_EQ(ChatLayout::channelShows(ChatLayout::CHANNEL_PRIVATE, c.to, own), c.whisper) << c.to;
        EXPECT_EQ(ChatLayout::smallBarShows(c.to, own), c.smallBar) << c.to;
    }
    // A player whose own id is 3 is not sent world messages privately.
    EXPECT_FALSE(ChatLayout::channelShows(ChatLayout::CHANNEL_PRIVATE, 3, 3));
}

TEST(ChatLayoutTest, TheNewestEightMessagesAreKept)
{
    // keep adds each message at the front of the deque and, past 8, drops the one at the back.
    std::deque<SCTalkWraper> kept;
    for (int i = 1; i <= 9; ++i) {
        SCTalk pb;
        pb.set_fromplayer(i);
        SCTalkWraper msg;
        msg.init(pb);
        ChatLayout::keep(kept, msg);
    }
    ASSERT_EQ(kept.size(), 8u);
    // Nine kept in order leave the newest, from player 9, at the front and the oldest still kept,
    // from player 2, at the back, while the first message is dropped.
    EXPECT_EQ(kept.front().getFromPlayer(), 9);
    EXPECT_EQ(kept.back().getFromPlayer(), 2);
}

TEST(SocialRulesTest, FriendPacksCoverTheExcess)
{
    struct Case {
        int total, places, packs;
    };
    // The excess over places is covered in packs of 5, rounded up: 11 over 10 needs 1, 15 still 1,
    // 16 needs 2 and 21 needs 3.
    const Case cases[] = {{10, 10, 0}, {11, 10, 1}, {14, 10, 1}, {15, 10, 1}, {16, 10, 2}, {20, 10, 2}, {21, 10, 3}};
    for (const Case& c : cases)
        EXPECT_EQ(SocialRules::friendPacksNeeded(c.total, c.places), c.packs) << c.total << " over " << c.places;

    using K = SocialRules::AcceptKind;
    EXPECT_EQ(SocialRules::acceptKind(10, 10, 10), K::Now);
    EXPECT_EQ(SocialRules::acceptKind(11, 10, 10), K::Buy);
    EXPECT_EQ(SocialRules::acceptKind(60, 10, 10), K::Buy);
    // Traced: 60 is still bought at 10 places, and one more than that is over the limit.
    EXPECT_EQ(SocialRules::acceptKind(61, 10, 10), K::OverLimit);
}

TEST(SocialRulesTest, MemberActionsFollowTheJob)
{
    using B = SocialRules::MemberButtons;
    const int64_t own = 1;
    // Player id to job: 1 is the leader (own), 2 a deputy, 3 and 4 members, as the case names
    // read.
    const std::map<int64_t, int> jobs = {{1, 1}, {2, 2}, {3, 3}, {4, 3}};
    struct Case {
        const char* what;
        int myJob;
        std::vector<int64_t> selection;
        B expected;
    };
    const std::vector<Case> cases = {
        {"nothing selected", 1, {}, {false, false, false, false}},
        {"leader on members", 1, {3, 4}, {true, true, false, true}},
        {"leader on a deputy", 1, {2}, {true, false, true, true}},
        {"leader on himself", 1, {1}, {false, false, false, false}},
        {"leader on a deputy and a member", 1, {2, 3}, {true, false, false, true}},
        {"deputy on a member", 2, {3}, {true, false, false, true}},
        {"deputy on a deputy", 2, {2}, {false, false, false, true}},
        {"member on a member", 3, {4}, {false, false, false, true}},
        {"a selected id without a row passes", 1, {99}, {true, true, true, true}},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(SocialRules::memberButtons(c.myJob, own, c.selection, jobs) == c.expected) << c.what;
}

TEST(SocialRulesTest, DonationsStopAtTheDailyLimit)
{
    // canDonate holds while the count done is below the limit, as 4 of 5 shows, and a zero limit
    // allows nothing.
    EXPECT_TRUE(SocialRules::canDonate(-1, 1000));   // a negative limit is none
    EXPECT_TRUE(SocialRules::canDonate(5, 4));
    EXPECT_FALSE(SocialRules::canDonate(5, 5));
    EXPECT_FALSE(SocialRules::canDonate(0, 0));
}

} // namespace
