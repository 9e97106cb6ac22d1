#pragma once
// Owner of the client's one battle engine. The battle field drives it and every battle
// screen reads it through here, so nothing passes the engine around; each battle
// re-initialises it. Sends no request and handles no message.
#include "Classes/core/IModule.h"
#include "cscommon/battle/BattleLogic.h"

class BattleModule : public IModule {
public:
    static BattleModule& instance();
    BattleModule() : IModule(MODULE_BATTLE) {}

    // Points the engine's rune-guide count at the saved "fuwenshu" setting.
    ErrorCode initialize() override;
    ErrorCode registerMsg() override { return EC_SUCCESS; }
    void shutdown() override;

    BattleLogic* getBattleLogic() { return &m_battleLogic; }

private:
    BattleLogic m_battleLogic;
};
