#pragma once
// Servant rules shared with the server: the initial record of a hero or monster id and
// the experience a servant needs per level.
#include <vector>

#include "cscommon/msg/PlayerRecordWrapers.h"

// The record a new servant of `id` starts with; a default record (IdType -1) for an id
// below 1 or one that neither the hero nor the single-monster table holds.
PBPlayerServantCoreWraper getInitServant(int id, int getTime);
// Experience needed at `level` to reach the next one; 9999 when there is none.
int getServantLevelExp(int heroId, int level);
// Experience from level 1 up to `level`.
int getServantTotalExp(int heroId, int level);
// Count of the first item with that id; 0 when none.
int getItemCount(const std::vector<PBItemDataWraper>& items, int itemId);
