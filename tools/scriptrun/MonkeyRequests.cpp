/*
 * Names the requests that change the player's world and checks each step's sent requests for one
 * sent twice. afterStep walks the step's requests in order and skips any whose id is not in the
 * table. For each one it finds which press sent it, then compares it with the same request earlier
 * in this step and with the latest of earlier steps. The check's map keeps those sequence numbers
 * across calls. Only the first doubling found is reported.
 */
#include "tools/scriptrun/MonkeyRequests.h"

#include "cscommon/msg/MsgCatalogue.h"

#include <algorithm>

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
    // A linear search of the table; when an id appears more than once, the first entry's name is
    // returned.
    for (const WorldRequest& r : kWorldRequests)
        if (r.id == id)
            return r.name;
    // An empty name tells afterStep to ignore the request.
    return {};
}

std::string RequestTwiceCheck::afterStep(const std::vector<standin::Request>& sent, int64_t presses,
                                         const std::vector<size_t>& laterPresses, bool (*stillWaiting)(uint16_t seq))
{
    // The sequence number of the latest of each request (kind and body) this step sent, and the
    // press (counted from 0) that sent it.
    struct Sent {
        uint16_t seq;
        size_t press;
    };
    // Keyed by id and body, so two requests of one kind asking for different things are not a
    // doubling.
    std::map<std::pair<uint16_t, std::string>, Sent> thisStep;
    std::string twice;
    for (size_t i = 0; i < sent.size(); ++i) {
        const standin::Request& r = sent[i];
        const std::string name = worldRequestName(r.id);
        if (name.empty())
            continue;
        // The press is the count of later presses whose first request index is at or before i. For
        // example, with laterPresses {2,5}, request 0 gives press 0, requests 2 and 3 give press
        // 1, and request 5 gives press 2.
        const size_t press = static_cast<size_t>(std::upper_bound(laterPresses.begin(), laterPresses.end(), i) -
                                                 laterPresses.begin());
        const std::pair<uint16_t, std::string> key{r.id, r.body};
        const auto latest = m_latest.find(key);
        const auto earlier = thisStep.find(key);
        // The twice.empty() test keeps only the first report. A repeat within the step fails when
        // the same press sent both, or when the earlier one was sent with sequence number 0,
        // whatever press sent the repeat.
        if (twice.empty() && earlier != thisStep.end() && (earlier->second.press == press || earlier->second.seq == 0))
            twice = name + " sent twice by one step of " + std::to_string(presses) + " press(es)" +
                    (earlier->second.press == press && presses > 1 ? ", both by its press " + std::to_string(press + 1)
                                                                   : std::string()) +
                    (earlier->second.seq == 0 ? ", the first with no wait for its answer" : "");
        // Under the number of the one before it is that request's slot again (the number the
        // server acknowledged last, after a reconnect ended the first one's wait): one request.
        else if (twice.empty() && latest != m_latest.end() && latest->second != r.seq && stillWaiting(latest->second))
            twice = name + " sent again (request " + std::to_string(r.seq) + ") while request " +
                    std::to_string(latest->second) + " of the same still waited for its answer";
        // Recorded only after the checks, so a request is never compared with itself. m_latest
        // carries the last sequence number into the next step's call.
        thisStep[key] = Sent{r.seq, press};
        m_latest[key] = r.seq;
    }
    return twice;
}

} // namespace scriptrun
