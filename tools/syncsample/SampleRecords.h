#pragma once
// The three roots of the player data filled so that every field and every record kind
// travels in a sync stream, with values that expose sign, width and byte-handling faults.
#include "cscommon/msg/dbsync.pb.h"

#include <cstdint>
#include <set>
#include <string>

namespace syncsample {

struct PlayerRecords {
    PBPlayerDB player;
    PBPersistenceDB persistence;
    PBPlayerCacheData cache;
};

// Sets every field of a message (records too, recursively) to a distinct value: signs
// alternate, 64-bit fields use their high bits, bytes hold 00 and FF. Repeated fields get
// `elements` entries.
void fillAll(google::protobuf::Message& m, int64_t seed, int elements = 3);

// Every field of the three roots set, repeated fields with two elements: small enough for
// one game-server frame.
PlayerRecords samplePlayerRecords();

std::string buildSyncStream(const PlayerRecords& records);

// The record kinds the roots carry as sync values.
const std::set<std::string>& syncRecordKinds();

} // namespace syncsample
