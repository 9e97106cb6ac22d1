#pragma once
// A battle as text: every field of a battle state, and how the left side casts its runes.
// One record per line, '#' starts a comment, words are separated by blanks; a later record
// for the same slot replaces an earlier one.
//
//   seed N
//   checkpoint CHAPTER SECTION STAR   a campaign battle's checkpoint (none: -1 -1 -1, the default)
//   rune SLOT RUNE_ID                 slot 0..3 left, 4..7 right; the id must be in the rune
//                                     table, -1 leaves the slot empty
//   fighter POS ID STONE LIFE ATK S0 S1 S2 S3 S4 [S5] [OPTION VALUE]...
//                                     pos 0..5 left, 6..11 right; S0..S5 skill slots (-1 locked,
//                                     0 open and empty); S5 is -1 when left out
//   backup SLOT ID STONE ...          the same for a reserve, slot 0..3 left, 4..7 right
//   cast ROUND GESTURE SLOT           the left side casts its rune SLOT (0..3) in gesture phase
//                                     GESTURE (0..11, twelve per round) of ROUND (0..30)
//   cast none                         the left side is scripted and casts nothing
//
// Servant options (any order, each at most once):
//   captain SKILL     the captain: flag 1 and its captain skill
//   iscaptain N       the captain flag alone (only the last flagged fighter of a side counts)
//   captainskill N    the captain skill alone (a record carries one also when not captain)
//   level N           default 1
//   gettime N         default 0
//   exp N             the experience within the level, default 0
//
// Whatever is not given keeps its default: empty positions and reserves, no runes, seed 0.
// Without cast records the left side's casts come from the engine's own AI, like the right
// side's; with them, it casts only as scripted. A scripted cast that the side cannot afford
// when its phase comes is skipped (and logged).
#include <string>
#include <vector>

#include "cscommon/battle/BattleState.h"

struct ScriptedCast {
    int round = 0;
    int gesture = 0;  // 0..11 within the round
    int slot = 0;     // the left side's rune slot 0..3
};

// The battle a file describes.
struct BattleSetup {
    BattleState state;
    bool scriptedLeft = false;             // the left side casts only as leftCasts say
    std::vector<ScriptedCast> leftCasts;   // in file order
};

// A servant record as the rules read it; a captain when captainSkill is not -1.
PBPlayerServantCoreWraper makeServantRecord(int id, int stone, int life, int atk, const int (&skills)[5],
                                            int captainSkill = -1);

// False with "line N: reason" in `error` on the first bad line. Rune ids are looked up in the
// loaded rune table.
bool parseBattleStateText(const std::string& text, BattleSetup& setup, std::string& error);
bool loadBattleStateFile(const std::string& path, BattleSetup& setup, std::string& error);
// The text of a setup, every field that differs from its default written out; parsing it gives
// the setup back.
std::string formatBattleStateText(const BattleSetup& setup);
