#pragma once
// Fight power of a line-up, weighted by the rows of fight.csv.
#include <array>
#include <cstddef>
#include <vector>

// One place of a line-up, as much of a servant record as the computation reads.
struct FightServant {
    int IdType = -1;  // hero or single-monster id; -1 for an empty place
    int IsCaptain = 0;
    int CaptainSkill = -1;
    int Life = 0;
    int Atk = 0;
    std::array<int, 6> SkillId{{-1, -1, -1, -1, -1, -1}};

    int getSkillId(int slot) const { return SkillId[static_cast<size_t>(slot)]; }
};

struct FightPowerParam {
    std::vector<FightServant> m_vecServants;
    std::vector<int> m_vecRunes;
    int m_nLevel = 0;
    int m_nLifeRate = 0;
    int m_nAtkRate = 0;
};

class FightTableUtil {
public:
    static FightTableUtil* instance();
    bool initialize() { return true; }

    int calcFightPower(FightPowerParam param) const;

private:
    FightTableUtil() = default;
};
