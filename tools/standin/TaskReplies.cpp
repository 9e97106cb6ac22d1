// Tasks: a finished task's reward (its task.csv rewards: the first is coins) and the question
// whether a task is finished.
#include "tools/standin/WorldReplies.h"

namespace standin {

namespace {

constexpr int kFinished = 2, kRewarded = -1;

PBDoingTask* doing(StandinWorld& world, int id)
{
    for (PBDoingTask& task : *world.db().mutable_taskdoinglist())
        if (task.taskid() == id)
            return &task;
    return nullptr;
}

void reward(StandinWorld& world, const Request&, Reply& reply)
{
    CSTaskGetReward msg;
    if (!reply.parse(msg))
        return;
    PBDoingTask* task = doing(world, msg.taskid());
    const TableRow* row = world.tables()["task"].find(msg.taskid());
    if (!task || !row || task->status() != kFinished)
        return reply.refuse("task " + std::to_string(msg.taskid()) + " is not finished");
    task->set_status(kRewarded);
    PBBattlePrize prize;
    prize.set_exp(0);
    prize.set_coin(row->num("NUM1"));
    prize.set_diamond(0);
    prize.set_friendpoint(0);
    world.db().set_moneycoin(world.db().moneycoin() + prize.coin());
    const int item = row->num("REWARD2");
    prize.add_prize(item > 0 ? item : -1);
    prize.add_prizecount(item > 0 ? row->num("NUM2") : 0);
    if (item > 0)
        world.givePrize(item, row->num("NUM2"));
    SCNoticeModuleTaskPrize notice;
    *notice.mutable_prize() = prize;
    reply.send(SCMsg::kNoticeModuleTaskPrizeFieldNumber, notice);
}

void isFinished(StandinWorld& world, const Request&, Reply& reply)
{
    CSTaskIsFinished msg;
    if (!reply.parse(msg))
        return;
    const PBDoingTask* task = doing(world, msg.taskid());
    SCIsTaskFinished answer;
    answer.set_isfinished(task && (task->status() == kFinished || task->status() == kRewarded) ? 1 : 0);
    reply.send(SCMsg::kIsTaskFinishedFieldNumber, answer);
}

} // namespace

void addTaskHandlers(HandlerTable& table)
{
    table[CSMsg::kGetTaskRewardFieldNumber] = reward;
    table[CSMsg::kTaskIsFinishedFieldNumber] = isFinished;
}

} // namespace standin
