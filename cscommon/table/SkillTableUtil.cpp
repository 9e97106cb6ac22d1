/*
 * Joins each skill row with its buff row in a map keyed by skill id, then links each entry to its
 * SON skill's entry. Where the ids span at most 65536 values, it also builds a dense pointer array
 * indexed by id minus the first id. findSkillInfo uses that array when it exists, falls back to
 * the map otherwise, and returns one shared empty info for unknown ids. initialize needs
 * SkillTable and BuffTable already loaded. Both the links and the array point into the map.
 */
#include "cscommon/table/SkillTableUtil.h"

namespace {
// Ids spread wider than this are looked up in the map.
constexpr long long kMaxIndexedSpan = 1 << 16;
}  // namespace

SkillTableUtil* SkillTableUtil::instance() {
    static SkillTableUtil sInstance;
    return &sInstance;
}

bool SkillTableUtil::initialize() {
    for (const SkillElement& skill : SkillTable::instance()->getAllSkillElement()) {
        // operator[] creates the entry on first sight of an id. Keys from the table are unique, so
        // each id is written once.
        SkillInfo& info = m_mapSkillInfos[skill.ID];
        info.skill = skill;
        info.buff = BuffTable::instance()->getBuffElement(skill.BUFF);
        info.next = nullptr;
    }
    // Entries are never erased, so pointers into the map stay valid.
    for (auto& entry : m_mapSkillInfos) {
        const int son = entry.second.skill.SON;
        // A SON of -1 leaves next null, and so does a SON with no skill row.
        if (son == -1) continue;
        auto target = m_mapSkillInfos.find(son);
        if (target != m_mapSkillInfos.end()) entry.second.next = &target->second;
    }
    // Cleared first, so that an empty or widely spread table does not keep an array from an
    // earlier initialize.
    m_byOffset.clear();
    if (!m_mapSkillInfos.empty()) {
        const long long first = m_mapSkillInfos.begin()->first;
        // Computed in 64 bits because ids near INT_MIN and INT_MAX would overflow an int. For
        // example, ids 1001..1350 give a span of 350.
        const long long span = static_cast<long long>(m_mapSkillInfos.rbegin()->first) - first + 1;
        // A wider spread leaves m_byOffset empty, which sends every findSkillInfo call to the map.
        if (span <= kMaxIndexedSpan) {
            m_nFirstId = static_cast<int>(first);
            m_byOffset.assign(static_cast<size_t>(span), nullptr);
            for (const auto& entry : m_mapSkillInfos)
                m_byOffset[static_cast<size_t>(static_cast<long long>(entry.first) - first)] = &entry.second;
        }
    }
    return true;
}

// operator[] inserts a default entry for an unknown id, which is why this method is not const.
SkillInfo SkillTableUtil::getSkillInfo(int skillId) { return m_mapSkillInfos[skillId]; }

const SkillInfo& SkillTableUtil::findSkillInfo(int skillId) const {
    static const SkillInfo kNone;
    if (!m_byOffset.empty()) {
        const long long offset = static_cast<long long>(skillId) - m_nFirstId;
        // Ids outside first..first+size-1 cannot be in the map.
        if (offset < 0 || offset >= static_cast<long long>(m_byOffset.size())) return kNone;
        const SkillInfo* info = m_byOffset[static_cast<size_t>(offset)];
        // Gaps between ids hold nullptr. With ids 1001 and 1003, skill 1002 sits at offset 1 and
        // returns kNone.
        return info ? *info : kNone;
    }
    const auto it = m_mapSkillInfos.find(skillId);
    return it != m_mapSkillInfos.end() ? it->second : kNone;
}
