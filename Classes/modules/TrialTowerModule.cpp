/*
 * Sends trial tower resets, finished towers and defeated monsters, and queues each prize notice,
 * oldest first, until the tower battle host pops it.
 */
#include "Classes/modules/TrialTowerModule.h"

#include "Classes/core/LogicFrame.h"
#include "Classes/modules/ModuleSupport.h"

namespace {
TrialTowerModule g_module;
} // namespace

TrialTowerModule& TrialTowerModule::instance() { return g_module; }

SendResult TrialTowerModule::requestResetTower(int towerIndex)
{
    CSTrialTowerResetWraper request;
    // A reset names its tower by index, while the finish request takes an id; this module does no
    // conversion between the two.
    request.setTowerIndex(towerIndex);
    return LogicPlayer::sendGameMsg(request, true);
}

SendResult TrialTowerModule::requestFinishTower(int towerId)
{
    CSTrialTowerFinishTowerWraper request;
    request.setTowerId(towerId);
    return LogicPlayer::sendGameMsg(request, true);
}

SendResult TrialTowerModule::requestFinishMonster(int tower, int level, int monster)
{
    CSTrialTowerFinishMonsterWraper request;
    request.setTower(tower);
    request.setLevel(level);
    request.setMonster(monster);
    return LogicPlayer::sendGameMsg(request, true);
}

bool TrialTowerModule::popTowerPrize(PBBattlePrizeWraper& out) { return qx::popOldest(m_prizes, out); }

ErrorCode TrialTowerModule::msgNoticeTrialTowerPrize(const SCNoticeTrialTowerPrizeWraper& msg)
{
    // Only the prize is kept; the notice's other fields are dropped.
    qx::pushCapped(m_prizes, msg.getPrize(), "tower prizes");
    return EC_SUCCESS;
}

ErrorCode TrialTowerModule::registerMsg()
{
    // Only the prize notice is connected, so the three requests get no reply handled in this
    // module.
    LogicFrame::instance().getMsgMgr().msgConnect(*this, &TrialTowerModule::msgNoticeTrialTowerPrize);
    return EC_SUCCESS;
}
