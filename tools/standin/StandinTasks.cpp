#include "tools/standin/StandinTasks.h"
#include "tools/standin/Saturating.h"

#include <algorithm>

namespace standin {

namespace {

constexpr int kTaskSlots = 20;   // the client keeps this many task records
constexpr int kNoCount = 0;
constexpr int kHeroReward = 1000005;   // REWARD2 naming a hero: NUM2 is the hero id

PBDoingTask* addTask(StandinWorld& world, int taskId)
{
    auto& list = *world.db().mutable_taskdoinglist();
    if (list.size() >= kTaskSlots) {
        world.log("the task list is full: task " + std::to_string(taskId) + " not given");
        return nullptr;
    }
    PBDoingTask* task = list.Add();
    task->set_taskid(taskId);
    task->set_status(kTaskInProgress);
    task->set_value(0);
    return task;
}

// The count a task asks for when it counts `play` done at `where` with `kind`; kNoCount when it
// counts something else. The column holding the count follows the task's kind, as the task
// screen shows it.
int countAskedFor(const TableRow& task, Play play, int where, int kind)
{
    const int p1 = task.num("TASKPARA1"), p2 = task.num("TASKPARA2"), p3 = task.num("TASKPARA3");
    switch (task.num("CONDITIONTYPE")) {
    case 1: {
        const int star = p2 >= 1 && p2 <= 3 ? p2 : 1;
        return play == Play::Checkpoint && where == p1 && kind == star ? p3 : kNoCount;
    }
    case 2: return play == Play::Ladder ? p1 : kNoCount;
    case 3: return play == Play::TowerMonster && where == p1 ? p2 : kNoCount;
    case 4:
    case 5: return play == Play::HeroLevelUp ? p1 : kNoCount;
    case 6: return play == Play::Summon ? p2 : kNoCount;
    case 7: return play == Play::Arena ? p1 : kNoCount;
    case 8: return play == Play::Training ? p1 : kNoCount;
    case 9: return play == Play::Forget ? p2 : kNoCount;
    case 10:
        return (p1 == 1 && play == Play::RuneCompound) || (p1 == 2 && play == Play::RuneUpgrade) ? p3 : kNoCount;
    case 11: return p1 == 3 && play == Play::Summon ? p3 : kNoCount;
    case 13: return play == Play::SignIn ? p1 : kNoCount;
    case 14: return p1 == 1 && play == Play::CorpsJoined ? p1 : kNoCount;
    default: return kNoCount;
    }
}

// The kinds of task the game knows; a row of another kind could never be counted or shown
// with a way to do it, so no player is given one.
bool knownKind(const TableRow& task)
{
    const int kind = task.num("CONDITIONTYPE");
    return kind >= 1 && kind <= 14;
}

} // namespace

std::vector<TaskReward> taskRewards(const StandinWorld& world, const TableRow& task)
{
    std::vector<TaskReward> rewards;
    const struct {
        const char* reward;
        const char* count;
        bool heroMark;   // whether the column may name a hero
    } columns[] = {{"REWARD1", "NUM1", false}, {"REWARD2", "NUM2", true}};
    for (const auto& column : columns) {
        const int id = task.num(column.reward);
        const int count = task.num(column.count);
        TaskReward reward;
        if (column.heroMark && id == kHeroReward)
            reward = {count, 1, true};
        else
            reward = {id, count, false};
        const bool known = reward.hero ? world.tables()["hero"].find(reward.id) != nullptr
                                       : world.tables()["item"].find(reward.id) != nullptr;
        if (known && reward.count > 0) {
            rewards.push_back(reward);
        } else if (id > 0) {
            world.log("task " + std::to_string(task.key()) + ": " + column.reward + " " + std::to_string(id) + " x" +
                      std::to_string(count) + " names nothing to give");
        }
    }
    return rewards;
}

PBDoingTask* heldTask(StandinWorld& world, int taskId)
{
    for (PBDoingTask& task : *world.db().mutable_taskdoinglist())
        if (task.taskid() == taskId)
            return &task;
    return nullptr;
}

void giveFirstTasks(StandinWorld& world)
{
    world.db().clear_taskdoinglist();
    const int first = nextMainTask(world, 0);
    if (first > 0)
        addTask(world, first);
    for (const TableRow& row : world.tables()["task"].rows())
        if (row.num("TASKTPYE") == kDailyTask && knownKind(row))
            addTask(world, row.key());
}

void renewDailyTasks(StandinWorld& world)
{
    // A world kept from before its player was given tasks gets them now.
    if (world.db().taskdoinglist_size() == 0)
        return giveFirstTasks(world);
    const StandinTable& table = world.tables()["task"];
    for (PBDoingTask& task : *world.db().mutable_taskdoinglist()) {
        const TableRow* row = table.find(task.taskid());
        if (row && row->num("TASKTPYE") == kDailyTask) {
            task.set_status(kTaskInProgress);
            task.set_value(0);
        }
    }
}

void countPlay(StandinWorld& world, Play play, int count, int where, int kind)
{
    const StandinTable& table = world.tables()["task"];
    for (PBDoingTask& task : *world.db().mutable_taskdoinglist()) {
        const TableRow* row = table.find(task.taskid());
        if (!row || task.status() != kTaskInProgress)
            continue;
        const int asked = countAskedFor(*row, play, where, kind);
        if (asked <= 0)
            continue;
        task.set_value(std::min(asked, saturatingAdd(task.value(), std::max(0, count))));
        if (task.value() >= asked)
            task.set_status(kTaskFinished);
    }
}

int nextMainTask(const StandinWorld& world, int taskId)
{
    int next = -1;
    for (const TableRow& row : world.tables()["task"].rows())
        if (row.num("TASKTPYE") == kMainTask && knownKind(row) && row.key() > taskId &&
            (next == -1 || row.key() < next))
            next = row.key();
    return next;
}

} // namespace standin
