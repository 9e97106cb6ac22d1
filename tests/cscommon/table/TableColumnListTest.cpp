// One case per table: the exact header loads, swapped neighbours name the right column,
// a short header or a short row fails. Catches any typo in the 42 column lists.
#include "tests/cscommon/table/TableTestSupport.h"

namespace {

// Each instance checks one table, chosen by the test parameter as an index into tableEntries();
// the fixture's messages vector collects what a failed load reports.
class ColumnList : public TableTest, public ::testing::WithParamInterface<size_t> {
protected:
    // The parameter must be below tableEntries().size(); the instantiation's range of 0 to 42
    // relies on the count checked in FortyTwoTablesInLoadOrder.
    const TableEntry& entry() const { return tableEntries()[GetParam()]; }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const TableColumnSpec& column : entry().layout().columns) out.push_back(column.name);
        return out;
    }
    static std::string join(const std::vector<std::string>& cells) {
        std::string line;
        // Cells are joined with a comma only between them, so {"A","B","C"} gives "A,B,C" and an
        // empty list gives "".
        for (const std::string& cell : cells) line += (line.empty() ? "" : ",") + cell;
        return line;
    }
    std::string sampleRow() const {
        std::vector<std::string> cells;
        // String columns get "k" and all others "1", so each cell parses as its declared kind and
        // a load can fail only on the header or row width.
        for (const TableColumnSpec& column : entry().layout().columns) cells.push_back(column.isString ? "k" : "1");
        return join(cells);
    }
};

TEST_P(ColumnList, HeaderAndRowRules) {
    const std::string base = entry().fileBase;
    const std::vector<std::string> columns = names();
    // Two fixed lines sit between the header and the single data row, and every load in this case
    // reuses them.
    const std::string tail = "\nt\nn\n" + sampleRow() + "\n";

    EXPECT_TRUE(entry().loadCsv(join(columns) + tail)) << base;
    EXPECT_EQ(entry().rowsAsText().size(), 1u);
    EXPECT_TRUE(messages.empty());

    // Only adjacent pairs are tried; writing i + 1 < size keeps the unsigned bound from wrapping.
    for (size_t i = 0; i + 1 < columns.size(); ++i) {
        // Equal neighbours would swap into an identical header that still loads, so they are
        // skipped.
        if (columns[i] == columns[i + 1]) continue;
        std::vector<std::string> swapped = columns;
        std::swap(swapped[i], swapped[i + 1]);
        entry().clear();
        messages.clear();
        EXPECT_FALSE(entry().loadCsv(join(swapped) + tail));
        ASSERT_EQ(messages.size(), 1u);
        // The message names the column the layout expects at position i, not the one that moved
        // there.
        EXPECT_EQ(messages[0], base + ".csv中" + columns[i] + "不存在");
    }

    // The header loses its last name while the data row keeps full width, so the count check must
    // fire before any name check.
    std::vector<std::string> shortHeader(columns.begin(), columns.end() - 1);
    entry().clear();
    messages.clear();
    EXPECT_FALSE(entry().loadCsv(join(shortHeader) + tail));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], base + ".csv中列数量与table.txt不匹配!");

    std::string row = sampleRow();
    // Cutting at the last comma drops the final cell, e.g. "1,k,1" becomes "1,k".
    row = row.substr(0, row.rfind(','));
    entry().clear();
    EXPECT_FALSE(entry().loadCsv(join(columns) + "\nt\nn\n" + row + "\n"));
    // A rejected row must leave the table empty rather than half filled.
    EXPECT_TRUE(entry().rowsAsText().empty());
}

// Range excludes its upper end, so indices 0 to 41 run; each case is named after its table's
// fileBase so a failure shows which table it is.
INSTANTIATE_TEST_SUITE_P(AllTables, ColumnList, ::testing::Range<size_t>(0, 42),
                         [](const ::testing::TestParamInfo<size_t>& param) {
                             return std::string(tableEntries()[param.param].fileBase);
                         });

TEST(ColumnListOrder, FortyTwoTablesInLoadOrder) {
    ASSERT_EQ(tableEntries().size(), 42u);
    EXPECT_STREQ(tableEntries()[0].fileBase, "functionopen");
    EXPECT_STREQ(tableEntries()[9].fileBase, "optional");
    EXPECT_STREQ(tableEntries()[41].fileBase, "town");
    // Spellings and positions that are easy to get wrong.
    const auto& checkpoint = findTableEntry("checkpoint")->layout().columns;
    // Index 5 keeps the SCENCE spelling, and index 16 is FORMATION10, the tenth formation cell of
    // the first star.
    EXPECT_EQ(checkpoint.size(), 125u);
    EXPECT_EQ(checkpoint[5].name, "SCENCE");
    EXPECT_EQ(checkpoint[16].name, "FORMATION10");
    const auto& master = findTableEntry("master")->layout().columns;
    EXPECT_EQ(master[2].name, "PHY");
    // The master layout has PHY at both positions 2 and 13, so a duplicate name is expected there.
    EXPECT_EQ(master[13].name, "PHY");
}

}  // namespace
