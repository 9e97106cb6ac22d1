#pragma once
// A battle state as text, one record per line ('#' starts a comment):
//   seed N
//   rune SLOT RUNE_ID                 slot 0..3 left, 4..7 right
//   fighter POS ID STONE LIFE ATK S0 S1 S2 S3 S4 [captain SKILL]
//                                     pos 0..5 left, 6..11 right; S0..S4 skill ids
//   backup SLOT ID STONE LIFE ATK S0 S1 S2 S3 S4
//                                     slot 0..3 left, 4..7 right (reserves)
// Anything not given is empty. Rune ids are looked up in the loaded rune table.
#include <string>

#include "cscommon/battle/BattleState.h"

// A servant record as the rules read it; a captain when captainSkill is not -1.
PBPlayerServantCoreWraper makeServantRecord(int id, int stone, int life, int atk, const int (&skills)[5],
                                            int captainSkill = -1);

// False with "line N: reason" in `error` on the first bad line.
bool parseBattleStateText(const std::string& text, BattleState& state, std::string& error);
bool loadBattleStateFile(const std::string& path, BattleState& state, std::string& error);
