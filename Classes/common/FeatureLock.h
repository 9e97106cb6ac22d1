#pragma once
// The features the player's level opens. The main map's buildings, the forge's upgrade tab and a
// task's go button lead to the same screens, so all ask this one rule: no road opens a screen
// another calls locked.
#include <string>

namespace featurelock {

// RuneUpgrade is reached through the forge only, so the forge's lock holds for it as well.
enum class Feature { RuneForge, RuneUpgrade, TrialTower, Arena, WildBattles };

// The playerlvup row whose LV opens the feature.
int openRow(Feature feature);

struct Lock {
    bool locked = false;
    std::string text;   // the row's TEXT3 ("Opens at level 12: ..."), while locked
};
// The lock of a feature for a player of this level. A row the table lacks opens from the start,
// as the buildings always did.
Lock lockOf(Feature feature, int playerLevel);

} // namespace featurelock
