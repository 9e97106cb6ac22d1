/*
 * Chooses an assisting player. Candidates are copied once from the player model's friend-assist
 * entries, skipping invalid ids, and a draw from the replaceable random source picks one.
 * Summaries fetched by request wait in a queue until popped.
 */
#include "Classes/modules/FriendAssistModule.h"

#include "Classes/core/LogicFrame.h"
#include "Classes/modules/ModuleSupport.h"

namespace {
FriendAssistModule g_module;
} // namespace

FriendAssistModule& FriendAssistModule::instance() { return g_module; }

void FriendAssistModule::buildAssistCandidates()
{
    // A list that is not empty is never rebuilt, so later changes to the friend-assist entries are
    // not picked up.
    if (!m_candidates.empty())
        return;
    const LogicPlayer& player = LogicPlayer::instance();
    for (int i = 0; i < LogicPlayer::sizeFriendAssist(); ++i) {
        PBPlayerSummaryInfoWraper info = player.getFriendAssist(i);
        if (info.getPlayerId() != INVALID_ID)
            m_candidates.push_back(std::move(info));
    }
}

PBPlayerSummaryInfoWraper FriendAssistModule::requestAssistFriend() const
{
    if (m_candidates.empty())
        return PBPlayerSummaryInfoWraper();
    const int n = static_cast<int>(m_candidates.size());
    // The draw is scaled from 0..2^31 onto 0..n-1, e.g. n=3 and a draw of 1073741824 give 1.5,
    // truncated to 1.
    int index = static_cast<int>(static_cast<float>(m_random()) / 2147483648.0f * static_cast<float>(n));
    // The single-precision quotient can round up to 1 for the largest draws.
    if (index >= n)
        index = n - 1;
    // A negative draw would give a negative index, so it is clamped to the first candidate.
    if (index < 0)
        index = 0;
    const PBPlayerSummaryInfoWraper& chosen = m_candidates[static_cast<size_t>(index)];
    VE_ASSERT(chosen.getPlayerId() != INVALID_ID, "pbInfo.getPlayerId()!=INVALID_ID");
    return chosen;
}

SendResult FriendAssistModule::requestChooseAssistFriend(int64_t playerId)
{
    CSChooseAssistFriendWraper request;
    request.setfriendPlayerId(playerId);
    // Sent with false, where this module's other request passes true.
    return LogicPlayer::sendGameMsg(request, false);
}

SendResult FriendAssistModule::requestFriendAssistInfo(int64_t playerId)
{
    CSFriendAssistRequestWraper request;
    request.setPlayerId(playerId);
    return LogicPlayer::sendGameMsg(request, true);
}

PBPlayerSummaryInfoWraper FriendAssistModule::popAssistInfo()
{
    PBPlayerSummaryInfoWraper info;
    qx::popOldest(m_assistInfos, info);
    return info;
}

ErrorCode FriendAssistModule::msgFriendAssistInfo(const SCFriendAssistInfoWraper& msg)
{
    qx::pushCapped(m_assistInfos, msg.getInfo(), "assist infos");
    return EC_SUCCESS;
}

ErrorCode FriendAssistModule::registerMsg()
{
    LogicFrame::instance().getMsgMgr().msgConnect(*this, &FriendAssistModule::msgFriendAssistInfo);
    return EC_SUCCESS;
}
