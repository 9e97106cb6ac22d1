#pragma once
// The rules of the friend and corps screens that decide what a press may do: buying friend
// places, who may act on which corps members, and the daily donation limit.
#include <cstdint>
#include <map>
#include <vector>

class SocialRules {
public:
    // Friend places come in packs of five.
    static constexpr int FRIEND_PACK_PLACES = 5;
    // Above the level's own places, at most this many can be bought.
    static constexpr int FRIEND_BUY_LIMIT = 50;

    // Packs needed for `total` friends with `places` places: enough to cover the excess, so
    // 1 to 5 over need one pack; 0 when nothing is over.
    static int friendPacksNeeded(int total, int places);

    enum class AcceptKind { Now, OverLimit, Buy };
    // What accepting takes: at once within the places, refused above the level's places plus
    // the buying limit, otherwise a purchase first.
    static AcceptKind acceptKind(int total, int places, int levelPlaces);

    // Corps jobs.
    static constexpr int JOB_NONE = 0;
    static constexpr int JOB_LEADER = 1;
    static constexpr int JOB_DEPUTY = 2;
    static constexpr int JOB_MEMBER = 3;

    struct MemberButtons {
        bool kick = false;
        bool setDeputy = false;
        bool removeDeputy = false;
        bool addFriend = false;
        bool operator==(const MemberButtons& o) const
        {
            return kick == o.kick && setDeputy == o.setDeputy && removeDeputy == o.removeDeputy &&
                   addFriend == o.addFriend;
        }
    };
    // Which member actions the player (of job `myJob`, id `ownId`) may take on the selected ids;
    // `jobs` holds the job of each listed member; a selected id without a row passes every test.
    static MemberButtons memberButtons(int myJob, int64_t ownId, const std::vector<int64_t>& selection,
                                       const std::map<int64_t, int>& jobs);

    // Whether one more donation fits the day: a negative limit is none.
    static bool canDonate(int limit, int doneToday) { return limit < 0 || doneToday < limit; }
};
