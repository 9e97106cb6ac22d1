#pragma once
// The complete input of one battle: both sides' runes, fighters and reserves, the seed,
// and for a campaign battle its checkpoint. The same state always gives the same battle.
#include <string>
#include <vector>

#include "cscommon/msg/PlayerRecordWrapers.h"
#include "cscommon/msg/ReportRecordWrapers.h"
#include "cscommon/table/RuneTable.h"

struct BattleState {
    std::vector<RuneElement> runes;                      // 0..3 left slots, 4..7 right slots
    std::vector<PBPlayerServantCoreWraper> fighters;     // 0..5 left positions, 6..11 right
    std::vector<PBPlayerServantCoreWraper> backups;      // 0..3 left reserves, 4..7 right
    int seed = 0;
    int chapter = -1;
    int section = -1;
    int star = -1;
};

// Two teams of 4 rune ids and 10 servants (6 fighters, then 4 reserves) each.
BattleState makeState(const std::vector<int>& leftRunes, const std::vector<PBPlayerServantCoreWraper>& leftServants,
                      const std::vector<int>& rightRunes, const std::vector<PBPlayerServantCoreWraper>& rightServants,
                      int seed);
// The player's team against the enemy wave `star` of a campaign checkpoint.
BattleState makePVEState(const std::vector<int>& runes, const std::vector<PBPlayerServantCoreWraper>& servants,
                         int chapter, int section, int star);
// The stored battle of a report, attacker on the left, so that it can be replayed.
BattleState makeReportState(const PBBattleReportWraper& report);

// Whether the engine can run the state: the fixed list sizes, and every servant present
// (idType other than -1) with an id of at least 1 and a stone of 1..4. States come from the
// server (reports) and from files, so a bad one is refused with a reason, never run.
bool checkBattleState(const BattleState& state, std::string* reason);
