/*
 * Decodes the server's player sync stream into LogicPlayer and relays the store charge result.
 * msgSyncData walks key/value records: the nickname key carries a byte string, and the other three
 * known keys carry varints. Any other key stops the walk. requestChargeReceipt sends a receipt and
 * returns its sequence number. msgAppleChargeResult stores the server's result and passes it to
 * the handler set on the module, and registerMsg hooks both handlers to the frame's message
 * manager.
 */
#include "Classes/core/PlayerModule.h"

#include "Classes/core/LogicFrame.h"
#include "Classes/core/LogicPlayer.h"
#include "Classes/net/NetLog.h"
#include "cscommon/msg/SyncStream.h"

#include <string>

namespace {
// Sync keys: PBPlayerDB field f is key f + 1, PBPlayerCacheData field f is key 3000 + f.
constexpr int64_t kKeyRequestSeqNum = 2;
constexpr int64_t kKeyBaseNickName = 4;
constexpr int64_t kKeySysTime = 3002;
constexpr int64_t kKeySyncDataFlushOver = 3011;
} // namespace

namespace {
// A file-static object, so every call to instance() hands out this same module.
PlayerModule g_playerModule;
} // namespace

PlayerModule& PlayerModule::instance() { return g_playerModule; }

ErrorCode PlayerModule::msgSyncData(const char* data, unsigned short len)
{
    LogicPlayer& player = LogicPlayer::instance();
    // Stack buffer for a byte value; readSyncBytes receives its capacity in size and leaves the
    // value's length there for the string built below.
    char bytes[SYNC_BYTES_CAPACITY];
    int pos = 0;
    while (pos < len) {
        int used = 0;
        const int64_t key = readSyncVarint(used, data + pos, len - pos);
        if (used <= 0) {
            net::log("sync stream: bad key at byte %d", pos);
            return EC_FAILURE;
        }
        // The key's offset is kept for the log lines, because pos moves past the key before its
        // value is read.
        const int keyPos = pos;
        pos += used;
        if (key == kKeyBaseNickName) {
            int size = SYNC_BYTES_CAPACITY;
            used = readSyncBytes(bytes, size, data + pos, len - pos);
            if (used <= 0) {
                net::log("sync stream: bad value of key %lld at byte %d", static_cast<long long>(key), keyPos);
                return EC_FAILURE;
            }
            player.setBaseNickName(std::string(bytes, static_cast<size_t>(size)));
            pos += used;
            continue;
        }
        // An unknown key cannot be stepped over because the encoding of its value is not known, so
        // the whole message fails here.
        if (key != kKeyRequestSeqNum && key != kKeySysTime && key != kKeySyncDataFlushOver) {
            net::log("sync stream: unknown key %lld at byte %d", static_cast<long long>(key), keyPos);
            return EC_FAILURE;
        }
        const int64_t value = readSyncVarint(used, data + pos, len - pos);
        if (used <= 0) {
            net::log("sync stream: bad value of key %lld at byte %d", static_cast<long long>(key), keyPos);
            return EC_FAILURE;
        }
        pos += used;
        if (key == kKeyRequestSeqNum)
            player.setRequestSeqNum(static_cast<int>(value));
        else if (key == kKeySysTime)
            player.setSysTime(value);
        else
            player.setSyncDataFlushOver(static_cast<int>(value));
    }
    return EC_SUCCESS;
}

int PlayerModule::requestChargeReceipt(const std::string& receipt)
{
    CSChargeReceiptDataWraper request;
    request.setreceiptData(receipt);
    const SendResult sent = LogicPlayer::sendGameMsg(request, true);
    return sent.sent ? static_cast<int>(sent.seq) : -1;
}

ErrorCode PlayerModule::msgAppleChargeResult(const SCAppleChargeResultWraper& msg)
{
    // The result is stored before the handler runs, so a handler that reads getChargeResult sees
    // the new value.
    m_nChargeResult = msg.getResult();
    if (m_onChargeResult)
        m_onChargeResult(m_nChargeResult);
    return EC_SUCCESS;
}

ErrorCode PlayerModule::initialize() { return EC_SUCCESS; }

ErrorCode PlayerModule::registerMsg()
{
    MsgMgr& mgr = LogicFrame::instance().getMsgMgr();
    mgr.msgConnect(SC_SYNC_PLAYER_DATA_ID, *this, &PlayerModule::msgSyncData);
    mgr.msgConnect(*this, &PlayerModule::msgAppleChargeResult);
    return EC_SUCCESS;
}

void PlayerModule::shutdown() {}
