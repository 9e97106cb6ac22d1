// Texts from uitext.csv formatted with one number, never used as a raw printf format.
#include "cscommon/table/UITextTableUtil.h"
#include "tests/cscommon/table/TableTestSupport.h"

namespace {

using UITextFormat = TableTest;

TEST_F(UITextFormat, FormatsOneIntegerAndShowsEverythingElseLiterally) {
    // Each row is key,text; the texts cover one %d, no conversion, other conversions, two %d, a
    // width and a trailing lone percent.
    ASSERT_TRUE(loadCsv("uitext", {"pct,%d%%", "plain,无数字", "neg,差%d点", "str,%s", "two,%d/%d", "pad,[%5d]",
                                   "tail,100%", "hex,%x", "star,%*d", "n,%n"}));
    UITextTableUtil* util = UITextTableUtil::instance();
    const std::tuple<const char*, int, const char*> cases[] = {
        {"pct", 35, "35%"},       {"plain", 7, "无数字"}, {"neg", -3, "差-3点"}, {"str", 1, "%s"},
        {"two", 1, "%d/%d"},      {"pad", 42, "[   42]"}, {"tail", 1, "100%"},  {"hex", 255, "%x"},
        {"star", 1, "%*d"},       {"n", 1, "%n"},        {"absent", 1, ""},
    };
    // Only a single %d, with an optional width, is filled in, and %% becomes %; any other
    // conversion or a second %d leaves the whole text literal, and an absent key gives "".
    for (const auto& [key, value, expected] : cases) EXPECT_EQ(util->formatText(key, value), expected) << key;

    EXPECT_EQ(util->getText("pct"), "%d%%");
    // Keys match case-sensitively.
    EXPECT_EQ(util->getText("PCT"), "");
    const std::string first = util->formatText("pct", 1);
    util->formatText("pct", 2);
    // formatText returns its own std::string, so the second call leaves the first result
    // unchanged.
    EXPECT_EQ(first, "1%") << "results do not share the buffer";
}

TEST_F(UITextFormat, ACountOfOneTakesTheSingularRow) {
    ASSERT_TRUE(loadCsv("uitext", {"gems,got_%d_gems", "gems_one,got_%d_gem", "coins,%d_coins",
                                   "buy,buy_%d_gems(%d/%d)",
                                   "buy_one,buy_%d_gem(%d/%d)"}));
    UITextTableUtil* util = UITextTableUtil::instance();
    const std::tuple<const char*, int, const char*> cases[] = {
        {"gems", 1, "got_1_gem"},  {"gems", 2, "got_2_gems"}, {"gems", 0, "got_0_gems"},
        {"gems", -1, "got_-1_gems"}, {"gems", 11, "got_11_gems"},
        // No singular row: the key's own text for every count.
        {"coins", 1, "1_coins"},
        {"gems_one", 1, "got_1_gem"}, {"absent", 1, ""},
    };
    for (const auto& [key, value, expected] : cases) EXPECT_EQ(util->formatText(key, value), expected) << key << value;

    // Texts of several numbers pick their row by the count they name, for the caller to fill.
    EXPECT_EQ(util->getCountText("buy", 1), "buy_%d_gem(%d/%d)");
    EXPECT_EQ(util->getCountText("buy", 3), "buy_%d_gems(%d/%d)");
    EXPECT_EQ(util->getCountText("coins", 1), "%d_coins");
    EXPECT_EQ(util->getText("gems"), "got_%d_gems") << "the plain lookup is the key's row";
}

TEST_F(UITextFormat, OutputIsBoundedByTheBuffer) {
    UITextTableUtil* util = UITextTableUtil::instance();
    const std::string longText(40000, 'a');
    // A 40000-character text is cut at the buffer, one short of its size for the terminating NUL.
    EXPECT_EQ(util->formatScript(longText + "%d", 5).size(), UITextTableUtil::kTextBufferSize - 1);
    // Here it is the %999d padding that pushes a shorter text past the buffer, and the output is
    // cut just the same.
    EXPECT_EQ(util->formatScript(std::string(16380, 'b') + "%999d", 5).size(), UITextTableUtil::kTextBufferSize - 1);
    EXPECT_EQ(util->formatScript("%9999d", 5), "%9999d") << "widths beyond three digits are not formatted";
}

}  // namespace
