#include "cscommon/table/SkillTableUtil.h"

SkillTableUtil* SkillTableUtil::instance() {
    static SkillTableUtil sInstance;
    return &sInstance;
}

bool SkillTableUtil::initialize() {
    for (const SkillElement& skill : SkillTable::instance()->getAllSkillElement()) {
        SkillInfo& info = m_mapSkillInfos[skill.ID];
        info.skill = skill;
        info.buff = BuffTable::instance()->getBuffElement(skill.BUFF);
        info.next = nullptr;
    }
    // Entries are never erased, so pointers into the map stay valid.
    for (auto& entry : m_mapSkillInfos) {
        const int son = entry.second.skill.SON;
        if (son == -1) continue;
        auto target = m_mapSkillInfos.find(son);
        if (target != m_mapSkillInfos.end()) entry.second.next = &target->second;
    }
    return true;
}

SkillInfo SkillTableUtil::getSkillInfo(int skillId) { return m_mapSkillInfos[skillId]; }
