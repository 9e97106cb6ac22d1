#pragma once
// Every skill joined with its buff row and its follow-up skill, built once at start-up
// for the battle engine.
#include <map>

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

    void resetForTests() { m_mapSkillInfos.clear(); }

private:
    SkillTableUtil() = default;

    std::map<int, SkillInfo> m_mapSkillInfos;
};
