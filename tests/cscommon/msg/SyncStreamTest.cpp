// Sync-stream readers and writer: the varint table, bytes values, and a full
// stream built from player records read back to the same records.
#include "cscommon/msg/SyncStream.h"
#include "cscommon/msg/WraperLists.h"
#include "tests/cscommon/msg/WireTestUtil.h"

#include <google/protobuf/util/message_differencer.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

using google::protobuf::FieldDescriptor;
using google::protobuf::Message;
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
        const int available = c.available < 0 ? static_cast<int>(bytes.size()) : c.available;
        int consumed = 99;
        const int64_t value = readSyncVarint(consumed, bytes.data(), available);
        EXPECT_EQ(consumed, c.consumed) << c.bytes;
        EXPECT_EQ(value, c.value) << c.bytes;
    }
}

TEST(SyncStream, WriterEmitsShortestFormAndRoundTrips)
{
    for (const auto& c : kVarints) {
        if (c.consumed < 0 || c.available >= 0 || c.consumed != static_cast<int>(unhex(c.bytes).size())) continue;
        if (std::string(c.bytes) == "40" || std::string(c.bytes) == "85 00" || c.consumed == 10) continue;
        std::string out;
        SyncStreamWriter::appendVarint(out, c.value);
        EXPECT_EQ(hex(out), c.bytes) << c.value;
    }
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
        std::string dest(8, '#');
        int capacity = c.capacity;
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

// A generic reader of whole streams into the three roots, built only on the two
// readers; record values are checked with their record wrapper on the way.
class StreamReader {
public:
    StreamReader()
    {
        registerParsers(static_cast<AllParsingRecordWrapers*>(nullptr));
    }

    bool read(const std::string& body, PBPlayerDB& player, PBPersistenceDB& persistence, PBPlayerCacheData& cache)
    {
        const char* p = body.data();
        int left = static_cast<int>(body.size());
        while (left > 0) {
            int used = 0;
            int64_t key = readSyncVarint(used, p, left);
            if (used < 0) return false;
            advance(p, left, used);
            int index = -1;
            if (key >= SYNC_ELEMENT_FLAG) {
                key -= SYNC_ELEMENT_FLAG;
                index = static_cast<int>(readSyncVarint(used, p, left));
                if (used < 0 || index < 0) return false;
                advance(p, left, used);
            }
            Message* root = key >= SYNC_BASE_PLAYER_CACHE      ? static_cast<Message*>(&cache)
                            : key >= SYNC_BASE_PERSISTENCE_DB ? static_cast<Message*>(&persistence)
                                                              : static_cast<Message*>(&player);
            const int base = key >= SYNC_BASE_PLAYER_CACHE      ? SYNC_BASE_PLAYER_CACHE
                             : key >= SYNC_BASE_PERSISTENCE_DB ? SYNC_BASE_PERSISTENCE_DB
                                                               : SYNC_BASE_PLAYER_DB;
            const FieldDescriptor* f = root->GetDescriptor()->FindFieldByNumber(static_cast<int>(key - base));
            if (f == nullptr || f->is_repeated() != (index >= 0)) return false;
            if (!readValue(*root, f, index, p, left)) return false;
        }
        return true;
    }

    std::set<std::string> recordKindsSeen;

private:
    static void advance(const char*& p, int& left, int used)
    {
        p += used;
        left -= used;
    }

    template <class W, class M>
    static M messageOf(void (W::*)(const M&));

    template <class... W>
    void registerParsers(std::tuple<W...>*)
    {
        (m_parsers.emplace(decltype(messageOf(&W::init))::descriptor()->name(),
                           [](const char* data, int length) { return W().fromArray(data, length); }),
         ...);
    }

    bool readValue(Message& root, const FieldDescriptor* f, int index, const char*& p, int& left)
    {
        const auto* r = root.GetReflection();
        if (f->is_repeated())
            while (r->FieldSize(root, f) <= index) addDefault(root, f);
        int used = 0;
        if (f->cpp_type() == FieldDescriptor::CPPTYPE_INT32 || f->cpp_type() == FieldDescriptor::CPPTYPE_INT64) {
            const int64_t v = readSyncVarint(used, p, left);
            if (used < 0) return false;
            advance(p, left, used);
            if (f->cpp_type() == FieldDescriptor::CPPTYPE_INT64)
                index < 0 ? r->SetInt64(&root, f, v) : r->SetRepeatedInt64(&root, f, index, v);
            else
                index < 0 ? r->SetInt32(&root, f, static_cast<int32_t>(v))
                          : r->SetRepeatedInt32(&root, f, index, static_cast<int32_t>(v));
            return true;
        }
        char area[SYNC_BYTES_MAX];
        int length = SYNC_BYTES_MAX;
        used = readSyncBytes(area, length, p, left);
        if (used <= 0) return false;
        advance(p, left, used);
        if (f->cpp_type() == FieldDescriptor::CPPTYPE_STRING) {
            const std::string v(area, static_cast<std::size_t>(length));
            index < 0 ? r->SetString(&root, f, v) : r->SetRepeatedString(&root, f, index, v);
            return true;
        }
        const std::string kind = f->message_type()->name();
        auto parser = m_parsers.find(kind);
        if (parser == m_parsers.end() || !parser->second(area, length)) return false;
        recordKindsSeen.insert(kind);
        Message* target = index < 0 ? r->MutableMessage(&root, f) : r->MutableRepeatedMessage(&root, f, index);
        return target->ParseFromArray(area, length);
    }

    static void addDefault(Message& root, const FieldDescriptor* f)
    {
        const auto* r = root.GetReflection();
        switch (f->cpp_type()) {
        case FieldDescriptor::CPPTYPE_INT32: r->AddInt32(&root, f, 0); break;
        case FieldDescriptor::CPPTYPE_INT64: r->AddInt64(&root, f, 0); break;
        case FieldDescriptor::CPPTYPE_STRING: r->AddString(&root, f, ""); break;
        default: r->AddMessage(&root, f); break;
        }
    }

    std::map<std::string, std::function<bool(const char*, int)>> m_parsers;
};

// Sets every field of a message (records too, recursively) to a distinct value:
// signs alternate, 64-bit fields use their high bits, bytes hold 00 and FF.
void fillAll(Message& m, int64_t seed)
{
    const auto* r = m.GetReflection();
    const auto* d = m.GetDescriptor();
    for (int i = 0; i < d->field_count(); ++i) {
        const FieldDescriptor* f = d->field(i);
        const int count = f->is_repeated() ? 3 : 1;
        for (int e = 0; e < count; ++e) {
            const int64_t n = (seed * 1000 + f->number() * 10 + e) % 1000003;
            const int32_t v32 = static_cast<int32_t>((n % 2 ? -1 : 1) * n * 1999);
            const int64_t v64 = (n % 2 ? -1 : 1) * (n << 40);
            const std::string bytes = std::string("\0\xFF", 2) + std::to_string(n);
            switch (f->cpp_type()) {
            case FieldDescriptor::CPPTYPE_INT32:
                f->is_repeated() ? r->AddInt32(&m, f, v32) : r->SetInt32(&m, f, v32);
                break;
            case FieldDescriptor::CPPTYPE_INT64:
                f->is_repeated() ? r->AddInt64(&m, f, v64) : r->SetInt64(&m, f, v64);
                break;
            case FieldDescriptor::CPPTYPE_STRING:
                f->is_repeated() ? r->AddString(&m, f, bytes) : r->SetString(&m, f, bytes);
                break;
            default:
                fillAll(f->is_repeated() ? *r->AddMessage(&m, f) : *r->MutableMessage(&m, f), n);
                break;
            }
        }
    }
}

TEST(SyncStream, FullStreamReadsBackToTheSameRecords)
{
    PBPlayerDB player;
    PBPersistenceDB persistence;
    PBPlayerCacheData cache;
    fillAll(player, 1);
    fillAll(persistence, 2);
    fillAll(cache, 3);
    player.set_basenickname(std::string(SYNC_BYTES_MAX, 'n')); // the longest readable value

    const std::string body = buildSyncStream(player, persistence, cache);
    ASSERT_FALSE(body.empty());

    PBPlayerDB player2;
    PBPersistenceDB persistence2;
    PBPlayerCacheData cache2;
    StreamReader reader;
    ASSERT_TRUE(reader.read(body, player2, persistence2, cache2));
    using google::protobuf::util::MessageDifferencer;
    EXPECT_TRUE(MessageDifferencer::Equals(player, player2)) << player2.ShortDebugString();
    EXPECT_TRUE(MessageDifferencer::Equals(persistence, persistence2));
    EXPECT_TRUE(MessageDifferencer::Equals(cache, cache2));
    EXPECT_EQ(reader.recordKindsSeen,
              (std::set<std::string>{"PBTrainSlot", "PBTrialTowerItem", "PBPlayerServantCore", "PBRuneData",
                                     "PBItemData", "PBBattleArray", "PBDanChallengeData", "PBDoingTask",
                                     "PBFriendData", "PBMailItem", "PBPlayerSummaryInfo", "PBCorpsSkill",
                                     "PBCorpsShopServant"}));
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
    EXPECT_EQ(hex(buildSyncStream(player, persistence, cache)),
              "02 05 "                           // RequestSeqNum, key 2
              "96 9F 04 00 00 96 9F 04 01 07 "   // Runes elements, key 2006 + 0x8000
              "A7 1F 41 "                        // DistID, key 2023
              "83 2F 01");                       // SyncDataFlushOver, key 3011

    PBPlayerDB p;
    PBPersistenceDB q;
    PBPlayerCacheData c;
    StreamReader reader;
    ASSERT_TRUE(reader.read(unhex("02 05 96 9F 04 03 07"), p, q, c));
    EXPECT_EQ(p.requestseqnum(), 5);
    ASSERT_EQ(q.runes_size(), 4);
    EXPECT_EQ(q.runes(3), 7);
}

TEST(SyncStream, WriterRefusesValuesNoClientCanRead)
{
    SyncStreamWriter writer;
    writer.addValue(2, 1);
    PBPlayerDB player;
    player.set_basenickname(std::string(SYNC_BYTES_MAX + 1, 'n'));
    EXPECT_FALSE(writer.addRoot(SYNC_BASE_PLAYER_DB, player));
    EXPECT_EQ(hex(writer.data()), "02 01");

    PBPersistenceDB persistence;
    persistence.add_mail()->set_subject(std::string(SYNC_BYTES_MAX, 's'));
    EXPECT_FALSE(writer.addRoot(SYNC_BASE_PERSISTENCE_DB, persistence));
    EXPECT_TRUE(buildSyncStream(PBPlayerDB(), persistence, PBPlayerCacheData()).empty());
}

} // namespace
