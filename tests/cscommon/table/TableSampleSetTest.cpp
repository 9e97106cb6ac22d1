// The shipped sample table set loads cleanly, and its CSV, .bin and mixed forms give the
// same tables.
#include "cscommon/table/CellMapTableUtil.h"
#include "cscommon/table/TableUtil.h"
#include "cscommon/table/UITextTable.h"
#include "cscommon/table/UITextTableUtil.h"
#include "tests/cscommon/table/TableTestSupport.h"

namespace {

// Fixture for the tests that read the shipped sample assets under sourceDir(), which comes from
// VELM_SOURCE_DIR or else the working directory.
class SampleSet : public TableTest {
protected:
    std::string assets() const { return sourceDir() + "/assets"; }

    // Loads `dir` (absolute) with map and effect files found below the sample assets.
    std::string loadAndDump(const std::string& dir) {
        // Resetting first lets one test load tables several times, each time into empty tables, so
        // the dumps can be compared.
        TableData::resetForTests();
        // Set after the reset so that map and effect files named by the tables are found under the
        // sample assets, whichever directory is loaded.
        tableEnv().searchRoot = assets();
        EXPECT_TRUE(TableData::instance()->loadTables(dir)) << dir;
        EXPECT_TRUE(messages.empty()) << messages.front();
        // The dump text is what the CSV, .bin and mixed loads are compared by.
        return dumpLoadedTables();
    }
};

TEST_F(SampleSet, CsvBinAndMixedFormsLoadToTheSameTables) {
    const std::string csvDir = assets() + "/table";
    const std::string binDir = tempDir + "/bin";
    const std::string mixedDir = tempDir + "/mixed";
    std::filesystem::create_directories(binDir);
    std::filesystem::create_directories(mixedDir);
    std::string error;
    // Writes a .bin for each CSV into binDir; on failure the error text says why.
    ASSERT_TRUE(encodeTableDir(csvDir, binDir, error)) << error;

    size_t place = 0;
    for (const TableEntry& entry : tableEntries()) {
        const std::string name = entry.fileBase;
        // Alternates by registry position: entries 0, 2, 4 and so on are copied as CSV, entries 1,
        // 3, 5 as .bin, so the mixed directory holds both forms.
        const bool asCsv = place++ % 2 == 0;
        std::filesystem::copy_file(asCsv ? csvDir + "/" + name + ".csv" : binDir + "/" + name + ".bin",
                                   mixedDir + "/" + name + (asCsv ? ".csv" : ".bin"));
    }

    const std::string fromCsv = loadAndDump(csvDir);
    // A table that loaded no rows would show " rows=0 " in the dump.
    EXPECT_EQ(fromCsv.find(" rows=0 "), std::string::npos) << "every sample table has rows";
    EXPECT_EQ(loadAndDump(binDir), fromCsv);
    EXPECT_EQ(loadAndDump(mixedDir), fromCsv);
}

TEST_F(SampleSet, DerivedIndicesOverTheSampleData) {
    tableEnv().searchRoot = assets();
    // A relative directory name, resolved against searchRoot.
    ASSERT_TRUE(TableData::instance()->loadTables("table"));
    // These figures come from the sample data: chapter 1 holds four checkpoints, and checkpoint 3
    // of chapter 2 has id 203.
    EXPECT_EQ(TableUtil::instance()->getChapterCheckpoints(1).size(), 4u);
    EXPECT_EQ(TableUtil::instance()->getCheckpoint(2, 3).Id, 203);
    EXPECT_EQ(TableUtil::instance()->getNextLevelRuneId(104), 105);
    EXPECT_EQ(TableUtil::instance()->getMaxMasterLevel(), 20);
    EXPECT_EQ(CellMapTableUtil::instance()->getMonsterIndex(1, 0).id, 500002);
    EXPECT_EQ(CellMapTableUtil::instance()->getCellMapGroups().size(), 2u);
    EXPECT_EQ(UITextTableUtil::instance()->formatText("bai_fen_bi", 35), "35%");
}

// Each singular row stands beside its key and takes the same numbers, so a caller that fills
// the numbers in never meets a row of the other shape.
TEST_F(SampleSet, SingularTextsMatchTheirKeys) {
    tableEnv().searchRoot = assets();
    ASSERT_TRUE(TableData::instance()->loadTables("table"));
    // Counts printf conversions, skipping "%%" as a literal percent: "%d%%" counts 1. A lone '%'
    // as the last character is never examined because the loop stops one short of the end, so
    // "100%" counts 0.
    auto conversions = [](const std::string& text) {
        int count = 0;
        for (size_t i = 0; i + 1 < text.size(); ++i) {
            if (text[i] == '%')
                count += text[++i] == '%' ? 0 : 1;
        }
        return count;
    };
    const std::string suffix = UITextTableUtil::SINGULAR_SUFFIX;
    int singulars = 0;
    for (const UITextElement& row : UITextTable::instance()->getAllUITextElement()) {
        // Skips rows whose ID does not end in the suffix, and an ID that is nothing but the
        // suffix, which would leave an empty key.
        if (row.ID.size() <= suffix.size() || row.ID.compare(row.ID.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        ++singulars;
        // The key is the row's ID with the suffix cut off.
        const UITextElement key = UITextTable::instance()->getUITextElement(row.ID.substr(0, row.ID.size() - suffix.size()));
        ASSERT_TRUE(key.isValidate()) << row.ID << " has no key beside it";
        EXPECT_EQ(conversions(row.SCRIPT), conversions(key.SCRIPT)) << row.ID;
        // Same number of conversions but different text, so the singular row is a real variant and
        // not a copy of its key.
        EXPECT_NE(row.SCRIPT, key.SCRIPT) << row.ID;
    }
    EXPECT_GE(singulars, 2) << "the diamonds and coins received have singular rows";
    // (Table texts space their words with no-break spaces.)
    const std::string one = UITextTableUtil::instance()->formatText("gong_xi_nin_huo_de_zuan_shi", 1);
    EXPECT_EQ(one, "You\xC2\xA0received\xC2\xA0" "1\xC2\xA0" "diamond.");
}

}  // namespace

#include "tools/tablecodec/TableConsistency.h"

namespace {

TEST_F(SampleSet, EveryCrossTableReferenceResolves) {
    tableEnv().searchRoot = assets();
    ASSERT_TRUE(TableData::instance()->loadTables("table"));
    // An empty list means every reference in the sample tables resolves.
    EXPECT_EQ(checkTableConsistency(), std::vector<std::string>{});
}

TEST_F(SampleSet, CheckerNamesBrokenReferences) {
    // Every table not loaded here stays empty from the fixture, so the numbers in this row point
    // into nothing; CAPTAIN1 5 is checked against the skills.
    ASSERT_TRUE(loadCsv("hero", {rowOf("hero", {{"ID", "900001"}, {"MODEL", "77"}, {"ATTACK", "-1"}, {"SKILL", "-1"},
                                                {"CAPTAIN1", "5"}})}));
    ASSERT_TRUE(loadCsv("portal", {rowOf("portal", {{"ID", "800001"}, {"MAP", "1"}, {"TARGET", "1"}})}));
    const std::vector<std::string> problems = checkTableConsistency();
    // Matches whole lines exactly, so any change to the checker's wording breaks these
    // expectations.
    auto has = [&](const std::string& line) {
        for (const std::string& problem : problems)
            if (problem == line) return true;
        return false;
    };
    EXPECT_TRUE(has("hero.csv ID=900001: MODEL 77 names no model"));
    EXPECT_TRUE(has("hero.csv ID=900001: skill 5 names no skill"));
    EXPECT_TRUE(has("portal.csv ID=800001: TARGET 1 names no map"));
    // fight.csv is never loaded in this test, and the checker reports its row 11 as missing.
    EXPECT_TRUE(has("fight.csv: row 11 missing (weight)"));
}

}  // namespace
