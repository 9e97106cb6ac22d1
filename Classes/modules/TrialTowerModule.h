#pragma once
// The trial tower: resets, finished towers and defeated tower monsters; the tower prizes wait
// here for the tower battle host.
#include "Classes/core/IModule.h"
#include "Classes/core/LogicPlayer.h"

#include <deque>

class TrialTowerModule : public ModuleShell {
public:
    static TrialTowerModule& instance();

    SendResult requestResetTower(int towerIndex);
    SendResult requestFinishTower(int towerId);
    SendResult requestFinishMonster(int tower, int level, int monster);
    bool popTowerPrize(PBBattlePrizeWraper& out);

    ErrorCode msgNoticeTrialTowerPrize(const SCNoticeTrialTowerPrizeWraper& msg);

    ErrorCode registerMsg() override;
    TrialTowerModule() : ModuleShell(MODULE_TRIAL_TOWER) {}

private:
    std::deque<PBBattlePrizeWraper> m_prizes;
};
