/*
 * Sends the main city's dan ladder requests as game messages, and queues the dan challenge prizes
 * the server announces until a screen pops them, oldest first. Requests report only whether the
 * message went out. The prize queue keeps at most MAX_QUEUED_RESULTS and drops the oldest beyond
 * that.
 */
#include "Classes/modules/MainCityModule.h"

#include "Classes/core/LogicFrame.h"
#include "Classes/modules/ModuleSupport.h"

namespace {
MainCityModule g_module;

// Folds the SendResult into a code, EC_SUCCESS only when its sent flag is set; any other outcome
// is EC_FAILURE.
template <class W>
ErrorCode send(const W& request)
{
    return LogicPlayer::sendGameMsg(request, true).sent ? EC_SUCCESS : EC_FAILURE;
}

ErrorCode sendFetchPrize(int type)
{
    CSDanFetchPrizeWraper request;
    request.setType(type);
    return send(request);
}
} // namespace

MainCityModule& MainCityModule::instance() { return g_module; }

ErrorCode MainCityModule::requestDanUpLevel() { return send(CSDanUpLevelWraper()); }
// The two prize requests differ only in the type field they carry, 0 or 1.
ErrorCode MainCityModule::requestDanFetchPrizeType0() { return sendFetchPrize(0); }
ErrorCode MainCityModule::requestDanFetchPrizeType1() { return sendFetchPrize(1); }
ErrorCode MainCityModule::requestDanClearChallengeCD() { return send(CSDanClearChallengeCDWraper()); }
ErrorCode MainCityModule::requestDanChallengeReset() { return send(CSDanChallengeResetWraper()); }

ErrorCode MainCityModule::requestChallengeFinishMonster(int monster)
{
    CSChallengeFinishMonsterWraper request;
    request.setMonster(monster);
    return send(request);
}

// Returns false and leaves out untouched when no prize waits.
bool MainCityModule::popDanChallengePrize(PBBattlePrizeWraper& out) { return qx::popOldest(m_prizes, out); }

ErrorCode MainCityModule::msgNoticeDanChallengePrize(const SCNoticeDanChallengePrizeWraper& msg)
{
    // With 256 prizes already waiting, the oldest is dropped and counted before this one is added.
    qx::pushCapped(m_prizes, msg.getPrize(), "dan challenge prizes");
    return EC_SUCCESS;
}

ErrorCode MainCityModule::registerMsg()
{
    LogicFrame::instance().getMsgMgr().msgConnect(*this, &MainCityModule::msgNoticeDanChallengePrize);
    return EC_SUCCESS;
}
