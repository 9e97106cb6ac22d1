// Lookups that screens make on the progression and economy tables.
#include "cscommon/table/CorpsTableUtil.h"
#include "cscommon/table/DanTableUtil.h"
#include "cscommon/table/NewGuideTable.h"
#include "cscommon/table/OptionalTable.h"
#include "cscommon/table/TableUtil.h"
#include "cscommon/table/TaskTable.h"
#include "tests/cscommon/table/TableTestSupport.h"

namespace {

using TableLookup = TableTest;

TEST_F(TableLookup, VipValuesByKind) {
    // The single row is level 2: its first cell is the level and the next thirteen cells are the
    // values of kinds 1 to 13, so kind 1 reads 100.
    ASSERT_TRUE(loadCsv("vip", {"2,100,2,3,4,5,6,7,8,9,10,11,12,13"}));
    // Each column holds its own kind number (PRICE 100), so a kind read from the wrong
    // column shows.
    const std::tuple<int, int, int> cases[] = {
        {1, 2, 100}, {2, 2, 2},  {3, 2, 3},  {4, 2, 4},   {5, 2, 5},   {6, 2, 6},   {7, 2, 7},  {8, 2, 8},
        {9, 2, 9},   {10, 2, 10}, {11, 2, 11}, {12, 2, 12}, {13, 2, 13}, {0, 2, -1}, {14, 2, -1}, {1, 3, -1}, {-1, 2, -1},
    };
    // Kinds outside 1 to 13 (0, 14 and -1) and a level with no row (3) all come back as -1.
    for (auto [kind, level, value] : cases)
        EXPECT_EQ(TableUtil::instance()->getVipValue(kind, level), value) << kind << "@" << level;
}

TEST_F(TableLookup, OptionalValues) {
    // Id 25 appears twice, first with 10 and later with 20, so the lookups below show which
    // duplicate survives loading.
    ASSERT_TRUE(loadCsv("optional", {"25,first,10", "3,stamina,6", "25,second,20"}));
    EXPECT_EQ(TableUtil::instance()->getOptionalValue(25), 20) << "the later row wins";
    EXPECT_EQ(TableUtil::instance()->getOptionalValue(3), 6);
    // An id with no row gives 0, not the -1 the VIP lookup gives.
    EXPECT_EQ(TableUtil::instance()->getOptionalValue(7), 0);
    // The whole element comes from the same surviving row, so its DES is the later row's text as
    // well.
    EXPECT_EQ(OptionalTable::instance()->getOptionalElement(25).DES, "second");
}

TEST_F(TableLookup, GuideStepsInIdOrderAndTasksByKey) {
    // Builds a full newguide row through rowOf: every column not named here takes its int or text
    // default.
    auto guide = [](int id, const char* screen) {
        return rowOf("newguide", {{"GUIDEID", std::to_string(id)}, {"TRIGGERPARA", screen}, {"RESULTPARA5", "1"},
                                  {"RESULTPARA6", std::to_string(id)}});
    };
    // Rows go in as 3, 1, 2, so the sorted order checked below comes from the table and not from
    // the file.
    ASSERT_TRUE(loadCsv("newguide", {guide(3, "mainscene_1.json"), guide(1, "GameMainScene"), guide(2, "GameMainScene")}));
    std::vector<int> ids;
    for (const NewGuideElement& step : NewGuideTable::instance()->getAllNewGuideElement()) ids.push_back(step.GUIDEID);
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(NewGuideElement().GUIDEID, -1) << "no current step";

    // The layout's column is spelled TASKTPYE; its cell lands in the element's TaskType field.
    ASSERT_TRUE(loadCsv("task", {rowOf("task", {{"ID", "4"}, {"TASKTPYE", "2"}, {"REWARD2", "1000005"}, {"NUM2", "900002"}})}));
    const TaskElement task = TaskTable::instance()->getTaskElement(4);
    EXPECT_EQ(task.TaskType, 2);
    EXPECT_EQ(task.NUM2, 900002);
    // A missing id yields an element whose ID is -1 rather than an error.
    EXPECT_EQ(TaskTable::instance()->getTaskElement(5).ID, -1);
}

TEST_F(TableLookup, CorpsOffersAndHighestLevels) {
    std::map<std::string, std::string> shop{{"ID", "3"}, {"HERO1", "1001"}, {"HERO2", "0"}, {"HERO3", "1002"}, {"MONEY", "70"}};
    // HERO2 holds 0 and HERO4 to HERO42 hold -1; the checks below show that neither value becomes
    // an offer, leaving only 1001 and 1002.
    for (int k = 4; k <= 42; ++k) shop["HERO" + std::to_string(k)] = "-1";
    ASSERT_TRUE(loadCsv("jtshop", {rowOf("jtshop", shop)}));
    ASSERT_TRUE(loadCsv("legion", {rowOf("legion", {{"LV", "1"}, {"LV1", "10"}}), rowOf("legion", {{"LV", "2"}, {"LV1", "20"}})}));
    ASSERT_TRUE(loadCsv("dan", {rowOf("dan", {{"ID", "4"}}), rowOf("dan", {{"ID", "7"}})}));
    // Runs after all three tables are loaded and before the queries below read the derived lists
    // and maxima.
    ASSERT_TRUE(TableUtil::instance()->initialize());

    const auto& lists = CorpsTableUtil::instance()->getShopOfferLists();
    // The lists are indexed by shop ID, so shop 3 needs four slots and slots 0 to 2 stay empty.
    ASSERT_EQ(lists.size(), 4u);
    EXPECT_TRUE(lists[0].empty());
    ASSERT_EQ(lists[3].size(), 2u);
    EXPECT_EQ(lists[3][0].getServantTypeId(), 1001);
    EXPECT_EQ(lists[3][1].getServantTypeId(), 1002);
    // MONEY is the row's single price, shared by every offer taken from that row.
    EXPECT_EQ(lists[3][1].getPrice(), 70);
    EXPECT_EQ(CorpsTableUtil::instance()->getMaxCorpsLevel(), 2);
    // The maximum is taken over IDs: the rows are 4 and 7, so the answer is 7 and not the row
    // count of 2.
    EXPECT_EQ(DanTableUtil::instance()->getMaxDanId(), 7);
}

}  // namespace
