#pragma once
// Every skill joined with its buff row and its follow-up skill, built once at start-up
// for the battle engine.
#include <map>
#include <vector>

#include "cscommon/table/BuffTable.h"
#include "cscommon/table/SkillTable.h"

struct SkillInfo {
    SkillElement skill;
    BuffElement buff;
    // The follow-up (SON) skill's entry in the utility's map; may point to itself or form
    // a cycle, so whoever follows it must bound the walk.
    const SkillInfo* next = nullptr;
};

class SkillTableUtil {
public:
    static SkillTableUtil* instance();
    bool initialize();

    // A copy of the skill's info; an id without a skill row gets (and keeps) an empty one.
    SkillInfo getSkillInfo(int skillId);
    // The skill's info in place (an empty one for an id without a skill row), for the battle
    // engine, which looks skills up every turn. Valid until the tables are reset.
    const SkillInfo& findSkillInfo(int skillId) const;

    void resetForTests() {
        m_mapSkillInfos.clear();
        m_byOffset.clear();
    }

private:
    SkillTableUtil() = default;

    std::map<int, SkillInfo> m_mapSkillInfos;
    // The entries by id - m_nFirstId, when the ids span a modest range (empty otherwise):
    // a battle looks up every hero's skills when it starts.
    std::vector<const SkillInfo*> m_byOffset;
    int m_nFirstId = 0;
};
