// The id bound to each wrapper must be the envelope field number of the message
// the wrapper mirrors; checked against the schema's own descriptors.
#include "cscommon/msg/SyncStream.h"
#include "cscommon/msg/WraperLists.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

using google::protobuf::Descriptor;

// Only declared: decltype uses it to take the message type M from a wrapper's init(const M&), and
// it is never called.
template <class W, class M>
M messageOf(void (W::*)(const M&));

// Scans the envelope's fields for the first one of the given message type and returns its field
// number; -1 when no field has that type, which then fails the id comparison.
int envelopeNumber(const Descriptor* envelope, const Descriptor* message)
{
    for (int i = 0; i < envelope->field_count(); ++i)
        if (envelope->field(i)->message_type() == message) return envelope->field(i)->number();
    return -1;
}

// One request wrapper: its message name, its bound id, the field number found in CSMsg, its
// connection, and whether it waits.
struct RequestRow {
    std::string message;
    int id;
    int envelopeId;
    MsgConnection connection;
    bool waits;
};

// The tuple pointer serves only to deduce the wrapper pack, and a null pointer is passed. The
// message type is the return type of a default-constructed wrapper's toPB.
template <class... W>
std::vector<RequestRow> requestRows(std::tuple<W...>*)
{
    return {RequestRow{decltype(W().toPB())::descriptor()->name(), RequestMsg<W>::id,
                       envelopeNumber(CSMsg::descriptor(), decltype(W().toPB())::descriptor()), RequestMsg<W>::connection,
                       RequestMsg<W>::waits}...};
}

// Response wrappers give their message type through the parameter of init rather than through
// toPB.
template <class... W>
std::vector<std::pair<int, int>> responseIds(std::tuple<W...>*)
{
    return {{ResponseMsg<W>::id,
             envelopeNumber(SCMsg::descriptor(), decltype(messageOf(&W::init))::descriptor())}...};
}

TEST(Catalogue, RequestIdsAreEnvelopeNumbers)
{
    const auto rows = requestRows(static_cast<AllRequestWrapers*>(nullptr));
    // 55 wrappers with 55 distinct ids means that no two wrappers share an id.
    ASSERT_EQ(rows.size(), 55u);
    std::set<int> ids;
    std::set<int> login;
    std::set<int> noWait;
    for (const auto& r : rows) {
        EXPECT_EQ(r.id, r.envelopeId) << r.message;
        ids.insert(r.id);
        if (r.connection == MsgConnection::Login) login.insert(r.id);
        if (!r.waits) noWait.insert(r.id);
    }
    EXPECT_EQ(ids.size(), 55u);
    EXPECT_EQ(login, (std::set<int>{1, 2, 3, 4, 80}));
    EXPECT_EQ(noWait, (std::set<int>{1, 2, 3, 4, 76, 80}));

    // CSMsg has 64 fields and 55 are sent by wrappers, so exactly these 9 numbers remain unsent.
    std::set<int> unsent;
    for (int i = 0; i < CSMsg::descriptor()->field_count(); ++i) {
        const int number = CSMsg::descriptor()->field(i)->number();
        if (!ids.count(number)) unsent.insert(number);
    }
    EXPECT_EQ(unsent, (std::set<int>{21, 39, 50, 52, 53, 55, 56, 58, 74}));
    EXPECT_EQ(RequestMsg<CSTrialTowerResetWraper>::id, 69);
    EXPECT_EQ(CSMsg::descriptor()->FindFieldByNumber(69)->name(), "rialTowerReset");
}

TEST(Catalogue, ResponseIdsFillTheDispatchTable)
{
    const auto ids = responseIds(static_cast<AllResponseWrapers*>(nullptr));
    ASSERT_EQ(ids.size(), 25u);
    // Lists a dispatcher holds once every wrapper and the raw sync handler are registered.
    std::map<int, int> handlersPerId{{SC_SYNC_PLAYER_DATA_ID, 1}};
    for (const auto& [id, envelopeId] : ids) {
        EXPECT_EQ(id, envelopeId);
        ++handlersPerId[id];
    }
    EXPECT_EQ(handlersPerId.rbegin()->first, 30);
    // Ids 0 to 30 make 31; with 0 and 21 to 24 unused, the other 26 ids need one handler each: 25
    // wrappers and the sync handler, matching SCMsg's 26 fields.
    for (int id = 0; id <= 30; ++id) {
        const bool unused = id == 0 || (id >= 21 && id <= 24);
        EXPECT_EQ(handlersPerId.count(id) ? handlersPerId[id] : 0, unused ? 0 : 1) << id;
    }
    EXPECT_EQ(SCMsg::descriptor()->field_count(), 26);
    EXPECT_EQ(SCMsg::descriptor()->FindFieldByNumber(SC_SYNC_PLAYER_DATA_ID)->message_type(),
              SCSyncPlayerData::descriptor());
}

