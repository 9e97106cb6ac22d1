#pragma once
// The assisting player of a campaign section: candidates from the player model's friend-assist
// entries, a random draw among them, a player's summary on request, and the choice sent.
#include "Classes/core/IModule.h"
#include "Classes/core/LogicPlayer.h"

#include <cstdlib>
#include <deque>
#include <functional>
#include <vector>

class FriendAssistModule : public ModuleShell {
public:
    static FriendAssistModule& instance();

    // Built once, from the first call that finds the list empty.
    void buildAssistCandidates();
    // A random candidate; a default record (PlayerId -1) when there is none.
    PBPlayerSummaryInfoWraper requestAssistFriend() const;
    SendResult requestChooseAssistFriend(int64_t playerId);
    SendResult requestFriendAssistInfo(int64_t playerId);
    PBPlayerSummaryInfoWraper popAssistInfo();
    const std::vector<PBPlayerSummaryInfoWraper>& getCandidates() const { return m_candidates; }

    // The draw's source of numbers in 0..RAND_MAX; the C library's rand() unless replaced.
    void setRandomSource(std::function<int()> source) { m_random = source ? std::move(source) : std::rand; }

    ErrorCode msgFriendAssistInfo(const SCFriendAssistInfoWraper& msg);

    ErrorCode registerMsg() override;
    FriendAssistModule() : ModuleShell(MODULE_FRIEND_ASSIST) {}

private:
    std::deque<PBPlayerSummaryInfoWraper> m_assistInfos;
    std::vector<PBPlayerSummaryInfoWraper> m_candidates;
    std::function<int()> m_random = std::rand;
};
