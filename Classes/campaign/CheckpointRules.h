#pragma once
// The checkpoint list's and the friend assistance screen's rules that need no screen: where the
// list scrolls to, which friends are asked for their assist summaries, where a chosen assisting
// captain and a dropped hero land, the captain's position in the saved array, which screen
// follows a battle, and what a locked checkpoint waits for.
#include "Classes/battle/BattleTeam.h"
#include "cscommon/msg/PlayerRecordWrapers.h"
#include "cscommon/msg/ReportRecordWrapers.h"
#include "cscommon/table/CheckpointTable.h"
#include "engine/core/VeGeometry.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace checkpointrules {

constexpr int FIELD_SLOTS = battleteam::FIELD_SLOTS;
constexpr int MAX_ASSIST_REQUESTS = 5;
constexpr int MAX_ASSIST_TIMES = 2;
constexpr float DROP_RADIUS = 50.0f;

// The list's vertical jump in percent for the selected checkpoint (1-based; below 1 none) of a
// chapter of `checkpoints`: the top while three or fewer fit, else linear to the bottom.
float scrollPercent(int selected, int checkpoints);

// The friends to ask for their assist summaries, in pack order: a real id (its low 32 bits
// neither 0 nor -1) that has assisted fewer than twice today; at most five.
std::vector<int64_t> assistRequests(const std::vector<PBFriendDataWraper>& friends);

// One field slot as the rules see it.
struct Slot {
    bool hero = false;       // a hero stands on it
    bool assisting = false;  // the hero is the assisting player's captain
};
// Where a chosen assisting captain goes: the slot of the one already placed, else the last empty
// slot; -1 when all six hold the player's own heroes.
int assistTargetSlot(const std::vector<Slot>& slots);

// The first slot whose position lies closer than the drop radius to the point (only slots with a
// hero when `heroes` is given); -1 for none.
int slotNear(const std::vector<ve::VePoint>& positions, const ve::VePoint& point,
             const std::vector<Slot>* heroes = nullptr);

// The captain's position in the array to save: the last of the six field entries holding the
// captain's pack index; -1 when there is no captain or it no longer stands on the field.
int captainPosition(const std::vector<int>& battleChars, int captain);

// A task-state question: (chapter, section, difficulty) -> yes or no.
using TaskQuery = std::function<bool(int chapter, int section, int difficulty)>;

// Which list follows a battle: chapter, difficulty and section to select (0: the last open).
struct Destination {
    int chapter = 0;
    int difficulty = 1;
    int section = 0;
    bool operator==(const Destination& o) const
    {
        return chapter == o.chapter && difficulty == o.difficulty && section == o.section;
    }
};
// `chapterList(c)` answers chapter c's checkpoints as the chapter index gives them (entry 0 a
// default row). A replay of a checkpoint cleared before keeps difficulty and row; otherwise the
// chapter (or, once its last checkpoint is cleared on elite, the next one, at most the last
// chapter) opens on its first checkpoint's highest open difficulty with its last open row.
Destination afterBattle(bool finishedBefore, int chapter, int difficulty, int section, int chapters,
                        const std::function<std::vector<CheckpointElement>(int)>& chapterList,
                        const TaskQuery& cleared, const TaskQuery& open);

// Why a locked checkpoint is locked, as the player reads it: the uitext text of the difficulty
// of the checkpoint that opens it, naming that checkpoint ("Clear Stage 3-4 on Normal first.").
// Empty for one that nothing locks.
std::string lockReason(int chapter, int section, int difficulty);

} // namespace checkpointrules
