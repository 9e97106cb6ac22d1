#pragma once
// Indices over the loaded tables that a single-row lookup cannot answer (rune level
// chain, chapter lists, highest master level), built once as the last step of loading,
// together with the other table utilities.
#include <map>
#include <vector>

#include "cscommon/table/CheckpointTable.h"

class TableUtil {
public:
    // One place of a hero's random-skill list with the EXCLUSION of the skill it names
    // (0 when the skill table lacks it).
    struct SkillElementCache {
        int skillId = -1;
        int exclusion = 0;
    };

    static TableUtil* instance();

    // Checks the loaded data, builds the indices and utilities; false fails loading.
    bool initialize();

    int getNextLevelRuneId(int runeId) const;
    std::vector<CheckpointElement> getChapterCheckpoints(int chapter) const;
    CheckpointElement getCheckpoint(int chapter, int point) const;
    int getMaxMasterLevel() const { return m_nMaxMasterLevel; }
    int getOptionalValue(int number) const;
    int getVipValue(int kind, int vipLevel) const;

    // Read-only views of the skill index by (CLASS, LV) and of the random-skill cache by
    // HEROID; nothing in the game reads them yet.
    const std::map<int, std::map<int, int>>& skillIndex() const { return m_mapSkillLevels; }
    const std::map<int, std::vector<SkillElementCache>>& randomSkillCache() const { return m_mapRandomSkills; }

    // Test tooling: forgets the indices of this and every utility.
    static void resetForTests();

private:
    TableUtil() = default;

    std::map<int, std::map<int, int>> m_mapSkillLevels;
    std::map<int, std::vector<SkillElementCache>> m_mapRandomSkills;
    std::map<int, std::map<int, int>> m_mapRuneLevels;
    std::map<int, std::vector<CheckpointElement>> m_mapChapterCheckpoints;
    int m_nMaxMasterLevel = 1;
};
