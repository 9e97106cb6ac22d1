#pragma once
// The challenge ladder (dan) of the main city: level, prizes, cooldown, reset and defeated
// challenge monsters; the prizes announced for dan challenges wait here.
#include "Classes/core/IModule.h"
#include "Classes/core/LogicPlayer.h"

#include <deque>

class MainCityModule : public ModuleShell {
public:
    static MainCityModule& instance();

    ErrorCode requestDanUpLevel();
    ErrorCode requestDanFetchPrizeType0();
    ErrorCode requestDanFetchPrizeType1();
    ErrorCode requestDanClearChallengeCD();
    ErrorCode requestDanChallengeReset();
    ErrorCode requestChallengeFinishMonster(int monster);
    bool popDanChallengePrize(PBBattlePrizeWraper& out);

    ErrorCode msgNoticeDanChallengePrize(const SCNoticeDanChallengePrizeWraper& msg);

    ErrorCode registerMsg() override;
    MainCityModule() : ModuleShell(MODULE_MAIN_CITY) {}

private:
    std::deque<PBBattlePrizeWraper> m_prizes;
};
