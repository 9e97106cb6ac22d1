// Indices and utilities built at the end of loading, over small real tables.
#include "cscommon/table/BuffTableUtil.h"
#include "cscommon/table/CellMapTableUtil.h"
#include "cscommon/table/CheckpointTableUtil.h"
#include "cscommon/table/BuffTable.h"
#include "cscommon/table/FightTable.h"
#include "cscommon/table/FightTableUtil.h"
#include "cscommon/table/ItemIdType.h"
#include "cscommon/table/MonsterGroupTableUtil.h"
#include "cscommon/table/PriceTableUtil.h"
#include "cscommon/table/RuneTableUtil.h"
#include "cscommon/table/SkillTable.h"
#include "cscommon/table/SkillTableUtil.h"
#include "cscommon/table/TableLoadUtil.h"
#include "cscommon/table/TableUtil.h"
#include "tests/cscommon/table/TableTestSupport.h"

namespace {

using Derived = TableTest;

// Only ID, CHAPTER and POINT are set; the other cells are left to rowOf.
std::string checkpointRow(int id, int chapter, int point) {
    return TableTest::rowOf("checkpoint", {{"ID", std::to_string(id)}, {"CHAPTER", std::to_string(chapter)},
                                           {"POINT", std::to_string(point)}});
}

TEST_F(Derived, ChapterListsPlaceRowsBySection) {
    // Points 1, 2 and 4 in chapter 1 give a list of size 5 indexed by POINT: slot 0 is unused,
    // slot 3 is a gap holding an invalid entry with Id -1, and slot 4 holds id 14.
    ASSERT_TRUE(loadCsv("checkpoint", {checkpointRow(11, 1, 1), checkpointRow(12, 1, 2), checkpointRow(14, 1, 4),
                                       checkpointRow(20, 2, 3), checkpointRow(21, 2, 3)}));
    ASSERT_TRUE(TableUtil::instance()->initialize());
    const auto chapter1 = TableUtil::instance()->getChapterCheckpoints(1);
    ASSERT_EQ(chapter1.size(), 5u);
    EXPECT_FALSE(chapter1[0].isValidate());
    EXPECT_EQ(chapter1[3].Id, -1);
    EXPECT_EQ(chapter1[4].Id, 14);
    // These cover a gap (1/3), the unused slot 0, a point beyond the list (1/9) and a chapter with
    // no rows (3/1).
    const std::pair<int, int> absent[] = {{1, 3}, {1, 0}, {1, 9}, {3, 1}};
    for (auto [chapter, point] : absent)
        EXPECT_FALSE(TableUtil::instance()->getCheckpoint(chapter, point).isValidate()) << chapter << "/" << point;
    EXPECT_EQ(TableUtil::instance()->getCheckpoint(1, 4).Id, 14);
    // Ids 20 and 21 both sit at chapter 2, point 3; the lookup must return 21.
    EXPECT_EQ(TableUtil::instance()->getCheckpoint(2, 3).Id, 21) << "higher id wins a shared place";
    EXPECT_TRUE(TableUtil::instance()->getChapterCheckpoints(7).empty());
}

TEST_F(Derived, RuneChainAndCompoundList) {
    auto rune = [](int id, int cls, int level, int formula) {
        return rowOf("magic", {{"ID", std::to_string(id)}, {"CLASS", std::to_string(cls)},
                               {"LEVEL", std::to_string(level)}, {"FORMULA1", std::to_string(formula)}});
    };
    ASSERT_TRUE(loadCsv("magic", {rune(101, 1, 1, 2), rune(102, 1, 2, 1), rune(201, 2, 1, 2), rune(40, 3, 4, 3),
                                  rune(41, 3, 4, 2), rune(39, 3, 3, 3), rune(9, 4, 1, 2)}));
    ASSERT_TRUE(TableUtil::instance()->initialize());
    // 101 is class 1, level 1, and the next level in that class is 102. Neither 102 nor 201 has a
    // level above it. 39 (class 3, level 3) has two level-4 rows, 40 and 41, and 41 is expected.
    // Unknown ids and -1 give -1.
    const std::pair<int, int> cases[] = {{101, 102}, {102, -1}, {201, -1}, {39, 41}, {777, -1}, {-1, -1}};
    for (auto [id, next] : cases) EXPECT_EQ(TableUtil::instance()->getNextLevelRuneId(id), next) << id;

    std::vector<RuneElement> list = RuneTableUtil::instance()->getRuneList();
    std::vector<int> ids;
    for (const RuneElement& r : list) ids.push_back(r.ID);
    // The expected list is exactly the rows whose FORMULA1 is 2, in ascending id order.
    EXPECT_EQ(ids, (std::vector<int>{9, 41, 101, 201}));
    // The list comes back by value, so clearing this copy must not shrink the utility's own list.
    list.clear();
    EXPECT_EQ(RuneTableUtil::instance()->getRuneList().size(), 4u);
}

TEST_F(Derived, FormationsTakeTheStarsColumnsInOrder) {
    std::map<std::string, std::string> cells{{"ID", "1"}, {"CHAPTER", "1"}, {"POINT", "1"}};
    // Star s, slot k holds s*100+k, and slot 0 holds s*100+10, so the result order shows where the
    // FORMATIONs0 column goes. Its 110 comes tenth, after slots 1 to 9.
    for (int star = 1; star <= 3; ++star) {
        for (int slot = 0; slot <= 9; ++slot)
            cells["FORMATION" + std::to_string(star) + std::to_string(slot)] =
                std::to_string(star * 100 + (slot == 0 ? 10 : slot));
        for (int sign = 1; sign <= 4; ++sign)
            cells["SIGN" + std::to_string(star) + std::to_string(sign)] = std::to_string(star * 10 + sign);
    }
    // -1 and 0 must be returned as they stand, not dropped or replaced.
    cells["FORMATION21"] = "-1";
    cells["FORMATION22"] = "0";
    ASSERT_TRUE(loadCsv("checkpoint", {rowOf("checkpoint", cells)}));
    const CheckpointElement row = CheckpointTable::instance()->getCheckpointElement(1);
    auto* util = CheckpointTableUtil::instance();
    EXPECT_EQ(util->getMonsterGroup(row, 1), (std::vector<int>{101, 102, 103, 104, 105, 106, 107, 108, 109, 110}));
    EXPECT_EQ(util->getMonsterGroup(row, 2), (std::vector<int>{-1, 0, 203, 204, 205, 206, 207, 208, 209, 210}));
    EXPECT_EQ(util->getMonsterGroup(row, 3), (std::vector<int>{301, 302, 303, 304, 305, 306, 307, 308, 309, 310}));
    EXPECT_EQ(util->getMonsterGroupGesture(row, 1), (std::vector<int>{11, 12, 13, 14}));
    EXPECT_EQ(util->getMonsterGroupGesture(row, 2), (std::vector<int>{21, 22, 23, 24}));
    EXPECT_EQ(util->getMonsterGroupGesture(row, 3), (std::vector<int>{31, 32, 33, 34}));
    // Only stars 1 to 3 exist; star 4 stops the process on an assertion whose text contains
    // "false".
    EXPECT_DEATH(util->getMonsterGroup(row, 4), "false");

    // The four SIGN cells come back in column order, with -1 kept.
    std::map<std::string, std::string> group{{"ID", "500001"}, {"SIGN1", "7"}, {"SIGN2", "-1"}, {"SIGN3", "8"}, {"SIGN4", "9"}};
    ASSERT_TRUE(loadCsv("monster", {rowOf("monster", group)}));
    EXPECT_EQ(MonsterGroupTableUtil::instance()->getMonsterGestures(
                  MonsterGroupTable::instance()->getMonsterGroupElement(500001)),
              (std::vector<int>{7, -1, 8, 9}));
}

std::string skillRow(int id, int buff, int son, int cls = 0, int lv = 1) {
    return TableTest::rowOf("skill", {{"ID", std::to_string(id)}, {"BUFF", std::to_string(buff)},
                                      {"SON", std::to_string(son)}, {"CLASS", std::to_string(cls)},
                                      {"LV", std::to_string(lv)}});
}

// 100 leads to 101 and then to 102, whose SON of -1 ends the chain; all three share buff 3.
TEST_F(Derived, SkillInfoJoinsBuffAndLinksFollowUps) {
    ASSERT_TRUE(loadCsv("buff", {rowOf("buff", {{"ID", "3"}, {"EFFECT", "5"}, {"SPECIAL", "nil"}, {"BLOW", "nil"}})}));
    ASSERT_TRUE(loadCsv("skill", {skillRow(100, 3, 101), skillRow(101, 3, 102), skillRow(102, 0, -1),
                                  skillRow(200, 3, 200), skillRow(300, 3, 999)}));
    ASSERT_TRUE(TableUtil::instance()->initialize());
    SkillTableUtil* util = SkillTableUtil::instance();

    const SkillInfo first = util->getSkillInfo(100);
    ASSERT_NE(first.next, nullptr);
    ASSERT_NE(first.next->next, nullptr);
    EXPECT_EQ(first.next->next->skill.ID, 102);
    EXPECT_EQ(first.next->next->next, nullptr);
    EXPECT_EQ(first.buff.EFFECT, 5);
    EXPECT_FALSE(util->getSkillInfo(102).buff.isValidate()) << "BUFF 0 names no row";

    // A self-link is kept; walking it must be bounded by whoever follows it.
    const SkillInfo self = util->getSkillInfo(200);
    // SON naming the skill's own id links the stored entry to itself, so next->next is the same
    // pointer.
    EXPECT_EQ(self.next, self.next->next);
    int steps = 0;
    // The cycle never reaches nullptr, so only the cap of 4 ends this walk.
    for (const SkillInfo* p = self.next; p != nullptr && steps < 4; p = p->next) ++steps;
    EXPECT_EQ(steps, 4);

    EXPECT_EQ(util->getSkillInfo(300).next, nullptr) << "SON naming no skill";
    // An unknown id gives a copy whose ID and SON are -1 and whose next is null.
    const SkillInfo missing = util->getSkillInfo(-5);
    EXPECT_EQ(missing.skill.ID, -1);
    EXPECT_EQ(missing.skill.SON, -1);
    EXPECT_EQ(missing.next, nullptr);

    // In place: the same entries as the copies, and an empty one for ids without a row
    // (below, between and above the ids there are).
    EXPECT_EQ(util->findSkillInfo(100).skill.ID, 100);
    // findSkillInfo returns the stored entry by reference; the copy from getSkillInfo holds the
    // same next pointers.
    EXPECT_EQ(util->findSkillInfo(100).next, first.next);
    EXPECT_EQ(&util->findSkillInfo(101), first.next);
    // The list includes INT_MIN, written as -2147483647 - 1 because 2147483648 does not fit in an
    // int literal.
    for (int id : {-5, 99, 150, 201, 301, 100000, 2147483647, -2147483647 - 1}) {
        const SkillInfo& none = util->findSkillInfo(id);
        EXPECT_EQ(none.skill.ID, -1) << id;
        EXPECT_EQ(none.next, nullptr) << id;
    }
}

PBPlayerServantCoreWraper servantOf(int idType, int life, int atk, int isCaptain = 0, int captainSkill = -1) {
    PBPlayerServantCore pb;
    pb.set_idtype(idType);
    pb.set_life(life);
    pb.set_atk(atk);
    pb.set_iscaptain(isCaptain);
    pb.set_captainskill(captainSkill);
    // Every skill slot starts at -1, so no skill weight counts until setSkillId fills a slot.
    for (int i = 0; i < SERVANT_MAX_SKILL; ++i) pb.add_skillid(-1);
    PBPlayerServantCoreWraper servant;
    servant.init(pb);
    return servant;
}

TEST_F(Derived, FightPowerOfTheWorkedExample) {
    // Each fight row gives a weight: level 1, life 2, atk 3, red 4, blue 5, yellow 6, skill 7.
    ASSERT_TRUE(loadCsv("fight", {"1,level,1", "11,life,2", "12,atk,3", "13,red,4", "14,blue,5", "15,yellow,6", "3,skill,7"}));
    ASSERT_TRUE(loadCsv("hero", {rowOf("hero", {{"ID", "900001"}, {"RED", "2"}, {"BLUE", "3"}, {"YELLOW", "4"}, {"GEM1", "1"}})}));
    ASSERT_TRUE(loadCsv("buff", {rowOf("buff", {{"ID", "1"}, {"EFFECT", "15"}, {"MUN", "50"}, {"SPECIAL", "nil"}, {"BLOW", "nil"}})}));
    ASSERT_TRUE(loadCsv("skill", {skillRow(10, 1, -1, 0, 3)}));

    FightPowerParam param;
    param.m_vecServants.resize(10);
    param.m_nLevel = 10;
    // With all ten slots empty, the result is 0 even though m_nLevel is 10.
    EXPECT_EQ(FightTableUtil::instance()->calcFightPower(param), 0) << "no servant";

    param.m_vecServants[3] = servantOf(900001, 500, 100);
    // 10*1 for level, 500*2 for life, 100*3 for atk, then hero colours 2*4 + 3*5 + 4*6 = 47, for
    // 10+1000+300+47 = 1357.
    EXPECT_EQ(FightTableUtil::instance()->calcFightPower(param), 1357);

    param.m_vecServants[3].setSkillId(2, 10);  // skill LV 3, weight 7; slots of 0 or -1 add nothing
    param.m_vecServants[3].setSkillId(3, 0);
    // Skill 10 has LV 3 and the skill weight is 7, so 3*7 = 21; the slot set to 0 adds nothing.
    EXPECT_EQ(FightTableUtil::instance()->calcFightPower(param), 1357 + 21);

    // A captain whose buff has EFFECT 15 and MUN 50: every servant counts 50 more life.
    param.m_vecServants[3] = servantOf(900001, 500, 100, 1, 10);
    param.m_vecServants[5] = servantOf(123, 0, 0);  // in neither table: no colour points
    // Servant 3 is rebuilt, which drops its skill. Each servant counts 50 more life at weight 2,
    // giving +100 each. Servant 5 has no hero row, so it adds no colours, and the level counts
    // only once.
    EXPECT_EQ(FightTableUtil::instance()->calcFightPower(param), 1357 + 2 * 50 + 2 * 50);

    // A later captain's bonus of the same kind replaces the earlier one's.
    BuffTable::instance()->clearForTests();
    SkillTable::instance()->clearForTests();
    ASSERT_TRUE(loadCsv("buff", {rowOf("buff", {{"ID", "1"}, {"EFFECT", "15"}, {"MUN", "50"}, {"SPECIAL", "nil"}, {"BLOW", "nil"}}),
                                 rowOf("buff", {{"ID", "2"}, {"EFFECT", "15"}, {"MUN", "20"}, {"SPECIAL", "nil"}, {"BLOW", "nil"}})}));
    ASSERT_TRUE(loadCsv("skill", {skillRow(10, 1, -1, 0, 3), skillRow(11, 2, -1, 0, 3)}));
    param.m_vecServants[5] = servantOf(900001, 0, 0, 1, 11);
    // Skill 11's MUN of 20 replaces 50 for both servants. Servant 3 gives 1357 + 40. Servant 5
    // (hero 900001, life 0, atk 0) gives 40 for life plus 47 for colours.
    const int bothServants = 1357 + 2 * 20 + (2 * 20 + 8 + 15 + 24);
    EXPECT_EQ(FightTableUtil::instance()->calcFightPower(param), bothServants);

    // Runes: fight row 2 times each rune's LEVEL; ids without a rune add nothing.
    ASSERT_TRUE(loadCsv("magic", {rowOf("magic", {{"ID", "101"}, {"LEVEL", "3"}}), rowOf("magic", {{"ID", "102"}, {"LEVEL", "5"}})}));
    // Clearing first makes the reloaded fight table include the rune weight of 8.
    FightTable::instance()->clearForTests();
    ASSERT_TRUE(loadCsv("fight", {"1,level,1", "11,life,2", "12,atk,3", "13,red,4", "14,blue,5", "15,yellow,6", "3,skill,7",
                                  "2,rune,8"}));
    param.m_vecRunes = {101, 555, -1, 102};
    // Runes 101 and 102 have LEVEL 3 and 5, so 8*(3+5) = 64 is added; 555 and -1 have no row.
    EXPECT_EQ(FightTableUtil::instance()->calcFightPower(param), bothServants + 8 * (3 + 5));
    param.m_vecRunes.clear();

    param.m_vecServants[5] = PBPlayerServantCoreWraper();
    param.m_vecServants[3] = servantOf(900001, 95, 100);
    // No captain is left, so no buff life is added; only the rate scales life.
    param.m_nLifeRate = 10;  // 95 * 110 / 100 = 104, truncated
    EXPECT_EQ(FightTableUtil::instance()->calcFightPower(param), 10 + 2 * 104 + 300 + 8 + 15 + 24);
}

TEST_F(Derived, PriceLimitsAndMasterLevel) {
    ASSERT_TRUE(loadCsv("money", {rowOf("money", {{"ID", "8"}, {"LIMIT", "80"}}), rowOf("money", {{"ID", "9"}, {"LIMIT", "90"}}),
                                  rowOf("money", {{"ID", "10"}, {"LIMIT", "100"}})}));
    const std::pair<int, int> cases[] = {{1, 80}, {2, 90}, {3, 100}, {0, 0}, {4, 0}, {-1, 0}};
    // Kinds 1 to 3 read money rows 8 to 10; kinds 0, 4 and -1 give 0.
    for (auto [kind, limit] : cases) EXPECT_EQ(PriceTableUtil::instance()->getCorpsContributeLimit(kind), limit) << kind;

    ASSERT_TRUE(TableUtil::instance()->initialize());
    EXPECT_EQ(TableUtil::instance()->getMaxMasterLevel(), 1) << "no master rows";
    // All loaded tables are dropped, so the next initialize sees only the 60 master rows.
    TableData::resetForTests();
    std::vector<std::string> rows;
    for (int lv = 1; lv <= 60; ++lv) rows.push_back(rowOf("master", {{"LV", std::to_string(lv)}, {"EXP", "10"}}));
    ASSERT_TRUE(loadCsv("master", rows));
    ASSERT_TRUE(TableUtil::instance()->initialize());
    EXPECT_EQ(TableUtil::instance()->getMaxMasterLevel(), 60);
}

TEST_F(Derived, BuffCheckReportsMissingEffectFilesAndGoesOn) {
    auto buff = [](int id, const char* special, int stype, const char* blow, int btype) {
        return rowOf("buff", {{"ID", std::to_string(id)}, {"SPECIAL", special}, {"SPECIALTYPE", std::to_string(stype)},
                              {"BLOW", blow}, {"BLOWTYPE", std::to_string(btype)}});
    };
    // fire.png and slash.ExportJson exist under the temporary root; every other file asked for is
    // missing.
    writeFile("frameeffect/fire.png", "png");
    writeFile("effect/slash.ExportJson", "{}");
    tableEnv().searchRoot = tempDir;
    ASSERT_TRUE(loadCsv("buff", {buff(1, "nil", 1, "nil", 2), buff(2, "ice", 1, "nil", 0), buff(3, "arrow", 4, "NIL", 3),
                                 buff(4, "slash", 2, "fire", 1)}));
    EXPECT_TRUE(TableUtil::instance()->initialize());
    // One message per missing file, in row order, and initialize still succeeds. The lowercase
    // "nil" cells ask for nothing, but "NIL" is checked as a file. Row 4's slash finds its
    // ExportJson, and only the plist of fire is reported.
    EXPECT_EQ(messages, (std::vector<std::string>{"frameeffect/ice.plist资源不存在", "frameeffect/ice.png资源不存在",
                                                  "NIL.plist资源不存在", "frameeffect/fire.plist资源不存在"}));
}

TEST_F(Derived, CheckFileExistPatterns) {
    std::vector<std::string> asked;
    // The hook records each path asked for and reports it as present.
    tableEnv().fileExists = [&](const std::string& path) {
        asked.push_back(path);
        return true;
    };
    EXPECT_TRUE(TableLoadUtil::checkFileExist("^P/^V^S", "a", ".png", "b"));
    EXPECT_TRUE(TableLoadUtil::checkFileExist("^^V", "", "", "v"));
    EXPECT_TRUE(TableLoadUtil::checkFileExist("", "", "", "nil"));
    // An empty format with value "nil" returns true without asking for any file.
    EXPECT_EQ(asked, (std::vector<std::string>{"a/b.png", "v"}));
    tableEnv().fileExists = [](const std::string&) { return false; };
    EXPECT_FALSE(TableLoadUtil::checkFileExist("^V", "", "", "gone.png"));
    ASSERT_FALSE(logLines.empty());
    // An empty prefix and suffix are logged as "nil".
    EXPECT_EQ(logLines.back(), "check file[format:^V\tprefix:nil sufix:nil\tvalue:gone.png] exist failed.");
    // An unknown code after the caret stops the process on an assertion.
    EXPECT_DEATH(TableLoadUtil::checkFileExist("^X", "", "", "v"), "false");
}

TEST_F(Derived, CellMapNumbersMonstersColumnByColumn) {
    // Tiles are 107 units wide, so each cell becomes column x/107 and row y/107. 500001 goes to
    // (2,0), 500002 to (0,5) and 500003 to (1,1). Portal rows are skipped, and so is the group
    // named "other".
    writeFile("m/a.tmx",
              "<map tilewidth=\"107\" tileheight=\"107\"><objectgroup name=\"obj1\" width=\"10\" height=\"8\">"
              "<object name=\"500001\" x=\"214\" y=\"53\"/><object name=\"500002\" x=\"0\" y=\"588\"/>"
              "<object name=\"800001\" x=\"0\" y=\"0\"/><object name=\"500003\" x=\"107\" y=\"160\"/>"
              "<object name=\"800009\" x=\"107\" y=\"107\"/>"  // a portal without a row is skipped too
              "</objectgroup><objectgroup name=\"other\" width=\"1\" height=\"1\"><object name=\"7\"/></objectgroup></map>");
    writeFile("m/portals.tmx",
              "<map tilewidth=\"107\" tileheight=\"107\"><objectgroup name=\"obj1\" width=\"4\" height=\"4\">"
              "<object name=\"800002\" x=\"0\" y=\"0\"/></objectgroup></map>");
    tableEnv().searchRoot = tempDir;
    ASSERT_TRUE(loadCsv("portal", {rowOf("portal", {{"ID", "800001"}}), rowOf("portal", {{"ID", "800002"}})}));
    auto map = [](int id, int type, int chapter, int point, const char* file) {
        return rowOf("map", {{"ID", std::to_string(id)}, {"TYPE", std::to_string(type)}, {"CHAPTER", std::to_string(chapter)},
                             {"POINT", std::to_string(point)}, {"NAME", file}});
    };
    // Maps 1 and 3 share chapter 1, point 2, and map 2 is type 2 and holds only a portal.
    ASSERT_TRUE(loadCsv("map", {map(1, 1, 1, 2, "m/a.tmx"), map(2, 2, 0, 0, "m/portals.tmx"), map(3, 1, 1, 2, "m/a.tmx")}));
    ASSERT_TRUE(TableUtil::instance()->initialize()) << (messages.empty() ? "" : messages[0]);

    CellMapTableUtil* util = CellMapTableUtil::instance();
    EXPECT_TRUE(util->isMapAvailable(1));
    // Monsters are numbered by column first, then row.
    const int expected[][3] = {{0, 5, 500002}, {1, 1, 500003}, {2, 0, 500001}};
    for (int i = 0; i < 3; ++i) {
        const MonsterIndex m = util->getMonsterIndex(1, i);
        EXPECT_EQ(m.x, expected[i][0]);
        EXPECT_EQ(m.y, expected[i][1]);
        EXPECT_EQ(m.id, expected[i][2]);
    }
    // An index past the last monster gives an entry whose id is 0.
    EXPECT_EQ(util->getMonsterIndex(1, 3).id, 0);
    EXPECT_EQ(util->findMonsterIndex(1, 1, 1), 1);
    // Map 2 has no monster, so no position matches and the result is -1.
    EXPECT_EQ(util->findMonsterIndex(2, 0, 0), -1);
    const auto groups = util->getCellMapGroups();
    ASSERT_EQ(groups.size(), 1u);
    // Chapter 1 is groups[0]; point 2 is its entry 1, and entry 0 has no row and is invalid.
    ASSERT_EQ(groups[0].size(), 2u);
    EXPECT_FALSE(groups[0][0].isValidate());
    EXPECT_EQ(groups[0][1].ID, 3) << "later row wins a shared place";
}

TEST_F(Derived, MapFilesKeepTheLastOfARepeatedAttributeAndWholeSortKeys) {
    struct Case {
        const char* name;
        const char* content;
        std::vector<std::pair<int, long long>> idAndOrder;  // in numbering order
    };
    // When an attribute repeats, its last value wins, so tile width 107, group obj1 and x 214
    // apply. Attributes in the XML comment are ignored, and spaces around "=" and single quotes
    // are accepted. The order is column*width + row: 500001 at column 2, row 0 with width 10 gives
    // 20.
    const Case cases[] = {
        {"repeated attributes",
         "<?xml version=\"1.0\"?><!-- x=\"1\" x=\"2\" --><map tilewidth=\"1\" tilewidth=\"107\" tileheight=\"107\">"
         "<objectgroup name=\"x\" name=\"obj1\" width=\"10\" height=\"8\">"
         "<object name=\"500001\" x=\"0\" x = '214' y=\"53\"/><object name=\"500002\" y=\"0\" x=\"0\"></object>"
         "</objectgroup></map>",
         {{500002, 0}, {500001, 20}}},
        {"sort key beyond 32 bits",
         "<map tilewidth=\"107\" tileheight=\"107\"><objectgroup name=\"obj1\" width=\"2000000000\" height=\"8\">"
         "<object name=\"500001\" x=\"214\" y=\"0\"/><object name=\"500002\" x=\"107\" y=\"374\"/>"
         "</objectgroup></map>",
         {{500002, 2000000003LL}, {500001, 4000000000LL}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<MonsterIndex> monsters;
        std::string error;
        ASSERT_TRUE(CellMapTableUtil::readMapFile(c.content, monsters, error)) << error;
        ASSERT_EQ(monsters.size(), c.idAndOrder.size());
        for (size_t i = 0; i < monsters.size(); ++i) {
            EXPECT_EQ(monsters[i].id, c.idAndOrder[i].first) << i;
            EXPECT_EQ(monsters[i].order, c.idAndOrder[i].second) << i;
        }
    }
}

// Each bad file makes only map 4 unavailable; initialize still succeeds with no messages, and
// good.tmx in map 5 still loads.
TEST_F(Derived, BadMapFilesLeaveOnlyTheirMapUnavailable) {
    struct Case {
        const char* name;
        const char* content;  // nullptr: no file
    };
    const Case cases[] = {
        {"missing file", nullptr},
        {"not XML", "<map"},
        {"no tile size", "<map><objectgroup name=\"obj1\" width=\"1\" height=\"1\"/></map>"},
        {"no object group", "<map tilewidth=\"1\" tileheight=\"1\"/>"},
        {"first group not obj1", "<map tilewidth=\"1\" tileheight=\"1\"><objectgroup name=\"x\" width=\"1\" height=\"1\"/></map>"},
        {"zero width", "<map tilewidth=\"1\" tileheight=\"1\"><objectgroup name=\"obj1\" width=\"0\" height=\"1\"/></map>"},
        {"position beyond 32 bits",
         "<map tilewidth=\"1\" tileheight=\"1\"><objectgroup name=\"obj1\" width=\"1\" height=\"1\">"
         "<object name=\"500001\" x=\"99999999999999\" y=\"0\"/></objectgroup></map>"},
        {"unknown object kind",
         "<map tilewidth=\"1\" tileheight=\"1\"><objectgroup name=\"obj1\" width=\"1\" height=\"1\"><object name=\"300001\"/>"
         "</objectgroup></map>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TableData::resetForTests();
        messages.clear();
        // The directory is wiped each round so that the missing-file case really has no file.
        std::filesystem::remove_all(tempDir + "/m");
        if (c.content) writeFile("m/bad.tmx", c.content);
        tableEnv().searchRoot = tempDir;
        logLines.clear();
        writeFile("m/good.tmx", "<map tilewidth=\"107\" tileheight=\"107\"><objectgroup name=\"obj1\" width=\"2\" "
                                "height=\"2\"><object name=\"500001\" x=\"107\" y=\"107\"/></objectgroup></map>");
        ASSERT_TRUE(loadCsv("map", {rowOf("map", {{"ID", "4"}, {"TYPE", "2"}, {"NAME", "m/bad.tmx"}}),
                                    rowOf("map", {{"ID", "5"}, {"TYPE", "2"}, {"NAME", "m/good.tmx"}})}));
        EXPECT_TRUE(TableUtil::instance()->initialize());
        EXPECT_TRUE(messages.empty());
        CellMapTableUtil* util = CellMapTableUtil::instance();
        EXPECT_FALSE(util->isMapAvailable(4));
        EXPECT_EQ(util->getMonsterCount(4), 0) << "nothing of a refused file is kept";
        EXPECT_TRUE(util->isMapAvailable(5)) << "the maps after it are read";
        EXPECT_EQ(util->getMonsterCount(5), 1);
        bool named = false;
        // The log must name both the file and its map.csv ID and say the map is unavailable.
        for (const std::string& line : logLines)
            named = named || (line.find("m/bad.tmx (map.csv ID 4)") != std::string::npos &&
                              line.find("unavailable") != std::string::npos);
        EXPECT_TRUE(named);
    }
}

// Each bad value makes initialize fail with exactly one message in the form
// file.csv中COLUMN的值VALUE无效(KEY=id), where the key is GUIDEID for newguide. The hero rows show that
// a GEM1 left unset is refused as 0 and that GEM2 is checked even when GEM1 is valid.
TEST_F(Derived, ValuesThatWouldCrashLaterAreRefusedAtLoad) {
    struct Case {
        const char* table;
        std::map<std::string, std::string> cells;
        const char* message;
    };
    const Case cases[] = {
        {"checkpoint", {{"ID", "5"}, {"CHAPTER", "1"}, {"POINT", "2147483647"}}, "checkpoint.csv中POINT的值2147483647无效(ID=5)"},
        {"checkpoint", {{"ID", "6"}, {"CHAPTER", "0"}, {"POINT", "1"}}, "checkpoint.csv中CHAPTER的值0无效(ID=6)"},
        {"checkpoint", {{"ID", "7"}, {"CHAPTER", "1"}, {"POINT", "-1"}}, "checkpoint.csv中POINT的值-1无效(ID=7)"},
        {"map", {{"ID", "2"}, {"TYPE", "1"}, {"CHAPTER", "100"}, {"POINT", "1"}}, "map.csv中CHAPTER的值100无效(ID=2)"},
        {"magic", {{"ID", "101"}, {"CONSUME1", "5"}}, "magic.csv中CONSUME1的值5无效(ID=101)"},
        {"singlemonster", {{"ID", "100001"}, {"GEM1", "0"}}, "singlemonster.csv中GEM1的值0无效(ID=100001)"},
        {"hero", {{"ID", "900001"}}, "hero.csv中GEM1的值0无效(ID=900001)"},
        {"hero", {{"ID", "900002"}, {"GEM2", "-3"}, {"GEM1", "5"}}, "hero.csv中GEM2的值-3无效(ID=900002)"},
        {"jfshop", {{"ID", "32"}}, "jfshop.csv中ID的值32无效(ID=32)"},
        {"newguide", {{"GUIDEID", "1"}, {"RESULTPARA5", "257"}, {"RESULTPARA6", "1"}}, "newguide.csv中RESULTPARA5的值257无效(GUIDEID=1)"},
        {"newguide", {{"GUIDEID", "2"}, {"RESULTPARA5", "1"}, {"RESULTPARA6", "0"}}, "newguide.csv中RESULTPARA6的值0无效(GUIDEID=2)"},
        {"newguide", {{"GUIDEID", "3"}, {"RESULTPARA5", "1"}, {"RESULTPARA6", "1"}, {"CONDITIONTYPE", "1"}, {"CONDITIONPARA2", "0"}},
         "newguide.csv中CONDITIONPARA2的值0无效(GUIDEID=3)"},
        {"jtshop", {{"ID", "2000000000"}}, "jtshop.csv中ID的值2000000000无效(ID=2000000000)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        TableData::resetForTests();
        messages.clear();
        ASSERT_TRUE(loadCsv(c.table, {rowOf(c.table, c.cells)}));
        EXPECT_FALSE(TableUtil::instance()->initialize());
        EXPECT_EQ(messages, std::vector<std::string>{c.message});
    }
}

TEST_F(Derived, LevelsAndDivisorsThatTheFormatAllowsLoad) {
    struct Case {
        const char* name;
        const char* table;
        std::vector<std::map<std::string, std::string>> rows;
        int maxMasterLevel;
    };
    // All these values load without a message. The maximum master level is the highest LV present,
    // with 1 as its floor: only level 0 gives 1, and levels 1 and 3 give 3. Tables other than
    // master leave it at 1.
    const Case cases[] = {
        {"master with only level 0", "master", {{{"LV", "0"}, {"EXP", "10"}}}, 1},
        {"master levels with a gap", "master", {{{"LV", "1"}, {"EXP", "10"}}, {{"LV", "3"}, {"EXP", "10"}}}, 3},
        {"master experience 0", "master", {{{"LV", "1"}, {"EXP", "0"}}, {{"LV", "2"}, {"EXP", "-4"}}}, 2},
        {"legion starting at level 2", "legion", {{{"LV", "2"}, {"LV1", "10"}}}, 1},
        {"legion LV1 0", "legion", {{{"LV", "1"}, {"LV1", "0"}}}, 1},
        {"arena MONEY1 0", "arena", {{{"ID", "5"}, {"MONEY1", "0"}}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TableData::resetForTests();
        messages.clear();
        std::vector<std::string> rows;
        for (const auto& cells : c.rows) rows.push_back(rowOf(c.table, cells));
        ASSERT_TRUE(loadCsv(c.table, rows));
        EXPECT_TRUE(TableUtil::instance()->initialize());
        EXPECT_TRUE(messages.empty());
        EXPECT_EQ(TableUtil::instance()->getMaxMasterLevel(), c.maxMasterLevel);
    }
}

TEST_F(Derived, SkillIndexByFamilyAndRandomSkillCache) {
    auto skill = [](int id, int cls, int lv, int exclusion) {
        return rowOf("skill", {{"ID", std::to_string(id)}, {"CLASS", std::to_string(cls)}, {"LV", std::to_string(lv)},
                               {"EXCLUSION", std::to_string(exclusion)}, {"SON", "-1"}});
    };
    ASSERT_TRUE(loadCsv("skill", {skill(10, 1, 1, 3), skill(11, 1, 2, 4), skill(13, 2, 1, 5), skill(12, 2, 1, 6)}));
    std::map<std::string, std::string> heroSkills{{"HEROID", "900001"}};
    // Cells 1 to 4 name skills 10 to 13, and cells 5 to 15 name ids 105 to 115, which have no
    // skill row.
    for (int k = 1; k <= 15; ++k) heroSkills["RANDOMSKILL" + std::to_string(k)] = std::to_string(k <= 4 ? 9 + k : 100 + k);
    ASSERT_TRUE(loadCsv("randomskill", {rowOf("randomskill", heroSkills), rowOf("randomskill", {{"HEROID", "900002"}})}));
    ASSERT_TRUE(TableUtil::instance()->initialize());

    const auto& index = TableUtil::instance()->skillIndex();
    // The index maps CLASS to LV to id; 12 and 13 share class 2, level 1, and 13 is kept.
    const std::map<int, std::map<int, int>> expectedIndex{{1, {{1, 10}, {2, 11}}}, {2, {{1, 13}}}};
    EXPECT_EQ(index, expectedIndex) << "the higher id keeps a shared (CLASS, LV)";

    const auto& cache = TableUtil::instance()->randomSkillCache();
    ASSERT_EQ(cache.size(), 2u);
    const std::vector<TableUtil::SkillElementCache>& first = cache.at(900001);
    ASSERT_EQ(first.size(), 15u);
    // Known skills carry their EXCLUSION, while ids with no row keep their id with exclusion 0;
    // the expected ids follow the cell order.
    const std::pair<int, int> expected[] = {{10, 3}, {11, 4}, {12, 6}, {13, 5}, {105, 0}, {115, 0}};
    const size_t places[] = {0, 1, 2, 3, 4, 14};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(first[places[i]].skillId, expected[i].first) << places[i];
        EXPECT_EQ(first[places[i]].exclusion, expected[i].second) << places[i];
    }
    // Hero 900002 sets no RANDOMSKILL cells, yet it still gets fifteen entries, the first with
    // skillId 0.
    ASSERT_EQ(cache.at(900002).size(), 15u) << "cells naming no skill still give fifteen entries";
    EXPECT_EQ(cache.at(900002)[0].skillId, 0);
}

TEST(ItemIdTypeTest, BlockOfAnId) {
    // An id rounds down to its block of 100000: 123456 gives 100000, and 4294967295 gives
    // 4294900000.
    const std::pair<unsigned, unsigned> cases[] = {{0, 0}, {99999, 0}, {100000, 100000}, {123456, 100000},
                                                   {200001, 200000}, {4294967295u, 4294900000u}};
    for (auto [id, type] : cases) EXPECT_EQ(ItemIdType::idType(id), type) << id;
}

}  // namespace
