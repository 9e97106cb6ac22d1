/*
 * Checks and sends chat messages, and queues each delivered message before raising SIGNAL_TALK, so
 * a listener woken by the signal can already pop it; popTalk hands them out oldest first.
 */
#include "Classes/modules/TalkModule.h"

#include "Classes/core/LogicFrame.h"
#include "Classes/modules/ModuleSupport.h"
#include "Classes/net/Signal.h"

namespace {
TalkModule g_module;
} // namespace

TalkModule& TalkModule::instance() { return g_module; }

ErrorCode TalkModule::sendTalk(int64_t toPlayer, const std::string& msg)
{
    // The limit counts bytes, not characters: a 511-byte message passes, while a 512-byte one is
    // refused before any request is built.
    if (msg.empty() || msg.size() > MAX_TALK_BYTES)
        return EC_FAILURE;
    CSTalkMsgWraper request;
    request.setToPlayer(toPlayer);
    request.setMsg(msg);
    return LogicPlayer::sendGameMsg(request, true).sent ? EC_SUCCESS : EC_FAILURE;
}

bool TalkModule::popTalk(SCTalkWraper& out) { return qx::popOldest(m_talk, out); }

ErrorCode TalkModule::msgTalk(const SCTalkWraper& msg)
{
    // Kept whole: only what this client sends is bounded. Two senders whose names begin alike
    // stay two names.
    qx::pushCapped(m_talk, msg, "talk messages");
    // The signal's value is the number of messages waiting once this one has been queued.
    Signal::instance().triggerSignal(SIGNAL_TALK, static_cast<int>(m_talk.size()));
    return EC_SUCCESS;
}

ErrorCode TalkModule::registerMsg()
{
    LogicFrame::instance().getMsgMgr().msgConnect(*this, &TalkModule::msgTalk);
    return EC_SUCCESS;
}
