/*
 * Fills a fight-power parameter set with the level, the servant records and the rune ids, and
 * returns the fight table's result for it.
 */
#include "Classes/arena/ArenaFightPower.h"

#include "cscommon/table/FightTableUtil.h"

int arenaFightPower(int level, const std::vector<PBPlayerServantCoreWraper>& servants, const std::vector<int>& runeIds)
{
    FightPowerParam param;
    param.m_nLevel = level;
    param.m_vecServants = servants;
    param.m_vecRunes = runeIds;
    return FightTableUtil::instance()->calcFightPower(param);
}
