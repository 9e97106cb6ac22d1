// Tasks: a finished task's reward (its task.csv rewards: the first is coins, the second an item
// or, for the hero mark, the hero its count names) followed by the next main task, and the
// question whether a task is finished.
#include "tools/standin/StandinTasks.h"
#include "tools/standin/Saturating.h"
#include "tools/standin/WorldReplies.h"

namespace standin {

namespace {

constexpr int kHeroReward = 1000005;   // REWARD2 naming a hero: NUM2 is the hero id

void reward(StandinWorld& world, const Request&, Reply& reply)
{
    CSTaskGetReward msg;
    if (!reply.parse(msg))
        return;
    PBDoingTask* task = heldTask(world, msg.taskid());
    const TableRow* row = world.tables()["task"].find(msg.taskid());
    if (!task || !row || task->status() != kTaskFinished)
        return reply.refuse("task " + std::to_string(msg.taskid()) + " is not finished");
    PBBattlePrize prize;
    prize.set_exp(0);
    prize.set_coin(row->num("NUM1"));
    prize.set_diamond(0);
    prize.set_friendpoint(0);
    world.db().set_moneycoin(saturatingAdd(world.db().moneycoin(), prize.coin()));
    const int item = row->num("REWARD2");
    const int id = item == kHeroReward ? row->num("NUM2") : item;
    const int count = item == kHeroReward ? 1 : row->num("NUM2");
    prize.add_prize(id > 0 ? id : -1);
    prize.add_prizecount(id > 0 ? count : 0);
    if (id > 0)
        world.givePrize(id, count);
    // A main task's place goes to the next main task; a daily task waits for the next day.
    const int next = row->num("TASKTPYE") == kMainTask ? nextMainTask(world, msg.taskid()) : -1;
    if (next > 0) {
        task->set_taskid(next);
        task->set_status(kTaskInProgress);
        task->set_value(0);
    } else {
        task->set_status(kTaskTaken);
    }
    SCNoticeModuleTaskPrize notice;
    *notice.mutable_prize() = prize;
    reply.send(SCMsg::kNoticeModuleTaskPrizeFieldNumber, notice);
}

void isFinished(StandinWorld& world, const Request&, Reply& reply)
{
    CSTaskIsFinished msg;
    if (!reply.parse(msg))
        return;
    const PBDoingTask* task = heldTask(world, msg.taskid());
    // A main task whose place went to a later one was finished too.
    bool passed = false;
    const TableRow* row = world.tables()["task"].find(msg.taskid());
    for (const PBDoingTask& held : world.db().taskdoinglist()) {
        const TableRow* heldRow = world.tables()["task"].find(held.taskid());
        passed = passed || (row && heldRow && row->num("TASKTPYE") == kMainTask &&
                            heldRow->num("TASKTPYE") == kMainTask && held.taskid() > msg.taskid());
    }
    SCIsTaskFinished answer;
    answer.set_isfinished(passed || (task && (task->status() == kTaskFinished || task->status() == kTaskTaken)) ? 1 : 0);
    reply.send(SCMsg::kIsTaskFinishedFieldNumber, answer);
}

} // namespace

void addTaskHandlers(HandlerTable& table)
{
    table[CSMsg::kGetTaskRewardFieldNumber] = reward;
    table[CSMsg::kTaskIsFinishedFieldNumber] = isFinished;
}

} // namespace standin
