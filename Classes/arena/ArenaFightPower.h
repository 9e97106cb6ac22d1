#pragma once
// The fight power of a line-up as the arena shows it (no inspire bonus). Kept apart from the
// player model's header, which declares a lineup record of the same name for its own use.
#include "cscommon/msg/PlayerRecordWrapers.h"

#include <vector>

int arenaFightPower(int level, const std::vector<PBPlayerServantCoreWraper>& servants, const std::vector<int>& runeIds);
