#pragma once
// Tasks: rewards, the prizes announced for finished tasks, the flag that the running list
// changed, and the tutorial's question whether a task is finished.
#include "Classes/core/IModule.h"
#include "Classes/core/LogicPlayer.h"

#include <deque>

class TaskModule : public ModuleShell, public LogicPlayer::TaskListListener {
public:
    static constexpr int EVENT_LIST_CHANGED = 2;
    static constexpr int EVENT_PRIZE = 1;
    static constexpr int EVENT_NONE = -1;

    static TaskModule& instance();

    void updateList() override { m_listChanged = true; }
    void setUpdateFlag(bool changed) { m_listChanged = changed; }
    // EVENT_LIST_CHANGED (clears the flag) before any prize; then EVENT_PRIZE with the oldest
    // prize in `out`; EVENT_NONE when neither.
    int popTaskEvent(PBBattlePrizeWraper& out);
    SendResult requestTaskReward(int taskId);
    // Opens the question (answer -1) and asks it.
    SendResult requestIsTaskFinished(int taskId);
    int getIsTaskFinished() const { return m_finished; }

    ErrorCode msgNoticeModuleTaskPrize(const SCNoticeModuleTaskPrizeWraper& msg);
    ErrorCode msgIsTaskFinished(const SCIsTaskFinishedWraper& msg);

    ErrorCode registerMsg() override;
    // The player model tells this module when the running tasks change.
    TaskModule() : ModuleShell(MODULE_TASK) { LogicPlayer::registerTaskListListener(this); }
    ~TaskModule() override { LogicPlayer::unregisterTaskListListener(this); }

private:
    std::deque<PBBattlePrizeWraper> m_prizes;
    bool m_listChanged = false;
    int m_finished = -1;
};
