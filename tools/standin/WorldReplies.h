#pragma once
// How the stand-in's world answers the game port's requests: one handler per request id,
// grouped by area (the *Replies.cpp files), each changing the world and naming the server
// messages its answer carries. The dispatcher sends, in this order, the records of every field
// the request changed, the handler's messages and the acknowledgement, so a screen that reacts
// to a message or to the acknowledgement already finds the record changed. A request the world
// cannot honour changes nothing, is logged, and gets what its server answers a refusal with
// (a tip by number where one fits) and the acknowledgement: none is left unanswered.
#include "tools/standin/StandinServer.h"
#include "tools/standin/StandinWorld.h"

#include "cscommon/msg/netmsg.pb.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace standin {

// The server's tips by number (the client's system tip table).
enum ServerTip {
    TIP_HERO_PACK_FULL = 1,
    TIP_NO_COINS = 5,
    TIP_NO_DIAMONDS = 6,
    TIP_NO_FRIEND_POINTS = 7,
    TIP_NO_RED_PIECES = 9,
    TIP_NO_BLUE_PIECES = 10,
    TIP_NO_YELLOW_PIECES = 11,
    TIP_NO_STAMINA = 12,
    TIP_NO_GIFTS_LEFT = 14,
    TIP_NO_FETCHES_LEFT = 15,
    TIP_FRIEND_LIST_FULL = 16,
    TIP_THEIR_FRIEND_LIST_FULL = 17,
};

class Reply {
public:
    Reply(StandinWorld& world, const Request& request) : m_world(world), m_request(request) {}

    template <class Msg>
    void send(int scId, const Msg& msg)
    {
        m_frames.push_back(frame(static_cast<uint16_t>(scId), msg.SerializeAsString()));
    }
    // The request is refused: logged, and the tip shown when one fits (0: none).
    void refuse(const std::string& why, int tip = 0);
    // The request's body as its message; a body that does not parse is refused.
    template <class Msg>
    bool parse(Msg& msg)
    {
        if (msg.ParseFromString(m_request.body))
            return true;
        refuse("its body does not parse");
        return false;
    }
    // A field the client changed on its own before sending a refused request goes back to it
    // as the world keeps it.
    void restore(int base, const google::protobuf::Message& root, int fieldNumber);
    const std::vector<std::string>& frames() const { return m_frames; }
    const std::vector<std::string>& restored() const { return m_restored; }

private:
    StandinWorld& m_world;
    const Request& m_request;
    std::vector<std::string> m_frames;
    std::vector<std::string> m_restored;
};

using Handler = void (*)(StandinWorld&, const Request&, Reply&);
using HandlerTable = std::map<uint16_t, Handler>;

// The areas' handlers.
void addPlayerHandlers(HandlerTable& table);     // team, runes in teams, tutorial, rename
void addCampaignHandlers(HandlerTable& table);   // checkpoints, sweeps, daily prize, assistance
void addSummonHandlers(HandlerTable& table);
void addTrainingHandlers(HandlerTable& table);   // level-up, training, forgetting
void addRuneHandlers(HandlerTable& table);
void addShopHandlers(HandlerTable& table);       // purchases of every item type, store receipts
void addArenaHandlers(HandlerTable& table);
void addTowerHandlers(HandlerTable& table);      // trial tower and the challenge ladder
void addSocialHandlers(HandlerTable& table);     // chat, friends, player information
void addMailHandlers(HandlerTable& table);
void addCorpsHandlers(HandlerTable& table);
void addTaskHandlers(HandlerTable& table);

// Makes a frame of a sync body (plain or compressed).
using SyncFrame = std::function<std::string(const std::string& body)>;

// The frames answering a game-port request after the login (changed records, messages,
// acknowledgement).
std::vector<std::string> worldAnswer(StandinWorld& world, const Request& request, const SyncFrame& syncFrame);
// The player data answering the player-data request `seq`: every field of the record, the
// server time and the end-of-record mark, the acknowledgement first.
std::vector<std::string> worldPlayerData(StandinWorld& world, uint16_t seq, const SyncFrame& syncFrame);

} // namespace standin
