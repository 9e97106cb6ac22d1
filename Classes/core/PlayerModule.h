#pragma once
// The player module's side of the sync stream: decodes the tagged records of server message 1
// into the player model.
#include "Classes/core/IModule.h"
#include "cscommon/msg/netsync.h"

#include <functional>
#include <string>

class PlayerModule : public IModule {
public:
    static constexpr int SYNC_BYTES_CAPACITY = 4096;

    static PlayerModule& instance();

    // EC_SUCCESS when the body was used up exactly; EC_FAILURE at the first unknown key or
    // malformed value, the records before it staying applied.
    ErrorCode msgSyncData(const char* data, unsigned short len);

    // Sends a store receipt (Base64) to the game server, waiting; the request's sequence
    // number, or -1 when it could not be sent.
    int requestChargeReceipt(const std::string& receipt);
    ErrorCode msgAppleChargeResult(const SCAppleChargeResultWraper& msg);
    int getChargeResult() const { return m_nChargeResult; }
    void setChargeResultHandler(std::function<void(int)> handler) { m_onChargeResult = std::move(handler); }

    ErrorCode initialize() override;
    ErrorCode registerMsg() override;
    void shutdown() override;

    PlayerModule() : IModule(MODULE_PLAYER) {}

private:
    int m_nChargeResult = 0;
    std::function<void(int)> m_onChargeResult;
};
