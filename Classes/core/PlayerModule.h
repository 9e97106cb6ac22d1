#pragma once
// The player module's side of the sync stream: decodes the tagged records of server message 1
// into the player model.
#include "Classes/core/IModule.h"

class PlayerModule : public IModule {
public:
    static constexpr int SYNC_BYTES_CAPACITY = 4096;

    static PlayerModule& instance();

    // EC_SUCCESS when the body was used up exactly; EC_FAILURE at the first unknown key or
    // malformed value, the records before it staying applied.
    ErrorCode msgSyncData(const char* data, unsigned short len);

    ErrorCode initialize() override;
    ErrorCode registerMsg() override;
    void shutdown() override;

    PlayerModule() : IModule(MODULE_PLAYER) {}
};
