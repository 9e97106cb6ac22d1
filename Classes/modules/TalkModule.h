#pragma once
// Chat: messages sent, and the messages the server delivers, each announced with a signal.
#include "Classes/core/IModule.h"
#include "Classes/core/LogicPlayer.h"

#include <deque>
#include <string>

class TalkModule : public ModuleShell {
public:
    static constexpr size_t MAX_TALK_BYTES = 511;
    static constexpr unsigned short SIGNAL_TALK = 4;

    static TalkModule& instance();

    // EC_FAILURE, nothing sent, for an empty message or one above MAX_TALK_BYTES, and when
    // the connection refused the request.
    ErrorCode sendTalk(int64_t toPlayer, const std::string& msg);
    bool popTalk(SCTalkWraper& out);

    ErrorCode msgTalk(const SCTalkWraper& msg);

    ErrorCode registerMsg() override;
    TalkModule() : ModuleShell(MODULE_TALK) {}

private:
    std::deque<SCTalkWraper> m_talk;
};
