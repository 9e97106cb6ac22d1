#pragma once
// The player's tasks as the game's server keeps them (task.csv): a new character holds the
// first main task and every daily task; play counts towards the tasks whose kind
// (CONDITIONTYPE) counts it, up to the count the task asks for, which finishes it; each day's
// first login makes the daily tasks the player holds fresh again; a finished task's reward is
// taken once, and a main task's place then goes to the next main task.
#include "tools/standin/StandinWorld.h"

#include <vector>

namespace standin {

// What the player did that a task may count.
enum class Play {
    Checkpoint,     // a campaign fight won or swept: `where` chapter × 100 + section, `kind` its star
    Ladder,         // a wild-battle monster beaten
    TowerMonster,   // a tower floor's monster beaten: `where` the tower
    HeroLevelUp,
    Summon,         // `count` heroes summoned
    Arena,          // an arena challenge fought
    Training,       // a hero set to train a skill
    Forget,         // a skill forgotten
    RuneCompound,
    RuneUpgrade,
    SignIn,         // the first login of a day
    CorpsJoined,
};

constexpr int kTaskInProgress = 0, kTaskFinished = 2, kTaskTaken = -1;
constexpr int kMainTask = 1, kDailyTask = 2;

// A new character's tasks: the first main task of the table and every daily task.
void giveFirstTasks(StandinWorld& world);
// The day's first login: the daily tasks the player holds start again from nothing (a player
// holding no task at all gets the first tasks).
void renewDailyTasks(StandinWorld& world);
void countPlay(StandinWorld& world, Play play, int count = 1, int where = 0, int kind = 0);
// The main task after `taskId` in the table (-1 when it was the last).
int nextMainTask(const StandinWorld& world, int taskId);
// One reward of a task: `count` of item `id`, or (hero) one hero of id `id`.
struct TaskReward {
    int id = -1;
    int count = 0;
    bool hero = false;
};
// The rewards a task row names, as the task screen shows them: REWARD1 an item with NUM1 its
// count, REWARD2 an item with NUM2, or the hero mark (1000005) with NUM2 the hero. A column that
// names no item or hero of the tables, or no positive count, gives nothing (logged).
std::vector<TaskReward> taskRewards(const StandinWorld& world, const TableRow& task);
// The record of the player's task `taskId`; null when the player does not hold it.
PBDoingTask* heldTask(StandinWorld& world, int taskId);

} // namespace standin
