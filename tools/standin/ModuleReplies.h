#pragma once
// The bare player's answers to the feature modules' requests on the game port: fixed replies
// over a small record, for the screen tests that give the player what they need by pushes
// (a summon names the first pack slots, which those scripts fill with the heroes they want).
#include "cscommon/msg/dbsync.pb.h"
#include "tools/standin/StandinServer.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace standin {

struct StandinPlayer {
    int64_t playerId = 1001;
    std::string nickname = "Bob";
    int battleArrayActive = 0;
    int eggLeft = 5;   // summons left per egg type
    int64_t corpsId = -1;   // the corps the player founded; -1 for none
    std::string corpsName;
    int friendBuyNum = 0;   // friend places bought
};

// A corps name the stand-in refuses, as a server refuses a name in use.
constexpr const char* kTakenCorpsName = "Taken";

// Frames answering `request` (possibly none) and, in `syncRecords`, the sync records of the
// fields it changed, to travel with its acknowledgement.
std::vector<std::string> moduleReplies(const Request& request, StandinPlayer& player, std::string& syncRecords);

} // namespace standin
