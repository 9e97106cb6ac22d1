/*
 * Decides friend and corps button outcomes from the counts and job numbers passed in; nothing is
 * kept between calls.
 */
#include "Classes/social/SocialRules.h"

#include <algorithm>

int SocialRules::friendPacksNeeded(int total, int places)
{
    const int over = total - places;
    if (over <= 0)
        return 0;
    // Rounded up: 12 friends with 5 places leave 7 over, and (7 + 4) / 5 = 2 packs.
    return (over + FRIEND_PACK_PLACES - 1) / FRIEND_PACK_PLACES;
}

SocialRules::AcceptKind SocialRules::acceptKind(int total, int places, int levelPlaces)
{
    // Checked first. With places 20 and levelPlaces 10, a total of 60 needs buying and 61 is
    // refused.
    if (total <= places)
        return AcceptKind::Now;
    if (total > levelPlaces + FRIEND_BUY_LIMIT)
        return AcceptKind::OverLimit;
    return AcceptKind::Buy;
}

SocialRules::MemberButtons SocialRules::memberButtons(int myJob, int64_t ownId, const std::vector<int64_t>& selection,
                                                      const std::map<int64_t, int>& jobs)
{
    MemberButtons b;
    // An empty selection leaves every button off, adding friends included.
    if (selection.empty())
        return b;
    // Ids missing from jobs fail any test but pass every one.
    auto any = [&](auto test) {
        return std::any_of(selection.begin(), selection.end(), [&](int64_t id) {
            auto it = jobs.find(id);
            return it != jobs.end() && test(it->second);
        });
    };
    auto every = [&](auto test) {
        return std::all_of(selection.begin(), selection.end(), [&](int64_t id) {
            auto it = jobs.find(id);
            return it == jobs.end() || test(it->second);
        });
    };
    const bool leaderSelected = any([](int job) { return job == JOB_LEADER; });
    const bool officerSelected = any([](int job) { return job == JOB_LEADER || job == JOB_DEPUTY; });
    if (myJob == JOB_LEADER) {
        b.kick = !leaderSelected;
        b.setDeputy = !officerSelected;
        b.removeDeputy = every([](int job) { return job == JOB_DEPUTY; });
    } else if (myJob == JOB_DEPUTY) {
        b.kick = !officerSelected;
    }
    // Adding friends depends only on the player's own id being absent from the selection.
    b.addFriend = std::find(selection.begin(), selection.end(), ownId) == selection.end();
    return b;
}
