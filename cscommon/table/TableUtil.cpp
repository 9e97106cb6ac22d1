/*
 * Builds lookup indices over the loaded tables once checkLoadedTables passes, then initializes the
 * other table utilities in a fixed order, and the result of initialize decides whether loading
 * goes on. The singleton's maps are filled here and read through const getters. Rune levels are
 * grouped by CLASS, checkpoints are grouped by chapter and placed at their Section index, and the
 * highest master level is kept. Optional and VIP lookups skip the indices and read their tables
 * row by row. resetForTests empties the maps and some utilities so that initialize can run again.
 */
#include "cscommon/table/TableUtil.h"

#include "cscommon/table/BuffTableUtil.h"
#include "cscommon/table/CellMapTableUtil.h"
#include "cscommon/table/CheckpointTableUtil.h"
#include "cscommon/table/CorpsTableUtil.h"
#include "cscommon/table/DanTableUtil.h"
#include "cscommon/table/FightTableUtil.h"
#include "cscommon/table/MasterTable.h"
#include "cscommon/table/MonsterGroupTableUtil.h"
#include "cscommon/table/OptionalTable.h"
#include "cscommon/table/PriceTableUtil.h"
#include "cscommon/table/RandomskillTable.h"
#include "cscommon/table/RuneTable.h"
#include "cscommon/table/RuneTableUtil.h"
#include "cscommon/table/SkillTable.h"
#include "cscommon/table/SkillTableUtil.h"
#include "cscommon/table/TableCheck.h"
#include "cscommon/table/UITextTableUtil.h"
#include "cscommon/table/VIPTable.h"
#include "platform/base/VeAssert.h"

// A function-local static is built on first call, and C++11 makes that first construction
// thread-safe.
TableUtil* TableUtil::instance() {
    static TableUtil sInstance;
    return &sInstance;
}

bool TableUtil::initialize() {
    // Bad cells that would otherwise crash a battle or a screen much later are refused
    // here, with file, column and key, before any index relies on them.
    if (!checkLoadedTables()) return false;

    // The inner map keeps levels sorted, and a later row with the same CLASS and LV overwrites the
    // earlier ID.
    for (const SkillElement& skill : SkillTable::instance()->getAllSkillElement())
        m_mapSkillLevels[skill.CLASS][skill.LV] = skill.ID;

    // operator[] creates the HEROID entry on first sight, so a hero that appears in several rows
    // gets 15 more slots appended for each row.
    for (const RandomskillElement& row : RandomskillTable::instance()->getAllRandomskillElement()) {
        std::vector<SkillElementCache>& list = m_mapRandomSkills[row.HEROID];
        for (int skillId : {row.RANDOMSKILL1, row.RANDOMSKILL2, row.RANDOMSKILL3, row.RANDOMSKILL4, row.RANDOMSKILL5,
                            row.RANDOMSKILL6, row.RANDOMSKILL7, row.RANDOMSKILL8, row.RANDOMSKILL9, row.RANDOMSKILL10,
                            row.RANDOMSKILL11, row.RANDOMSKILL12, row.RANDOMSKILL13, row.RANDOMSKILL14,
                            row.RANDOMSKILL15}) {
            const SkillElement skill = SkillTable::instance()->getSkillElement(skillId);
            // Every slot is kept, even one whose id is not a valid skill row (its exclusion is
            // then 0), so positions stay aligned with RANDOMSKILL1..15.
            list.push_back({skillId, skill.isValidate() ? skill.EXCLUSION : 0});
        }
    }

    // Grouped by CLASS, then Level, so getNextLevelRuneId can step one level up; a duplicate
    // (CLASS, Level) keeps the last ID.
    for (const RuneElement& rune : RuneTable::instance()->getAllRuneElement())
        m_mapRuneLevels[rune.CLASS][rune.Level] = rune.ID;

    // Each chapter's list is padded with default, invalid elements up to Section, so a checkpoint
    // sits at its Section index; Sections 1 and 3 give a list of 4 with slots 0 and 2 empty, and a
    // repeated Section keeps the last row.
    for (const CheckpointElement& checkpoint : CheckpointTable::instance()->getAllCheckpointElement()) {
        std::vector<CheckpointElement>& list = m_mapChapterCheckpoints[checkpoint.Chapter];
        while (list.size() <= static_cast<size_t>(checkpoint.Section)) list.emplace_back();
        list[static_cast<size_t>(checkpoint.Section)] = checkpoint;
    }

    // Starting at 1 means an empty master table, or one whose levels are all below 1, still
    // reports 1.
    m_nMaxMasterLevel = 1;
    for (const MasterElement& master : MasterTable::instance()->getAllMasterElement())
        if (master.LV > m_nMaxMasterLevel) m_nMaxMasterLevel = master.LV;

    // initialize does not return false on any of these nine results; only CellMapTableUtil and
    // BuffTableUtil below can fail it.
    VE_ASSERT(CheckpointTableUtil::instance()->initialize(), "false");
    VE_ASSERT(PriceTableUtil::instance()->initialize(), "false");
    VE_ASSERT(FightTableUtil::instance()->initialize(), "false");
    VE_ASSERT(SkillTableUtil::instance()->initialize(), "false");
    VE_ASSERT(UITextTableUtil::instance()->initialize(), "false");
    VE_ASSERT(MonsterGroupTableUtil::instance()->initialize(), "false");
    VE_ASSERT(RuneTableUtil::instance()->initialize(), "false");
    VE_ASSERT(CorpsTableUtil::instance()->initialize(), "false");
    VE_ASSERT(DanTableUtil::instance()->initialize(), "false");

    // BuffTableUtil is not initialized when CellMapTableUtil fails.
    if (!CellMapTableUtil::instance()->initialize()) return false;
    return BuffTableUtil::instance()->initialize();
}

