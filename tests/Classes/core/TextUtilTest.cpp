// The text routines' edges: tables, manifests, the server list and dialog texts are cut with them.
#include "Classes/core/ValueOpt.h"

#include <gtest/gtest.h>

using Pieces = std::vector<std::string>;

// The expected values follow stream extraction: leading blanks are skipped, reading stops at the
// first character that cannot continue the number, and text with no number reads as 0; "\t7 8"
// gives 7 because the space ends it.
TEST(ValueOpt, ConvertReadsLikeAStream)
{
    const std::pair<const char*, int> ints[] = {
        {" 42", 42}, {"12abc", 12}, {"abc", 0}, {"", 0}, {"-3", -3}, {"\t7 8", 7},
    };
    for (const auto& [text, value] : ints) EXPECT_EQ(ValueOpt::convert<int>(std::string(text)), value) << text;
    EXPECT_EQ(ValueOpt::convert<unsigned int>("letters"), 0u);
    // Text after the number is ignored, so "17 x" still gives 17.
    EXPECT_EQ(ValueOpt::convert<unsigned int>("17 x"), 17u);
    EXPECT_EQ(ValueOpt::convert<unsigned short>(std::string("8080")), 8080);

    // Reading a string takes the first blank-separated word, so empty or all-blank text gives "";
    // the multi-byte "中文" stays whole because only blanks end a word.
    const std::pair<const char*, const char*> words[] = {
        {"two words", "two"}, {"  lead", "lead"}, {"", ""}, {"   ", ""}, {"中文 x", "中文"},
    };
    for (const auto& [text, word] : words)
        EXPECT_EQ(ValueOpt::convert<std::string>(std::string(text)), word) << text;
    // The reverse direction: a number becomes its plain decimal text, sign included.
    EXPECT_EQ(ValueOpt::convert<std::string>(-3), "-3");
    EXPECT_EQ(ValueOpt::convert<std::string>(1234567), "1234567");
}

TEST(TextSplitting, EveryRoutineAtItsEdges)
{
    struct Case {
        const char* text;
        Pieces split;       // ValueOpt::split at ","
        Pieces byChar;      // splitByChar at ','
        Pieces byDelims;    // splitByDelims with ","
    };
    // The three splitters differ only at the edges: split always gives one piece more than there
    // are delimiters (so "" is one empty piece), splitByChar drops the single empty piece after a
    // final delimiter and gives nothing for "", and splitByDelims drops every empty piece.
    const Case cases[] = {
        {"", {""}, {}, {}},
        {"a", {"a"}, {"a"}, {"a"}},
        {"a,b,", {"a", "b", ""}, {"a", "b"}, {"a", "b"}},
        {",a", {"", "a"}, {"", "a"}, {"a"}},
        {"a,,b", {"a", "", "b"}, {"a", "", "b"}, {"a", "b"}},
        {",,", {"", "", ""}, {"", ""}, {}},
        {",", {"", ""}, {""}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ValueOpt::split(c.text, ","), c.split) << '"' << c.text << '"';
        EXPECT_EQ(splitByChar(c.text, ','), c.byChar) << '"' << c.text << '"';
        EXPECT_EQ(splitByDelims(c.text, ","), c.byDelims) << '"' << c.text << '"';
    }
    EXPECT_EQ(ValueOpt::split("host:80:x", ":"), (Pieces{"host", "80", "x"}));
    // split's delimiter is the whole string, so "::" is one delimiter and "a::b" gives two pieces,
    // not three.
    EXPECT_EQ(ValueOpt::split("a::b", "::"), (Pieces{"a", "b"}));
    // splitByDelims treats each character of the set as a delimiter, and because empty pieces are
    // dropped a "\r\n" pair leaves no empty piece between x and y.
    EXPECT_EQ(splitByDelims("x\r\ny\rz\n", "\r\n"), (Pieces{"x", "y", "z"}));
    EXPECT_EQ(splitByChar("res/ui/a.png", '/'), (Pieces{"res", "ui", "a.png"}));
}

TEST(TextReplace, ReplacementsAreNeverSearchedAgain)
{
    struct Case {
        const char* text;
        const char* pattern;
        const char* replacement;
        const char* result;
    };
    // In "aaa" with a→aa, each of the three matches becomes two a's, giving six; if inserted text
    // were searched again the loop would never stop.
    const Case cases[] = {
        {"aaa", "a", "aa", "aaaaaa"},
        {"line\\nnext\\n", "\\n", "\n", "line\nnext\n"},
        {"abcabc", "bc", "", "aa"},
        {"none", "x", "y", "none"},
        {"", "a", "b", ""},
        {"keep", "", "z", "keep"},   // an empty pattern changes nothing
    };
    for (const Case& c : cases) {
        // replaceAll works in place, so the case's text is copied into a string it can change.
        std::string text = c.text;
        replaceAll(text, c.pattern, c.replacement);
        EXPECT_EQ(text, c.result) << c.text << " / " << c.pattern;
    }
}
