#pragma once
// Owner of the client's one battle engine. The battle field drives it and every battle
// screen reads it through here, so nothing passes the engine around; each battle
// re-initialises it. Sends no request and handles no message.
#include "Classes/core/IModule.h"
#include "cscommon/battle/BattleLogic.h"

class BattleModule : public IModule {
public:
    static BattleModule& instance();

    ErrorCode initialize() override { return EC_SUCCESS; }
    ErrorCode registerMsg() override { return EC_SUCCESS; }
    void shutdown() override {}

    BattleLogic* getBattleLogic() { return &m_battleLogic; }

private:
    BattleModule() = default;

    BattleLogic m_battleLogic;
};
