#pragma once
// Fight power of a line-up, weighted by the rows of fight.csv.
#include <vector>

#include "cscommon/msg/PlayerRecordWrapers.h"

struct FightPowerParam {
    std::vector<PBPlayerServantCoreWraper> m_vecServants;  // empty places have IdType -1
    std::vector<int> m_vecRunes;
    int m_nLevel = 0;
    int m_nLifeRate = 0;
    int m_nAtkRate = 0;
};

class FightTableUtil {
public:
    static FightTableUtil* instance();
    bool initialize() { return true; }

    int calcFightPower(const FightPowerParam& param) const;
    // The player's line-up as screens hold it: level, the placed servants, the equipped runes.
    int calcFightPower(int level, const std::vector<PBPlayerServantCoreWraper>& servants,
                       const std::vector<int>& runeIds) const;

private:
    FightTableUtil() = default;
};
