/*
 * Maps each feature to its playerlvup row and compares that row's LV with the player's level. For
 * RuneUpgrade, lockOf checks the forge's row first.
 */
#include "Classes/common/FeatureLock.h"

#include "cscommon/table/PlayerLvUpTable.h"

namespace featurelock {

int openRow(Feature feature)
{
    switch (feature) {
    case Feature::RuneForge: return 1;
    case Feature::RuneUpgrade: return 6;
    case Feature::TrialTower: return 3;
    case Feature::Arena: return 7;
    case Feature::WildBattles: return 11;
    }
    // A value outside the enum falls through to row 0.
    return 0;
}

namespace {

Lock rowLock(int rowId, int playerLevel)
{
    const PlayerLvUpElement row = PlayerLvUpTable::instance()->getPlayerLvUpElement(rowId);
    Lock lock;
    // Locked only strictly below LV, so a player exactly at the row's level has the feature.
    if (playerLevel < row.LV) {
        lock.locked = true;
        lock.text = row.TEXT3;
    }
    return lock;
}

} // namespace

Lock lockOf(Feature feature, int playerLevel)
{
    if (feature == Feature::RuneUpgrade) {
        const Lock forge = rowLock(openRow(Feature::RuneForge), playerLevel);
        if (forge.locked)
            return forge;
    }
    return rowLock(openRow(feature), playerLevel);
}

} // namespace featurelock
