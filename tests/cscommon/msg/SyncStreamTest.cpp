// Sync-stream readers and writer: the varint table, bytes values, and a full
// stream built from player records read back to the same records.
#include "cscommon/msg/SyncStream.h"
#include "tests/cscommon/msg/WireTestUtil.h"
#include "tools/syncsample/SyncRecordReader.h"

#include <google/protobuf/util/message_differencer.h>
#include <gtest/gtest.h>

#include <cstring>

using wiretest::hex;
using wiretest::unhex;

namespace {

struct VarintCase {
    const char* bytes;
    int available; // -1: all bytes
    int64_t value;
    int consumed; // -1: must fail
};

const VarintCase kVarints[] = {
    {"00", -1, 0, 1},
    {"05", -1, 5, 1},
    {"45", -1, -5, 1},
    {"3F", -1, 63, 1},
    {"7F", -1, -63, 1},
    {"80 01", -1, 64, 2},
    {"C0 01", -1, -64, 2},
    {"AC 04", -1, 300, 2},
    {"41", -1, -1, 1},
    {"40", -1, 0, 1},
    {"83 2F", -1, 3011, 2},
    {"96 9F 04", -1, 34774, 3},
    {"BF FF FF FF 0F", -1, 2147483647, 5},
    {"85 00", -1, 5, 2},
    {"05 FF", -1, 5, 1},
    {"80 80 80 80 80 80 80 80 80 03", -1, static_cast<int64_t>(0xC000000000000000ull), 10},
    {"80 80 80 80 80 80 80 80 80 7F", -1, static_cast<int64_t>(0xC000000000000000ull), 10},
    {"FF FF FF FF FF FF FF FF FF FF", -1, 0, -1},
    {"FF FF FF FF FF FF FF FF FF FF 01", -1, 0, -1},
    {"80", 1, 0, -1},
    {"80 01", 1, 0, -1},
    {"05", 0, 0, -1},
    {"", -1, 0, -1},
};

TEST(SyncStream, ReadVarintTable)
{
    for (const auto& c : kVarints) {
        const std::string bytes = unhex(c.bytes);
        // An available of -1 hands the reader the whole decoded buffer; any other value cuts the
        // buffer short, so the reader can be tested on input that runs past the end.
        const int available = c.available < 0 ? static_cast<int>(bytes.size()) : c.available;
        // Seeded with 99 so that failing rows prove the reader itself writes -1 into consumed
        // rather than leaving it alone; a failing read must also return 0.
        int consumed = 99;
        const int64_t value = readSyncVarint(consumed, bytes.data(), available);
        EXPECT_EQ(consumed, c.consumed) << c.bytes;
        EXPECT_EQ(value, c.value) << c.bytes;
    }
}

TEST(SyncStream, WriterEmitsShortestFormAndRoundTrips)
{
    for (const auto& c : kVarints) {
        // Only rows that read every byte they were given can show the writer's output. Failing
        // rows, rows with a shortened buffer, and "05 FF", whose trailing byte is ignored, are
        // skipped.
        if (c.consumed < 0 || c.available >= 0 || c.consumed != static_cast<int>(unhex(c.bytes).size())) continue;
        // These rows read back to values that another row writes in a different form. "40" gives 0
        // like "00", "85 00" gives 5 like "05", and both 10-byte rows give the same value, so the
        // writer cannot reproduce them.
        if (std::string(c.bytes) == "40" || std::string(c.bytes) == "85 00" || c.consumed == 10) continue;
        std::string out;
        SyncStreamWriter::appendVarint(out, c.value);
        EXPECT_EQ(hex(out), c.bytes) << c.value;
    }
    // Values the table lacks are checked only by round trip: each must fit in 10 bytes and be read
    // back whole, with consumed equal to the written length.
    const int64_t extremes[] = {INT64_MIN, INT64_MIN + 1, INT64_MAX, -(int64_t(1) << 62), int64_t(1) << 62,
                                INT32_MIN, INT32_MAX};
    for (int64_t v : extremes) {
        std::string out;
        SyncStreamWriter::appendVarint(out, v);
        EXPECT_LE(out.size(), 10u);
        int consumed = 0;
        EXPECT_EQ(readSyncVarint(consumed, out.data(), static_cast<int>(out.size())), v);
        EXPECT_EQ(consumed, static_cast<int>(out.size()));
    }
}

TEST(SyncStream, ReadBytesTable)
{
    struct BytesCase {
        const char* bytes;
        int available;
        int capacity;
        int result;
        const char* copied;
    };
    // A capacity equal to the payload length is enough and one less fails. "05 41 42" and the row
    // limited to 3 bytes fail because the payload runs past what is readable.
    const BytesCase cases[] = {
        {"03 41 42 43", -1, 4096, 4, "ABC"},
        {"03 41 42 43", -1, 3, 4, "ABC"},
        {"03 41 42 43", -1, 2, 0, nullptr},
        {"05 41 42", 3, 4096, 0, nullptr},
        {"03 41 42 43", 3, 4096, 0, nullptr},
        {"00", -1, 4096, 1, ""},
        {"41 41", -1, 4096, 0, nullptr},                   // negative length
        {"80", -1, 4096, 0, nullptr},                      // length varint cut short
        {"83 80 80 80 80 01 41 42 43", -1, 4096, 0, nullptr}, // 2^34 + 3 is not 3
        {"82 00 58 59", -1, 4096, 4, "XY"},                // overlong length accepted
    };
    for (const auto& c : cases) {
        const std::string bytes = unhex(c.bytes);
        const int available = c.available < 0 ? static_cast<int>(bytes.size()) : c.available;
        // The '#' fill shows whether readSyncBytes wrote anything; after a failure both the buffer
        // and the capacity must be exactly as they were.
        std::string dest(8, '#');
        int capacity = c.capacity;
        // capacity goes in as the room in dest and comes back as the count of bytes copied. The
        // result counts the length prefix plus the payload, so "82 00 58 59" returns 4 for two
        // copied bytes; 0 means failure.
        const int result = readSyncBytes(&dest[0], capacity, bytes.data(), available);
        EXPECT_EQ(result, c.result) << c.bytes;
        if (c.copied) {
            EXPECT_EQ(capacity, static_cast<int>(std::strlen(c.copied))) << c.bytes;
            EXPECT_EQ(dest.substr(0, capacity), c.copied) << c.bytes;
        } else {
            EXPECT_EQ(capacity, c.capacity) << c.bytes;
            EXPECT_EQ(dest, std::string(8, '#')) << c.bytes;
        }
    }
}

TEST(SyncStream, FullStreamReadsBackToTheSameRecords)
{
    syncsample::PlayerRecords records;
    syncsample::fillAll(records.player, 1);
    syncsample::fillAll(records.persistence, 2);
    syncsample::fillAll(records.cache, 3);
    records.player.set_basenickname(std::string(SYNC_BYTES_MAX, 'n')); // the longest readable value

    // An empty body is how buildSyncStream reports a refused value, as the last test shows, so
    // emptiness is ruled out before reading.
    const std::string body = syncsample::buildSyncStream(records);
    ASSERT_FALSE(body.empty());

    syncsample::PlayerRecords back;
    syncsample::SyncRecordReader reader;
    ASSERT_TRUE(reader.read(body, back));
    using google::protobuf::util::MessageDifferencer;
    EXPECT_TRUE(MessageDifferencer::Equals(records.player, back.player)) << back.player.ShortDebugString();
    EXPECT_TRUE(MessageDifferencer::Equals(records.persistence, back.persistence));
    EXPECT_TRUE(MessageDifferencer::Equals(records.cache, back.cache));
    // The reader also records which record kinds it met; matching syncRecordKinds() shows that the
    // filled records drive the stream through every kind in that set.
    EXPECT_EQ(reader.recordKindsSeen(), syncsample::syncRecordKinds());
}

TEST(SyncStream, KeysAndElementRecords)
{
    PBPlayerDB player;
    player.set_requestseqnum(5);
    PBPersistenceDB persistence;
    persistence.add_runes(0);
    persistence.add_runes(7);
    persistence.set_distid(-1);
    PBPlayerCacheData cache;
    cache.set_syncdataflushover(1);
    // Records follow the player, persistence, cache order of the arguments. Each runes element
    // gets its own record of element key, index and value, and element 0 is written even though
    // its value is 0.
    EXPECT_EQ(hex(buildSyncStream(player, persistence, cache)),
              "02 05 "                           // RequestSeqNum, key 2
              "96 9F 04 00 00 96 9F 04 01 07 "   // Runes elements, key 2006 + 0x8000
              "A7 1F 41 "                        // DistID, key 2023
              "83 2F 01");                       // SyncDataFlushOver, key 3011

    syncsample::PlayerRecords back;
    syncsample::SyncRecordReader reader;
    // An element index past the current size grows runes to fit: index 3 yields four elements with
    // 7 in the last one.
    ASSERT_TRUE(reader.read(unhex("02 05 96 9F 04 03 07"), back));
    EXPECT_EQ(back.player.requestseqnum(), 5);
    ASSERT_EQ(back.persistence.runes_size(), 4);
    EXPECT_EQ(back.persistence.runes(3), 7);
}

TEST(SyncStream, WriterRefusesValuesNoClientCanRead)
{
    SyncStreamWriter writer;
    writer.addValue(2, 1);
    PBPlayerDB player;
    player.set_basenickname(std::string(SYNC_BYTES_MAX + 1, 'n'));
    // A nickname one byte over SYNC_BYTES_MAX makes addRoot fail, and the data check after it
    // shows a refused root adds nothing to what was already written.
    EXPECT_FALSE(writer.addRoot(SYNC_BASE_PLAYER_DB, player));
    EXPECT_EQ(hex(writer.data()), "02 01");

    PBPersistenceDB persistence;
    persistence.add_mail()->set_subject(std::string(SYNC_BYTES_MAX, 's'));
    // A subject of exactly SYNC_BYTES_MAX is still refused once it sits inside a mail element,
    // unlike the nickname of that length in the full-stream test.
    EXPECT_FALSE(writer.addRoot(SYNC_BASE_PERSISTENCE_DB, persistence));
    // buildSyncStream reports the same refusal with an empty result instead of a partial stream.
    EXPECT_TRUE(buildSyncStream(PBPlayerDB(), persistence, PBPlayerCacheData()).empty());
}

} // namespace
