/*
 * Turns a game-port request into the frames the client receives. worldAnswer copies the three
 * player-data roots, lets the handler registered for the request id change the world through a
 * Reply, then compares the roots with the copies to find the changed records. Those records, the
 * Reply's restored records, the Reply's own messages and the acknowledgement follow in that order.
 * worldPlayerData instead sends the acknowledgement, every record of the three roots, then the
 * server time and the flush-over mark. Both hand each packed body to the caller's SyncFrame to
 * become a frame.
 */
#include "tools/standin/WorldReplies.h"

#include "tools/standin/SyncRecords.h"

#include "cscommon/msg/SyncStream.h"

namespace standin {

namespace {

// Built once, on worldAnswer's first call; each area adds its own request ids to the one shared
// map.
HandlerTable makeTable()
{
    HandlerTable table;
    addPlayerHandlers(table);
    addCampaignHandlers(table);
    addSummonHandlers(table);
    addTrainingHandlers(table);
    addRuneHandlers(table);
    addShopHandlers(table);
    addArenaHandlers(table);
    addTowerHandlers(table);
    addSocialHandlers(table);
    addMailHandlers(table);
    addCorpsHandlers(table);
    addTaskHandlers(table);
    return table;
}

// Takes the name of the message type of the CSMsg field whose number is the id; an id with no such
// field gives "request 42" for id 42.
std::string requestName(uint16_t id)
{
    const auto* field = CSMsg::descriptor()->FindFieldByNumber(id);
    return field ? field->message_type()->name() : "request " + std::to_string(id);
}

// A one-value sync record that sets the player record's request sequence number to seq; it serves
// as the acknowledgement.
std::string ackRecord(uint16_t seq)
{
    SyncStreamWriter w;
    w.addValue(SYNC_BASE_PLAYER_DB + PBPlayerDB::kRequestSeqNumFieldNumber, seq);
    return w.data();
}

} // namespace

// The world is left as it was; only a positive tip sends an SCTip, so with the default 0 the
// refusal shows in the log alone.
void Reply::refuse(const std::string& why, int tip)
{
    m_world.log(requestName(m_request.id) + " refused: " + why);
    if (tip > 0) {
        SCTip msg;
        msg.set_tip(tip);
        send(SCMsg::kTipFieldNumber, msg);
    }
}

void Reply::restore(int base, const google::protobuf::Message& root, int fieldNumber)
{
    fieldRecords(base, root, fieldNumber, m_restored);
}

std::vector<std::string> worldAnswer(StandinWorld& world, const Request& request, const SyncFrame& syncFrame)
{
    static const HandlerTable table = makeTable();
    // The copies are taken before regainStamina and the handler run, so stamina regained since the
    // last request is sent as a change like any other.
    const PBPlayerDB db = world.db();
    const PBPersistenceDB persistence = world.persistence();
    const PBPlayerCacheData cache = world.cache();
    world.regainStamina();
    Reply reply(world, request);
    const auto handler = table.find(request.id);
    if (handler == table.end())
        world.log(requestName(request.id) + " changes nothing here; acknowledged");
    else
        handler->second(world, request, reply);

    std::vector<std::string> records;
    changedRecords(SYNC_BASE_PLAYER_DB, db, world.db(), records);
    changedRecords(SYNC_BASE_PERSISTENCE_DB, persistence, world.persistence(), records);
    changedRecords(SYNC_BASE_PLAYER_CACHE, cache, world.cache(), records);
    records.insert(records.end(), reply.restored().begin(), reply.restored().end());
    std::vector<std::string> frames;
    for (const std::string& body : packRecords(records))
        frames.push_back(syncFrame(body));
    frames.insert(frames.end(), reply.frames().begin(), reply.frames().end());
    // A request with sequence number 0 gets no acknowledgement record.
    if (request.seq != 0)
        frames.push_back(syncFrame(ackRecord(request.seq)));
    return frames;
}

std::vector<std::string> worldPlayerData(StandinWorld& world, uint16_t seq, const SyncFrame& syncFrame)
{
    world.login();
    world.regainStamina();
    std::vector<std::string> records{ackRecord(seq)};
    rootRecords(SYNC_BASE_PLAYER_DB, world.db(), records);
    rootRecords(SYNC_BASE_PERSISTENCE_DB, world.persistence(), records);
    rootRecords(SYNC_BASE_PLAYER_CACHE, world.cache(), records);
    SyncStreamWriter end;
    // The server time and a flush-over mark of 1 come last and close the player data.
    end.addValue(SYNC_BASE_PLAYER_CACHE + PBPlayerCacheData::kSysTimeFieldNumber, world.now());
    end.addValue(SYNC_BASE_PLAYER_CACHE + PBPlayerCacheData::kSyncDataFlushOverFieldNumber, 1);
    records.push_back(end.data());
    std::vector<std::string> frames;
    for (const std::string& body : packRecords(records))
        frames.push_back(syncFrame(body));
    return frames;
}

} // namespace standin
