/*
 * Sends the two rune requests and queues each compound result the server reports, oldest first,
 * until the compound screen pops it; only the compound reply is connected, so promotion results
 * are not kept here.
 */
#include "Classes/modules/RuneModule.h"

#include "Classes/core/LogicFrame.h"
#include "Classes/modules/ModuleSupport.h"

namespace {
RuneModule g_module;
} // namespace

RuneModule& RuneModule::instance() { return g_module; }

SendResult RuneModule::requestRuneCompound(int runeTypeId)
{
    CSRuneCompondWraper request;
    request.setRuneTypeId(runeTypeId);
    return LogicPlayer::sendGameMsg(request, true);
}

SendResult RuneModule::requestRuneUpLevel(short runeIndexA, short runeIndexB)
{
    CSRuneUpLevelWraper request;
    // Position 0 gets the first rune and position 1 the second, following the order of the
    // arguments.
    request.setRuneIndex(0, runeIndexA);
    request.setRuneIndex(1, runeIndexB);
    return LogicPlayer::sendGameMsg(request, true);
}

bool RuneModule::popCompoundResult(CompondResult& out) { return qx::popOldest(m_results, out); }

ErrorCode RuneModule::msgRuneCompond(const SCRuneCompondWraper& msg)
{
    qx::pushCapped(m_results, CompondResult{msg.getSuccess() != 0, msg.getRuneTypeID()}, "rune compound results");
    return EC_SUCCESS;
}

ErrorCode RuneModule::registerMsg()
{
    LogicFrame::instance().getMsgMgr().msgConnect(*this, &RuneModule::msgRuneCompond);
    return EC_SUCCESS;
}
