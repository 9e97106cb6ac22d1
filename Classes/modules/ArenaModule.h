/*
 * Declares the arena module, reached through instance(). Its six requests sit beside two private
 * senders that take a type code. Its state is two vectors of battle reports: one read a record at
 * a time through popChallengeResult, the other copied whole by getBattleReports.
 */
#pragma once
// Arena: inspirations, challenges, score and hold prizes, and what comes back: the results of
// the player's own challenges (polled newest first) and the detailed battle reports.
#include "Classes/core/IModule.h"
#include "Classes/core/LogicPlayer.h"

#include <vector>

class ArenaModule : public ModuleShell {
public:
    static constexpr int EHANCE_LIFE = 0;
    static constexpr int EHANCE_ATK = 1;
    static constexpr int CHALLENGE_WEAK = 2;
    static constexpr int CHALLENGE_STRONG = 3;

    static ArenaModule& instance();

    SendResult requestEhanceLife();
    SendResult requestEhanceAtk();
    SendResult requestChallengeWeak(const PBBattleArrayWraper& battleArray);
    SendResult requestChallengeStrong(const PBBattleArrayWraper& battleArray);
    SendResult requestFetchScorePrize(int index);
    SendResult requestCheckoutHoldPrize();

    bool popChallengeResult(PBBattleReportWraper& out);
    // Returns a copy by value, so a caller can keep the list while later messages change the
    // vector.
    std::vector<PBBattleReportWraper> getBattleReports() const { return m_reports; }

    ErrorCode msgArenaChallengeResult(const SCArenaChallengeResultWraper& msg);
    ErrorCode msgBattleReportDetail(const SCBattleReportDetailWraper& msg);

    ErrorCode registerMsg() override;
    ArenaModule() : ModuleShell(MODULE_ARENA) {}

private:
    SendResult sendEhance(int type);
    SendResult sendChallenge(int type, const PBBattleArrayWraper& battleArray);

    std::vector<PBBattleReportWraper> m_reports;
    std::vector<PBBattleReportWraper> m_results;
};
