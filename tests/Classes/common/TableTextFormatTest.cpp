// Table texts that take values: only their own conversions are filled, and a text with any
// other conversion (or not the expected number) is shown as it stands.
#include "Classes/common/TableTextFormat.h"

#include <gtest/gtest.h>

TEST(TableTextFormatTest, IntsFillTheirConversionsInOrder)
{
    struct Case {
        const char* text;
        std::vector<int> values;
        const char* shown;
    };
    const std::vector<Case> cases = {
        {"Buy %d stamina?\\n(%d of %d bought today)", {5, 2, 10}, "Buy 5 stamina?\\n(2 of 10 bought today)"},
        {"%i%% off", {30}, "30% off"},
        {"no values", {}, "no values"},
        {"%d and %d", {1}, "%d and %d"},
        {"%d", {1, 2}, "%d"},
        {"%s%s%n", {1, 2, 3}, "%s%s%n"},
        {"%d%n", {7}, "%d%n"},
        {"%5d", {3}, "%5d"},
        {"ends in %", {}, "ends in %"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatTableInts(c.text, c.values), c.shown) << c.text;
}

TEST(TableTextFormatTest, NameFillsItsOneConversion)
{
    const std::string longName(200, 'N');
    struct Case {
        const char* text;
        std::string name;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {"Well done %s!", "Bob", "Well done Bob!"},
        {"Well done %s!", longName, "Well done " + longName + "!"},
        {"%s%s%n", "Bob", "%s%s%n"},
        {"Nothing to fill", "Bob", "Nothing to fill"},
        {"100%% %s", "%d", "100% %d"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatTableName(c.text, c.name), c.shown) << c.text;
}
