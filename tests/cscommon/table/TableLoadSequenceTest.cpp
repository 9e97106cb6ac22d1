// The load sequence over real files: which file of a table is read, what a missing table
// reports, and that loading stops at the first failure.
#include "cscommon/table/FunctionopenTable.h"
#include "cscommon/table/HeroExpTable.h"
#include "cscommon/table/OptionalTable.h"
#include "cscommon/table/TownTable.h"
#include "tests/cscommon/table/TableTestSupport.h"

namespace {

class LoadSequence : public TableTest {
protected:
    // Every table as an empty (header-only) CSV in `dir`, except those listed.
    void writeHeaderOnlySet(const std::string& dir, const std::vector<std::string>& except = {}) {
        // Tables are matched by fileBase. Each written file holds only the header lines, with no
        // rows.
        for (const TableEntry& entry : tableEntries()) {
            bool skip = false;
            for (const std::string& name : except) skip = skip || name == entry.fileBase;
            if (!skip) writeFile(dir + "/" + entry.fileBase + ".csv", csvOf(entry.fileBase, {}));
        }
    }
    std::string encode(const std::string& name, const std::vector<std::string>& rows) {
        std::string bin;
        std::string error;
        // A failed encode is recorded without stopping, and whatever `bin` holds is returned.
        EXPECT_TRUE(encodeCsvTable(layoutOf(name), csvOf(name, rows), bin, error)) << error;
        return bin;
    }
};

TEST_F(LoadSequence, HeaderOnlySetLoads) {
    writeHeaderOnlySet("table");
    // Table paths are looked up under tempDir, where the header-only set was written.
    tableEnv().searchRoot = tempDir;
    EXPECT_TRUE(TableData::instance()->loadTables("table"));
    EXPECT_TRUE(messages.empty());
}

// The .bin is read only when the .csv is absent or zero bytes long. A .csv with content wins even
// over a corrupt .bin.
TEST_F(LoadSequence, BinIsReadOnlyWhenTheCsvHasNoContent) {
    struct Case {
        const char* name;
        bool writeCsv;
        std::string csv;
        std::string bin;
        const char* expectedDes;
    };
    const std::string goodBin = encode("optional", {"1,from_bin,5"});
    const Case cases[] = {
        {"only .bin", false, "", goodBin, "from_bin"},
        {"zero-byte .csv", true, "", goodBin, "from_bin"},
        {"both present, .bin garbage", true, csvOf("optional", {"1,from_csv,5"}), "\xFF\xFF garbage", "from_csv"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The singleton and the table folder are reset, so each case starts from nothing.
        TableData::resetForTests();
        std::filesystem::remove_all(tempDir + "/table");
        writeHeaderOnlySet("table", {"optional"});
        if (c.writeCsv) writeFile("table/optional.csv", c.csv);
        writeFile("table/optional.bin", c.bin);
        tableEnv().searchRoot = tempDir;
        ASSERT_TRUE(TableData::instance()->loadTables("table"));
        EXPECT_EQ(OptionalTable::instance()->getOptionalElement(1).DES, c.expectedDes);
    }
}

TEST_F(LoadSequence, MissingTableStopsTheSequence) {
    writeHeaderOnlySet("table", {"optional"});
    writeFile("table/functionopen.csv", csvOf("functionopen", {"arena,1,open"}));
    writeFile("table/heroexp.csv", csvOf("heroexp", {"1,1,2,3,4,5"}));
    writeFile("table/town.csv", csvOf("town", {"1,t,a.png,b.png"}));
    std::vector<std::string> reads;
    // The default reader is wrapped so that each path is recorded while files are still read.
    auto read = tableEnv().readFile;
    tableEnv().readFile = [&](const std::string& path, std::string& content) {
        reads.push_back(path);
        return read(path, content);
    };
    tableEnv().searchRoot = tempDir;
    // optional has neither file, so loading stops there with one message. Tables before it stay
    // loaded, and those after it are never read.
    EXPECT_FALSE(TableData::instance()->loadTables("table"));
    EXPECT_EQ(messages, std::vector<std::string>{"optional.bin 未找到"});
    EXPECT_EQ(titles, std::vector<std::string>{"message"});
    EXPECT_TRUE(FunctionopenTable::instance()->isHasFunctionopenElement("arena")) << "earlier tables stay loaded";
    EXPECT_TRUE(HeroExpTable::instance()->isHasHeroExpElement(1));
    EXPECT_FALSE(TownTable::instance()->isHasTownElement(1)) << "later tables are not loaded";
    EXPECT_EQ(reads.back(), "table/optional.bin");
    // Nine tables come before optional, one .csv read each. Then optional.csv and optional.bin are
    // both tried.
    EXPECT_EQ(reads.size(), 9u + 2) << "one .csv read per loaded table, then both files of optional";
}

TEST_F(LoadSequence, PathIsPlainConcatenation) {
    std::vector<std::string> reads;
    tableEnv().readFile = [&](const std::string& path, std::string&) {
        reads.push_back(path);
        return false;
    };
    // The folder and name are joined with "/" and no cleanup, so "table/" gives a doubled slash. A
    // failed read yields an empty string.
    EXPECT_EQ(TableData::instance()->loadFileContent("table/", "a.csv"), "");
    EXPECT_EQ(reads, std::vector<std::string>{"table//a.csv"});
}

TEST_F(LoadSequence, BinContentWithNulBytesIsPassedWhole) {
    writeFile("blob.bin", std::string("a\0b\0", 4));
    tableEnv().searchRoot = tempDir;
    // The content is returned with all four bytes, NULs included.
    EXPECT_EQ(TableData::instance()->loadFileContent(".", "blob.bin"), std::string("a\0b\0", 4));
}

}  // namespace
