#pragma once
// The sync stream of server message 1: back-to-back records of a key and a value
// that set the player's data field by field. Its varint is sign-and-magnitude
// (first byte: continue bit, sign bit, 6 magnitude bits; then 7 bits a byte) and
// is unrelated to the protobuf ZigZag varint and to the table-file varint.
//
// A key is a root's base plus a field number of that root in dbsync.proto; an
// element of a repeated field adds SYNC_ELEMENT_FLAG and is followed by the
// element's index. Integers travel as one varint, bytes as a varint length and
// the bytes, records as bytes holding the serialized record.

#include <cstdint>
#include <string>

namespace google::protobuf {
class Message;
}

constexpr int SYNC_BASE_PLAYER_DB = 1;
constexpr int SYNC_BASE_PERSISTENCE_DB = 2000;
constexpr int SYNC_BASE_PLAYER_CACHE = 3000;
constexpr int SYNC_ELEMENT_FLAG = 0x8000;
// The decoder's area for one bytes value; longer values cannot be read.
constexpr int SYNC_BYTES_MAX = 4096;
constexpr int SYNC_VARINT_MAX_BYTES = 10;

// Reads one varint from at most `available` bytes. On success `consumed` is the
// number of bytes used; on failure the result is 0 and `consumed` is -1.
int64_t readSyncVarint(int& consumed, const char* data, int available);

// Reads one bytes value (length varint, then the bytes) into `dest`, which holds
// `capacity` bytes; on success `capacity` becomes the length copied and the
// result is the number of bytes consumed. On failure the result is 0 and
// nothing is copied.
int readSyncBytes(char* dest, int& capacity, const char* data, int available);

// Builds sync-stream bodies; used by the stand-in server and by tests.
class SyncStreamWriter {
public:
    static void appendVarint(std::string& out, int64_t value);

    void addValue(int key, int64_t value);
    void addBytes(int key, const std::string& bytes);
    void addElementValue(int key, int index, int64_t value);
    void addElementBytes(int key, int index, const std::string& bytes);

    // One record per present field of a root record, repeated fields as one
    // element record per element. False (stream unchanged) when a bytes or
    // record value is longer than SYNC_BYTES_MAX, which no client could read.
    bool addRoot(int base, const google::protobuf::Message& root);

    const std::string& data() const { return m_data; }
    void clear() { m_data.clear(); }

private:
    std::string m_data;
};

class PBPlayerDB;
class PBPersistenceDB;
class PBPlayerCacheData;

// A full stream carrying every present field of the three roots; empty when a
// value is too long to be read back.
std::string buildSyncStream(const PBPlayerDB& player, const PBPersistenceDB& persistence,
                            const PBPlayerCacheData& cache);