// The counts and positions are fixed, so adding, removing or moving a message in either schema
// file fails here.
TEST(Catalogue, SchemaFilesHoldEveryMessageInOrder)
{
    const auto* netmsg = CSMsg::descriptor()->file();
    const auto* dbsync = PBPlayerDB::descriptor()->file();
    EXPECT_EQ(netmsg->name(), "netmsg.proto");
    EXPECT_EQ(netmsg->message_type_count(), 94);
    EXPECT_EQ(netmsg->message_type(0)->name(), "CSLoginAnonymous");
    EXPECT_EQ(netmsg->message_type(64)->name(), "CSMsg");
    EXPECT_EQ(netmsg->message_type(93)->name(), "SCMsg");
    EXPECT_EQ(dbsync->message_type_count(), 19);
    EXPECT_EQ(dbsync->message_type(8)->name(), "PBPlayerDB");
    EXPECT_EQ(dbsync->message_type(18)->name(), "PBCorpsData");
    EXPECT_EQ(CSMsg::descriptor()->field_count(), 64);
}

} // namespace

namespace {

TEST(Schema, RulesHoldForEveryField)
{
    using google::protobuf::FieldDescriptor;
    // The rules apply to the two files behind CSMsg and PBPlayerDB: no package, no nested types,
    // no required or packed fields, only sint32, sint64, bytes or message fields, and defaults of
    // 0, -1 or 1 only.
    for (const auto* file : {CSMsg::descriptor()->file(), PBPlayerDB::descriptor()->file()}) {
        EXPECT_EQ(file->package(), "");
        for (int m = 0; m < file->message_type_count(); ++m) {
            const Descriptor* d = file->message_type(m);
            EXPECT_EQ(d->nested_type_count(), 0) << d->name();
            for (int i = 0; i < d->field_count(); ++i) {
                const FieldDescriptor* f = d->field(i);
                const std::string where = d->name() + "." + f->name();
                EXPECT_NE(f->label(), FieldDescriptor::LABEL_REQUIRED) << where;
                EXPECT_FALSE(f->is_packed()) << where;
                const auto type = f->type();
                EXPECT_TRUE(type == FieldDescriptor::TYPE_SINT32 || type == FieldDescriptor::TYPE_SINT64 ||
                            type == FieldDescriptor::TYPE_BYTES || type == FieldDescriptor::TYPE_MESSAGE)
                    << where;
                if (!f->has_default_value()) continue;
                // sint64 defaults are read as 64-bit and the others as 32-bit, so both compare in
                // a single int64_t.
                const int64_t v = type == FieldDescriptor::TYPE_SINT64 ? f->default_value_int64()
                                                                      : f->default_value_int32();
                EXPECT_TRUE(v == 0 || v == -1 || v == 1) << where;
            }
        }
    }
    // Spot checks that the generated accessors really return these defaults, and that the two
    // listed fields declare none.
    EXPECT_EQ(CSTalkMsg().toplayer(), -1);
    EXPECT_EQ(PBPlayerDB().baserenamelefttimes(), 1);
    EXPECT_EQ(PBPlayerDB().baseid(), -1);
    EXPECT_FALSE(PBPlayerDB::descriptor()->FindFieldByName("BattleArrayActive")->has_default_value());
    EXPECT_FALSE(PBPersistenceDB::descriptor()->FindFieldByName("PlayerLevel")->has_default_value());
    EXPECT_EQ(SCPlayerInfo().playerlevel(), -1);
    // The ServantPack field number offset by SYNC_BASE_PLAYER_DB must equal 305.
    EXPECT_EQ(PBPlayerDB::descriptor()->FindFieldByName("ServantPack")->number() + SYNC_BASE_PLAYER_DB, 305);
}

} // namespace
