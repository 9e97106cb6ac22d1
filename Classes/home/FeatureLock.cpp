/*
 * Decides whether a feature is locked for a player level, from the level-up table row each feature
 * maps to.
 */
#include "Classes/home/FeatureLock.h"

#include "cscommon/table/PlayerLvUpTable.h"

namespace featurelock {

int openRow(Feature feature)
{
    switch (feature) {
    case Feature::RuneForge: return 1;
    case Feature::TrialTower: return 3;
    case Feature::Arena: return 7;
    case Feature::WildBattles: return 11;
    }
    // A feature without a case maps to row 0.
    return 0;
}

Lock lockOf(Feature feature, int playerLevel)
{
    const PlayerLvUpElement row = PlayerLvUpTable::instance()->getPlayerLvUpElement(openRow(feature));
    Lock lock;
    if (playerLevel < row.LV) {
        lock.locked = true;
        lock.text = row.TEXT3;
    }
    return lock;
}

} // namespace featurelock
