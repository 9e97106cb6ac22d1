#pragma once
// The player model: the client's copy of the player's data, kept in step by the sync stream,
// and the request counter that every waiting request draws from.
#include "Classes/core/WaitRequestLayer.h"
#include "Classes/net/GameServer.h"
#include "Classes/net/LoginServer.h"
#include "cscommon/msg/MsgCatalogue.h"

#include <cstdint>
#include <string>

// What a request send did: the sequence number it used (0 when not waiting) and whether the
// request was handed to the connection. A request that was not sent is never waited for.
struct SendResult {
    unsigned short seq = 0;
    bool sent = false;
};

class LogicPlayer {
public:
    // Sync keys the player model reacts to beyond storing the value.
    static constexpr int KEY_REQUEST_SEQ_NUM = 2;
    static constexpr int KEY_SERVANT_PACK = 305;
    static constexpr int SIGNAL_SERVANT_PACK = 6;

    static LogicPlayer& instance();

    unsigned short getRequestSeqNum() const { return m_requestSeqNum; }
    void setRequestSeqNum(int seq);
    unsigned short nextRequestSeqNum();

    std::string getBaseNickName() const { return m_baseNickName; }
    void setBaseNickName(const std::string& name);
    int64_t getSysTime() const { return m_sysTime; }
    void setSysTime(int64_t time);
    int getSyncDataFlushOver() const { return m_syncDataFlushOver; }
    void setSyncDataFlushOver(int value);

    // Called by every setter with the field's sync key.
    void onDataChange(int key, int index = 0);

    template <class W>
    static SendResult sendGameMsg(const W& request, bool wait)
    {
        return send(request, wait, [](unsigned short seq, const W& r) {
            return GameServer::instance().sendMsg(seq, r);
        });
    }

    template <class W>
    static SendResult sendLoginMsg(const W& request, bool wait)
    {
        return send(request, wait, [](unsigned short seq, const W& r) {
            return LoginServer::instance().sendMsg(seq, r);
        });
    }

    LogicPlayer() = default;
    LogicPlayer(const LogicPlayer&) = delete;
    LogicPlayer& operator=(const LogicPlayer&) = delete;

private:
    template <class W, class Sender>
    static SendResult send(const W& request, bool wait, Sender sender)
    {
        SendResult result;
        result.seq = wait ? instance().nextRequestSeqNum() : 0;
        result.sent = sender(result.seq, request);
        if (result.sent && wait)
            WaitRequestLayer::addWaitRequest(result.seq);
        return result;
    }

    unsigned short m_requestSeqNum = 0;
    std::string m_baseNickName;
    int64_t m_sysTime = 0;
    int m_syncDataFlushOver = 0;
};
