#include "tools/scriptrun/MonkeyRequests.h"

#include "cscommon/msg/MsgCatalogue.h"

#include <set>

namespace scriptrun {

namespace {

struct WorldRequest {
    uint16_t id;
    const char* name;
};

// Chosen by what the message's name says it does: it spends, resets, claims or upgrades.
const WorldRequest kWorldRequests[] = {
    {RequestMsg<CSFetchMainTaskPrizeWraper>::id, "CSFetchMainTaskPrize"},
    {RequestMsg<CSRenameNicknameWraper>::id, "CSRenameNickname"},
    {RequestMsg<CSPickEggWraper>::id, "CSPickEgg"},
    {RequestMsg<CSUpgradeServantWraper>::id, "CSUpgradeServant"},
    {RequestMsg<CSTrainOpenSlotWraper>::id, "CSTrainOpenSlot"},
    {RequestMsg<CSTrainServantWraper>::id, "CSTrainServant"},
    {RequestMsg<CSForgetSkillWraper>::id, "CSForgetSkill"},
    {RequestMsg<CSArenaEhanceWraper>::id, "CSArenaEhance"},
    {RequestMsg<CSArenaFetchScorePrizeWraper>::id, "CSArenaFetchScorePrize"},
    {RequestMsg<CSArenaCheckoutHoldPrizeWraper>::id, "CSArenaCheckoutHoldPrize"},
    {RequestMsg<CSDanUpLevelWraper>::id, "CSDanUpLevel"},
    {RequestMsg<CSDanFetchPrizeWraper>::id, "CSDanFetchPrize"},
    {RequestMsg<CSDanClearChallengeCDWraper>::id, "CSDanClearChallengeCD"},
    {RequestMsg<CSDanChallengeResetWraper>::id, "CSDanChallengeReset"},
    {RequestMsg<CSCorpsOptCreateWraper>::id, "CSCorpsOptCreate"},
    {RequestMsg<CSCorpsOptUpSkillWraper>::id, "CSCorpsOptUpSkill"},
    {RequestMsg<CSBuyItemWraper>::id, "CSBuyItem"},
    {RequestMsg<CSMailFetchItemWraper>::id, "CSMailFetchItem"},
    {RequestMsg<CSTrialTowerResetWraper>::id, "CSTrialTowerReset"},
    {RequestMsg<CSRuneCompondWraper>::id, "CSRuneCompond"},
    {RequestMsg<CSRuneUpLevelWraper>::id, "CSRuneUpLevel"},
    {RequestMsg<CSTaskGetRewardWraper>::id, "CSTaskGetReward"},
    {RequestMsg<CSMainTaskSweepWraper>::id, "CSMainTaskSweep"},
    {RequestMsg<CSChargeReceiptDataWraper>::id, "CSChargeReceiptData"},
};

} // namespace

std::string worldRequestName(uint16_t id)
{
    for (const WorldRequest& r : kWorldRequests)
        if (r.id == id)
            return r.name;
    return {};
}

std::string RequestTwiceCheck::afterStep(const std::vector<standin::Request>& sent, bool (*stillWaiting)(uint16_t seq))
{
    std::set<uint16_t> thisStep;
    std::string twice;
    for (const standin::Request& r : sent) {
        const std::string name = worldRequestName(r.id);
        if (name.empty())
            continue;
        const auto latest = m_latest.find(r.id);
        if (twice.empty() && !thisStep.insert(r.id).second)
            twice = name + " sent twice by one step (the second as request " + std::to_string(r.seq) + ")";
        else if (twice.empty() && latest != m_latest.end() && stillWaiting(latest->second))
            twice = name + " sent again (request " + std::to_string(r.seq) + ") while request " +
                    std::to_string(latest->second) + " of its kind still waited for its answer";
        m_latest[r.id] = r.seq;
    }
    return twice;
}

} // namespace scriptrun
