/*
 * Sends arena requests to the server through LogicPlayer and keeps what the server answers in one
 * shared module. Challenge results pile up in m_results, which popChallengeResult reads newest
 * first. Battle report details pile up in m_reports, which challenges, prize checkouts and new
 * results empty. The two handlers run only after registerMsg has connected them to the message
 * manager.
 */
#include "Classes/modules/ArenaModule.h"

#include "Classes/core/LogicFrame.h"
#include "Classes/modules/ModuleSupport.h"

namespace {
ArenaModule g_module;

} // namespace

ArenaModule& ArenaModule::instance() { return g_module; }

// A new inspiration period begins once the last one has ended.
SendResult ArenaModule::sendEhance(int type)
{
    const LogicPlayer& player = LogicPlayer::instance();
    CSArenaEhanceWraper request;
    request.setType(type);
    // A new round is flagged only when the server time is strictly past the end. Example: with end
    // 1000, time 1000 sends 0 and time 1001 sends 1.
    request.setNewRound(player.getServerTime() > player.getArenaEhanceEndTime() ? 1 : 0);
    return LogicPlayer::sendGameMsg(request, true);
}

SendResult ArenaModule::requestEhanceLife() { return sendEhance(EHANCE_LIFE); }
SendResult ArenaModule::requestEhanceAtk() { return sendEhance(EHANCE_ATK); }

SendResult ArenaModule::sendChallenge(int type, const PBBattleArrayWraper& battleArray)
{
    // Results still stored from before are dropped before the request goes out.
    m_results.clear();
    CSArenaChallengeWraper request;
    request.setType(type);
    request.setBattleArray(battleArray);
    const SendResult sent = LogicPlayer::sendGameMsg(request, true);
    // Reports are emptied whatever the send returned.
    m_reports.clear();
    return sent;
}

SendResult ArenaModule::requestChallengeWeak(const PBBattleArrayWraper& battleArray)
{
    return sendChallenge(CHALLENGE_WEAK, battleArray);
}

SendResult ArenaModule::requestChallengeStrong(const PBBattleArrayWraper& battleArray)
{
    return sendChallenge(CHALLENGE_STRONG, battleArray);
}

SendResult ArenaModule::requestFetchScorePrize(int index)
{
    CSArenaFetchScorePrizeWraper request;
    request.setIndex(index);
    return LogicPlayer::sendGameMsg(request, true);
}

SendResult ArenaModule::requestCheckoutHoldPrize()
{
    const SendResult sent = LogicPlayer::sendGameMsg(CSArenaCheckoutHoldPrizeWraper(), true);
    m_reports.clear();
    return sent;
}

bool ArenaModule::popChallengeResult(PBBattleReportWraper& out)
{
    if (m_results.empty())
        return false;
    // back() is the most recently stored result, so results come out last in, first out.
    out = m_results.back();
    m_results.pop_back();
    return true;
}

ErrorCode ArenaModule::msgArenaChallengeResult(const SCArenaChallengeResultWraper& msg)
{
    qx::pushCapped(m_results, msg.getReport(), "arena challenge results");
    m_reports.clear();
    return EC_SUCCESS;
}

ErrorCode ArenaModule::msgBattleReportDetail(const SCBattleReportDetailWraper& msg)
{
    const PBBattleReportWraper report = msg.getReport();
    // A report whose ID is already stored replaces that entry instead of adding a second one.
    for (PBBattleReportWraper& stored : m_reports) {
        if (stored.getReportID() == report.getReportID()) {
            stored = report;
            return EC_SUCCESS;
        }
    }
    qx::pushCapped(m_reports, report, "arena battle reports");
    return EC_SUCCESS;
}

ErrorCode ArenaModule::registerMsg()
{
    MsgMgr& mgr = LogicFrame::instance().getMsgMgr();
    mgr.msgConnect(*this, &ArenaModule::msgArenaChallengeResult);
    mgr.msgConnect(*this, &ArenaModule::msgBattleReportDetail);
    return EC_SUCCESS;
}