// Finds the rune's CLASS and Level and returns the ID stored at Level + 1 in that CLASS; a rune of
// CLASS 5, Level 2 yields m_mapRuneLevels[5][3]. The result is -1 when the rune's ID reads -1 or
// there is no next level.
int TableUtil::getNextLevelRuneId(int runeId) const {
    const RuneElement rune = RuneTable::instance()->getRuneElement(runeId);
    if (rune.ID == -1) return -1;
    auto family = m_mapRuneLevels.find(rune.CLASS);
    if (family == m_mapRuneLevels.end()) return -1;
    auto next = family->second.find(rune.Level + 1);
    return next == family->second.end() ? -1 : next->second;
}

// Returns a copy that includes the padding slots, so callers must test isValidate; an unknown
// chapter gives an empty vector.
std::vector<CheckpointElement> TableUtil::getChapterCheckpoints(int chapter) const {
    auto it = m_mapChapterCheckpoints.find(chapter);
    return it == m_mapChapterCheckpoints.end() ? std::vector<CheckpointElement>() : it->second;
}

// Scans the chapter's list and skips padding slots; a missing chapter or point yields a default
// element whose isValidate is false.
CheckpointElement TableUtil::getCheckpoint(int chapter, int point) const {
    auto it = m_mapChapterCheckpoints.find(chapter);
    if (it != m_mapChapterCheckpoints.end())
        for (const CheckpointElement& checkpoint : it->second)
            if (checkpoint.isValidate() && checkpoint.Section == point) return checkpoint;
    return CheckpointElement();
}

// A missing number gives 0, which cannot be told apart from a stored 0.
int TableUtil::getOptionalValue(int number) const {
    const OptionalElement option = OptionalTable::instance()->getOptionalElement(number);
    return option.isValidate() ? option.VALUE : 0;
}

// kind picks a column in VIP table order from PRICE (1) to GROUP (13); an invalid VIP level or a
// kind outside 1..13 gives -1.
int TableUtil::getVipValue(int kind, int vipLevel) const {
    const VIPElement vip = VIPTable::instance()->getVIPElement(vipLevel);
    if (!vip.isValidate()) return -1;
    switch (kind) {
        case 1: return vip.PRICE;
        case 2: return vip.PASS;
        case 3: return vip.SWEEP;
        case 4: return vip.DIAMOND;
        case 5: return vip.GOLD;
        case 6: return vip.BUYPOWER;
        case 7: return vip.BUYGOLD;
        case 8: return vip.DUNGEON1;
        case 9: return vip.DUNGEON2;
        case 10: return vip.TOWER;
        case 11: return vip.RANDOM;
        case 12: return vip.ARENA;
        case 13: return vip.GROUP;
        default: return -1;
    }
}

// Clears only this object's indices and calls resetForTests on four utilities (Skill, Rune,
// CellMap, Corps); the loaded tables stay as they are.
void TableUtil::resetForTests() {
    TableUtil* util = instance();
    util->m_mapSkillLevels.clear();
    util->m_mapRandomSkills.clear();
    util->m_mapRuneLevels.clear();
    util->m_mapChapterCheckpoints.clear();
    // Matches the member default, so getMaxMasterLevel reads 1 until initialize runs again.
    util->m_nMaxMasterLevel = 1;
    SkillTableUtil::instance()->resetForTests();
    RuneTableUtil::instance()->resetForTests();
    CellMapTableUtil::instance()->resetForTests();
    CorpsTableUtil::instance()->resetForTests();
}
