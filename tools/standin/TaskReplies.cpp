// Tasks: a finished task's rewards, exactly what the task screen shows for it (the item of
// REWARD1, NUM1 of them; the item of REWARD2, NUM2 of them, or for the hero mark the hero NUM2
// names), followed by the next main task, and the question whether a task is finished.
#include "tools/standin/StandinTasks.h"
#include "tools/standin/WorldReplies.h"

namespace standin {

namespace {

void reward(StandinWorld& world, const Request&, Reply& reply)
{
    CSTaskGetReward msg;
    if (!reply.parse(msg))
        return;
    PBDoingTask* task = heldTask(world, msg.taskid());
    const TableRow* row = world.tables()["task"].find(msg.taskid());
    if (!task || !row || task->status() != kTaskFinished)
        return reply.refuse("task " + std::to_string(msg.taskid()) + " is not finished");
    const std::vector<TaskReward> rewards = taskRewards(world, *row);
    // All or nothing: a reward without room leaves the task finished, to be taken once there is.
    const PBPlayerDB before = world.db();
    PBBattlePrize prize;
    prize.set_exp(0);
    prize.set_coin(0);
    prize.set_diamond(0);
    prize.set_friendpoint(0);
    for (const TaskReward& each : rewards) {
        const bool given = each.hero ? world.addServant(world.newServant(each.id)) >= 0
                                     : world.changeItems(each.id, each.count);
        if (!given) {
            world.db() = before;
            return reply.refuse(std::string(each.hero ? "the hero pack" : "the item pack") + " has no room for " +
                                    std::to_string(each.id) + " x" + std::to_string(each.count) + " of task " +
                                    std::to_string(msg.taskid()),
                                each.hero ? TIP_HERO_PACK_FULL : 0);
        }
        prize.add_prize(each.id);
        prize.add_prizecount(each.count);
    }
    if (rewards.empty()) {
        prize.add_prize(-1);
        prize.add_prizecount(0);
    }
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
