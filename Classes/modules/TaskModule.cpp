/*
 * Sends task reward and finished-task requests and holds what comes back: prizes queued for
 * popTaskEvent, the list-changed flag set by the player model, and one answer slot for the
 * finished question.
 */
#include "Classes/modules/TaskModule.h"

#include "Classes/core/LogicFrame.h"
#include "Classes/modules/ModuleSupport.h"

namespace {
TaskModule g_module;
} // namespace

TaskModule& TaskModule::instance() { return g_module; }

int TaskModule::popTaskEvent(PBBattlePrizeWraper& out)
{
    // The flag wins over prizes: with it set and two prizes queued, four calls return
    // EVENT_LIST_CHANGED, EVENT_PRIZE, EVENT_PRIZE, EVENT_NONE.
    if (m_listChanged) {
        m_listChanged = false;
        return EVENT_LIST_CHANGED;
    }
    return qx::popOldest(m_prizes, out) ? EVENT_PRIZE : EVENT_NONE;
}

SendResult TaskModule::requestTaskReward(int taskId)
{
    CSTaskGetRewardWraper request;
    request.setTaskID(taskId);
    return LogicPlayer::sendGameMsg(request, true);
}

SendResult TaskModule::requestIsTaskFinished(int taskId)
{
    // Resetting before sending lets a poller tell "no answer yet" apart from an answer left over
    // from an earlier question.
    m_finished = -1;
    CSTaskIsFinishedWraper request;
    request.setTaskID(taskId);
    return LogicPlayer::sendGameMsg(request, true);
}

ErrorCode TaskModule::msgNoticeModuleTaskPrize(const SCNoticeModuleTaskPrizeWraper& msg)
{
    qx::pushCapped(m_prizes, msg.getPrize(), "task prizes");
    return EC_SUCCESS;
}

ErrorCode TaskModule::msgIsTaskFinished(const SCIsTaskFinishedWraper& msg)
{
    m_finished = msg.getIsFinished();
    return EC_SUCCESS;
}

ErrorCode TaskModule::registerMsg()
{
    MsgMgr& mgr = LogicFrame::instance().getMsgMgr();
    mgr.msgConnect(*this, &TaskModule::msgNoticeModuleTaskPrize);
    mgr.msgConnect(*this, &TaskModule::msgIsTaskFinished);
    return EC_SUCCESS;
}
