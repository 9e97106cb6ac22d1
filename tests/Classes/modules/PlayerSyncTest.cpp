// The player model read from the sync stream: the stand-in's full record over loopback, field
// for field; broken and edge-case bodies straight into the decoder; the model's own queries.
#include "../net/NetFixture.h"

#include "Classes/modules/PlayerModule.h"
#include "Classes/modules/TaskModule.h"
#include "cscommon/msg/SyncStream.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include <climits>
#include <ctime>
#include <set>

using google::protobuf::FieldDescriptor;
using google::protobuf::Message;

namespace {

// Record wrappers against the schema records they were sent as.
void expectSame(const PBTrainSlotWraper& w, const Message& m)
{
    // The reference dynamic_cast throws std::bad_cast on any other message type, so a key paired
    // with the wrong record fails loudly instead of comparing garbage.
    const auto& p = dynamic_cast<const PBTrainSlot&>(m);
    EXPECT_EQ(w.getStartTime(), p.starttime());
    EXPECT_EQ(w.getEndTime(), p.endtime());
    EXPECT_EQ(w.getIsOpened(), p.isopened());
    EXPECT_EQ(w.getTrainType(), p.traintype());
    EXPECT_EQ(w.getTrainServantIndex(), p.trainservantindex());
}
void expectSame(const PBTrialTowerItemWraper& w, const Message& m)
{
    const auto& p = dynamic_cast<const PBTrialTowerItem&>(m);
    EXPECT_EQ(w.getResetLeft(), p.resetleft());
    EXPECT_EQ(w.getLevel(), p.level());
    EXPECT_EQ(w.getLastMonster(), p.lastmonster());
    EXPECT_EQ(w.getMonster(), p.monster());
    EXPECT_EQ(w.getBuyTimes(), p.buytimes());
}
void expectSame(const PBPlayerServantCoreWraper& w, const Message& m)
{
    const auto& p = dynamic_cast<const PBPlayerServantCore&>(m);
    EXPECT_EQ(w.getLevel(), p.level());
    EXPECT_EQ(w.getStone(), p.stone());
    EXPECT_EQ(w.getGetTime(), p.gettime());
    EXPECT_EQ(w.getIdType(), p.idtype());
    EXPECT_EQ(w.getCurLevelExp(), p.curlevelexp());
    EXPECT_EQ(w.getLife(), p.life());
    EXPECT_EQ(w.getAtk(), p.atk());
    EXPECT_EQ(w.getIsCaptain(), p.iscaptain());
    EXPECT_EQ(w.getCaptainSkill(), p.captainskill());
    // The wrapper keeps a fixed number of skill slots; slots past what the record carried must
    // read -1.
    for (int i = 0; i < w.sizeSkillId(); ++i)
        EXPECT_EQ(w.getSkillId(i), i < p.skillid_size() ? p.skillid(i) : -1) << "skill " << i;
}
void expectSame(const PBRuneDataWraper& w, const Message& m)
{
    const auto& p = dynamic_cast<const PBRuneData&>(m);
    EXPECT_EQ(w.getId(), p.id());
    EXPECT_EQ(w.getGetTime(), p.gettime());
}
void expectSame(const PBItemDataWraper& w, const Message& m)
{
    const auto& p = dynamic_cast<const PBItemData&>(m);
    EXPECT_EQ(w.getId(), p.id());
    EXPECT_EQ(w.getCount(), p.count());
}
void expectSame(const PBBattleArrayWraper& w, const Message& m)
{
    const auto& p = dynamic_cast<const PBBattleArray&>(m);
    EXPECT_EQ(w.getCaptainIndex(), p.captainindex());
    // Hero and rune slots follow the same rule: anything the record did not send reads -1.
    for (int i = 0; i < w.sizeBattleChar(); ++i)
        EXPECT_EQ(w.getBattleChar(i), i < p.battlechar_size() ? p.battlechar(i) : -1) << "hero " << i;
    for (int i = 0; i < w.sizeBattleRune(); ++i)
        EXPECT_EQ(w.getBattleRune(i), i < p.battlerune_size() ? p.battlerune(i) : -1) << "rune " << i;
}
void expectSame(const PBDanChallengeDataWraper& w, const Message& m)
{
    const auto& p = dynamic_cast<const PBDanChallengeData&>(m);
    EXPECT_EQ(w.getMapId(), p.mapid());
    EXPECT_EQ(w.getLastMonster(), p.lastmonster());
    EXPECT_EQ(w.getMonster(), p.monster());
}
void expectSame(const PBDoingTaskWraper& w, const Message& m)
{
    const auto& p = dynamic_cast<const PBDoingTask&>(m);
    EXPECT_EQ(w.getTaskID(), p.taskid());
    EXPECT_EQ(w.getStatus(), p.status());
    EXPECT_EQ(w.getValue(), p.value());
}
void expectSame(const PBFriendDataWraper& w, const Message& m)
{
    const auto& p = dynamic_cast<const PBFriendData&>(m);
    EXPECT_EQ(w.getId(), p.id());
    EXPECT_EQ(w.getOfflineTime(), p.offlinetime());
    EXPECT_EQ(w.getAction(), p.action());
    EXPECT_EQ(w.getAssistTime(), p.assisttime());
}
void expectSame(const PBMailItemWraper& w, const Message& m)
{
    const auto& p = dynamic_cast<const PBMailItem&>(m);
    EXPECT_EQ(w.getMailId(), p.mailid());
    EXPECT_EQ(w.getRecvTime(), p.recvtime());
    EXPECT_EQ(w.getState(), p.state());
    EXPECT_EQ(w.getSubject(), p.subject());
    EXPECT_EQ(w.getSender(), p.sender());
}
void expectSame(const PBPlayerSummaryInfoWraper& w, const Message& m)
{
    const auto& p = dynamic_cast<const PBPlayerSummaryInfo&>(m);
    EXPECT_EQ(w.getPlayerId(), p.playerid());
    EXPECT_EQ(w.getNickName(), p.nickname());
    // The captain is nested, so it is compared through the servant-core overload.
    expectSame(w.getCaptain(), p.captain());
}
void expectSame(const PBCorpsSkillWraper& w, const Message& m)
{
    const auto& p = dynamic_cast<const PBCorpsSkill&>(m);
    EXPECT_EQ(w.getLevel(), p.level());
    EXPECT_EQ(w.getExp(), p.exp());
}
void expectSame(const PBCorpsShopServantWraper& w, const Message& m)
{
    const auto& p = dynamic_cast<const PBCorpsShopServant&>(m);
    EXPECT_EQ(w.getServantTypeId(), p.servanttypeid());
    EXPECT_EQ(w.getPrice(), p.price());
}

// The root record and schema field a sync key names.
struct Field {
    // The schema record the key's range points to: player, persistence or cache.
    const Message* root;
    // Field of that record numbered by the key minus its range base.
    const FieldDescriptor* field;
};

// Keys fall into three ranges by base; the range picks the record, and the key minus that base is
// the field number, so keys equal to a base map to field 0.
Field fieldOf(const syncsample::PlayerRecords& r, int key)
{
    const Message* root = key < SYNC_BASE_PERSISTENCE_DB ? static_cast<const Message*>(&r.player)
                          : key < SYNC_BASE_PLAYER_CACHE ? static_cast<const Message*>(&r.persistence)
                                                         : static_cast<const Message*>(&r.cache);
    const int base = key < SYNC_BASE_PERSISTENCE_DB ? SYNC_BASE_PLAYER_DB
                     : key < SYNC_BASE_PLAYER_CACHE ? SYNC_BASE_PERSISTENCE_DB
                                                    : SYNC_BASE_PLAYER_CACHE;
    const FieldDescriptor* field = root->GetDescriptor()->FindFieldByNumber(key - base);
    // A key naming no schema field is reported with the key in the message.
    EXPECT_NE(field, nullptr) << "key " << key;
    return {root, field};
}

// The scalar keys are read as int64 when the schema says so, otherwise as int32 and widened.
int64_t scalarOf(const Field& f)
{
    const auto* refl = f.root->GetReflection();
    return f.field->cpp_type() == FieldDescriptor::CPPTYPE_INT64 ? refl->GetInt64(*f.root, f.field)
                                                                  : refl->GetInt32(*f.root, f.field);
}

// Same int64/int32 choice as scalarOf, for one element of a repeated field.
int64_t elementOf(const Field& f, int i)
{
    const auto* refl = f.root->GetReflection();
    return f.field->cpp_type() == FieldDescriptor::CPPTYPE_INT64 ? refl->GetRepeatedInt64(*f.root, f.field, i)
                                                                  : refl->GetRepeatedInt32(*f.root, f.field, i);
}

// The field list header expands one macro per model field; each expansion counts itself and checks
// the model getter against the record field at its sync key.
void expectModelHoldsRecords(const LogicPlayer& p, const syncsample::PlayerRecords& r)
{
    int fields = 0;
#define PLAYER_INT(Name, key, initial)                                                            \
    ++fields;                                                                                     \
    EXPECT_EQ(p.get##Name(), scalarOf(fieldOf(r, key))) << #Name;
#define PLAYER_I64(Name, key) PLAYER_INT(Name, key, 0)
// Text fields are compared byte for byte through the reflection string.
#define PLAYER_TEXT(Name, key)                                                                    \
    ++fields;                                                                                     \
    {                                                                                             \
        const Field f = fieldOf(r, key);                                                          \
        EXPECT_EQ(p.get##Name(), f.root->GetReflection()->GetString(*f.root, f.field)) << #Name;  \
    }
// Single nested records are compared through the matching expectSame overload.
#define PLAYER_RECORD(Name, Type, key)                                                            \
    ++fields;                                                                                     \
    {                                                                                             \
        SCOPED_TRACE(#Name);                                                                      \
        const Field f = fieldOf(r, key);                                                          \
        expectSame(p.get##Name(), f.root->GetReflection()->GetMessage(*f.root, f.field));         \
    }
// Only the slots the server filled are compared, and at least one must be filled, so no collection
// passes unchecked with an empty payload.
#define PLAYER_SLOTS(Name, Type, count, key)                                                      \
    ++fields;                                                                                     \
    {                                                                                             \
        const Field f = fieldOf(r, key);                                                          \
        const int served = f.root->GetReflection()->FieldSize(*f.root, f.field);                  \
        EXPECT_GT(served, 0) << #Name;                                                            \
        for (int i = 0; i < served; ++i) {                                                        \
            SCOPED_TRACE(std::string(#Name) + " slot " + std::to_string(i));                      \
            expectSame(p.get##Name(i), f.root->GetReflection()->GetRepeatedMessage(*f.root, f.field, i)); \
        }                                                                                         \
    }
// Number collections compare element by element through elementOf, over the served length only.
#define PLAYER_NUMBER_SLOTS(Name, key)                                                            \
    ++fields;                                                                                     \
    {                                                                                             \
        const Field f = fieldOf(r, key);                                                          \
        const int served = f.root->GetReflection()->FieldSize(*f.root, f.field);                  \
        EXPECT_GT(served, 0) << #Name;                                                            \
        for (int i = 0; i < served; ++i)                                                          \
            EXPECT_EQ(p.get##Name(i), elementOf(f, i)) << #Name << " slot " << i;                 \
    }
// The served length sets the range, so the declared count is not needed here.
#define PLAYER_INT_SLOTS(Name, count, key) PLAYER_NUMBER_SLOTS(Name, key)
#define PLAYER_I64_SLOTS(Name, count, key) PLAYER_NUMBER_SLOTS(Name, key)
#include "Classes/core/LogicPlayerFields.h"
#undef PLAYER_INT
#undef PLAYER_I64
#undef PLAYER_TEXT
#undef PLAYER_RECORD
#undef PLAYER_SLOTS
#undef PLAYER_NUMBER_SLOTS
#undef PLAYER_INT_SLOTS
#undef PLAYER_I64_SLOTS
    // The count pins the number of model fields: adding one to the header without a matching
    // sample and check fails here.
    EXPECT_EQ(fields, 109);
}

// Encodes one varint the way the stream writer does, for bodies built by hand.
std::string varint(int64_t v)
{
    std::string out;
    SyncStreamWriter::appendVarint(out, v);
    return out;
}

// Hands a body straight to the decoder, with no network in between.
ErrorCode decode(const std::string& body)
{
    return PlayerModule::instance().msgSyncData(body.data(), static_cast<unsigned short>(body.size()));
}

// Records every signal's id and value in order, so a test can check both how many arrived and what
// they carried.
struct SignalLog {
    int onSignal(unsigned short id, int value)
    {
        seen.emplace_back(id, value);
        return 0;
    }
    std::vector<std::pair<unsigned short, int>> seen;
};

// The player model's local clock at a value the test moves by hand, for as long as it lives: the
// server time then follows the test, not how long the test took. The shared model's server time
// goes on from where it stood on the real clock afterwards.
struct FixedLocalClock {
    // The lambda captures this, so the clock must outlive every read of the model's time; the
    // destructor removes it.
    FixedLocalClock() { LogicPlayer::setLocalClock([this] { return now; }); }
    ~FixedLocalClock()
    {
        LogicPlayer& shared = LogicPlayer::instance();
        // Server time is read while the fixed clock still applies and written back as sys time, so
        // the shared model continues from the value the test left.
        const int64_t serverTime = shared.getServerTime();
        LogicPlayer::setLocalClock(nullptr);
        shared.setSysTime(LogicPlayer::clampToInt(serverTime));
    }
    // Start value of the held clock; tests move it by adding seconds.
    int64_t now = 5000;
};

} // namespace

TEST_F(NetFixture, FullSyncFillsEveryFieldOfThePlayerModel)
{
    script->setFullSync(true);
    script->setNickname("Full Fay");
    LogicPlayer& player = LogicPlayer::instance();
    ASSERT_TRUE(loginAnonymously());
    const auto game = requests(Port::Game);
    ASSERT_EQ(game.back().id, 22);
    const syncsample::PlayerRecords served = script->servedFullSync();

    // The flush-over flag at 1 shows the stream was taken in to its end.
    EXPECT_EQ(player.getSyncDataFlushOver(), 1);
    EXPECT_EQ(player.getBaseNickName(), "Full Fay");
    expectModelHoldsRecords(player, served);
    // A refused record logs a line mentioning the sync stream, so silence means every record was
    // taken.
    EXPECT_FALSE(logged("sync stream")) << "the decoder refused part of the stream";
}

TEST_F(NetFixture, SyncDecoderTakesGoodRecordsAndStopsAtTheFirstBadOne)
{
    LogicPlayer& player = LogicPlayer::instance();
    SyncStreamWriter good;
    good.addValue(103, 55);   // MoneyDiamond
    const std::string big(5000, 'x');
    PBRuneData rune;
    rune.set_id(321);
    const std::string runeBytes = rune.SerializeAsString();

    struct Row {
        const char* name;
        std::string tail;   // what follows a good MoneyDiamond record
        bool last = false;  // the tail ends the body
    };
    // Each tail is a broken record behind a good one: decoding fails, the diamond value before it
    // stays applied, and nothing after or inside it is written.
    const Row rows[] = {
        {"unknown key 12", varint(12) + varint(1)},
        {"plain key of a collection", varint(305) + varint(1)},
        {"negative key", varint(-4) + varint(1)},
        {"key cut off", std::string(1, static_cast<char>(0x80))},
        {"value missing", varint(102), true},
        {"text longer than the buffer", varint(4) + varint(static_cast<int64_t>(big.size())) + big},
        {"text cut off", varint(4) + varint(10) + "abc"},
        {"record that does not parse", varint(33074) + varint(0) + varint(2) + std::string("\xff\xff", 2)},
        {"element index beyond its collection", varint(33074) + varint(200) + varint(static_cast<int64_t>(runeBytes.size())) + runeBytes},
        {"negative element index", varint(33074) + varint(-1) + varint(static_cast<int64_t>(runeBytes.size())) + runeBytes},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        player.setMoneyDiamond(0);
        player.setMoneyCoin(7);
        // Taken before decoding, so rows carrying a rune record can show that none of it reached
        // the pack.
        const PBRuneDataWraper runeBefore = player.getRunePack(0);
        const std::string after = varint(102) + varint(99);   // MoneyCoin, never reached
        logLines.clear();
        // The coin record after each bad tail is never reached, so coins stay at 7 while diamonds
        // become 55.
        EXPECT_EQ(decode(good.data() + row.tail + (row.last ? std::string() : after)), EC_FAILURE);
        EXPECT_EQ(player.getMoneyDiamond(), 55);
        EXPECT_EQ(player.getMoneyCoin(), 7);
        EXPECT_EQ(player.getRunePack(0).getId(), runeBefore.getId());
        EXPECT_TRUE(logged("sync stream"));
    }
    logLines.clear();
    // An empty body is refused with its own log line.
    EXPECT_EQ(decode(std::string()), EC_FAILURE);
    EXPECT_TRUE(logged("empty"));
}

TEST_F(NetFixture, SyncDecoderValueKindsAndReactions)
{
    // The clock is held still so the synced SysTime reads back exactly as the server time.
    const FixedLocalClock clock;
    LogicPlayer& player = LogicPlayer::instance();
    SignalLog signals;
    Signal::instance().sigConnect(LogicPlayer::SIGNAL_SERVANT_PACK, signals, &SignalLog::onSignal);

    PBPlayerServantCore first;
    first.set_idtype(11);
    PBPlayerServantCore second;
    second.set_idtype(12);
    PBBattleArray ba;
    ba.set_captainindex(0);
    // Hero slot 0 is servant 17; slot 1 is index 400, one past the 400-entry pack; the others are
    // empty.
    for (int i = 0; i < 10; ++i)
        ba.add_battlechar(i == 0 ? 17 : (i == 1 ? 400 : -1));
    PBTrainSlot train;
    // Training slot 0 holds servant 3, which must then count as busy.
    train.set_trainservantindex(3);
    PBDoingTask task;
    task.set_taskid(5);

    SyncStreamWriter w;
    w.addValue(3, int64_t(0x123456789));                 // BaseId keeps 64 bits
    w.addValue(6, int64_t(0x100000007));                 // BaseLevel keeps the low 32
    w.addBytes(4, std::string("a\0b", 3));               // zero byte inside a text
    w.addElementBytes(305, 5, first.SerializeAsString());
    w.addElementBytes(305, 5, second.SerializeAsString());   // the later record wins
    w.addElementValue(2008, 29, int64_t(1) << 40);      // FriendRequest element, 64 bits
    w.addElementValue(317, 63, -2);                    // GuideStepArray, last slot
    w.addElementBytes(307, 4, ba.SerializeAsString());
    w.addElementBytes(303, 0, train.SerializeAsString());
    w.addValue(3002, 1700000000);                        // SysTime
    // Clearing the flag first means the event popped below can only come from this body's task
    // record.
    TaskModule::instance().setUpdateFlag(false);
    w.addElementBytes(312, 19, task.SerializeAsString());
    ASSERT_EQ(decode(w.data()), EC_SUCCESS);

    EXPECT_EQ(player.getBaseId(), int64_t(0x123456789));
    EXPECT_EQ(player.getBaseLevel(), 7);
    EXPECT_EQ(player.getBaseNickName(), std::string("a\0b", 3));
    EXPECT_EQ(player.getServantPack(5).getIdType(), 12);
    // Both writes to servant slot 5 signal, the repeat included.
    EXPECT_EQ(signals.seen, (std::vector<std::pair<unsigned short, int>>{{6, 5}, {6, 5}}));
    EXPECT_EQ(player.getFriendRequest(29), int64_t(1) << 40);
    EXPECT_EQ(player.getGuideStepArray(63), -2);
    // Busy marks come from the battle array and the training slots; any index outside the pack
    // counts as busy too.
    EXPECT_TRUE(player.isServantBusy(17));    // battle array
    EXPECT_TRUE(player.isServantBusy(3));     // training
    EXPECT_FALSE(player.isServantBusy(399));
    EXPECT_TRUE(player.isServantBusy(400));   // beyond the pack
    EXPECT_TRUE(player.isServantBusy(-1));
    EXPECT_EQ(player.getServerTime(), 1700000000);
    PBBattlePrizeWraper prize;
    // A synced doing-task record posts a list-changed event to the task module.
    EXPECT_EQ(TaskModule::instance().popTaskEvent(prize), TaskModule::EVENT_LIST_CHANGED);
    Signal::instance().sigDisconnect(LogicPlayer::SIGNAL_SERVANT_PACK, signals, &SignalLog::onSignal);

    // An acknowledgement takes its number off the wait overlay.
    WaitRequestLayer::addWaitRequest(7);
    SyncStreamWriter ack;
    ack.addValue(2, 7);
    ASSERT_EQ(decode(ack.data()), EC_SUCCESS);
    EXPECT_EQ(player.getRequestSeqNum(), 7);
    EXPECT_FALSE(WaitRequestLayer::isWaiting(7));
}

// A late or repeated acknowledgement moves the request counter back; the next request passes
// over the numbers still awaiting their answers, so each pending request keeps its wait and its
// own answer ends only its own wait.
TEST_F(NetFixture, ANewRequestNeverTakesTheNumberOfOneStillPending)
{
    LogicPlayer& player = LogicPlayer::instance();
    struct Row {
        int acknowledged;
        std::set<unsigned short> pending;
        unsigned short next;
    };
    // After acknowledgement a, the next number is a+1, passing pending ones and 0: 65534 gives
    // 65535 pending, 0 skipped, 1 pending, so 2.
    const Row rows[] = {
        {0, {}, 1},
        {65534, {65535, 1}, 2},
        {4, {5, 6}, 7},
        {7, {5, 6}, 8},   // behind the counter: nothing to pass over
    };
    for (const Row& r : rows) {
        // Each row starts from an empty wait set.
        WaitRequestLayer::clearWaitRequests();
        for (unsigned short seq : r.pending)
            WaitRequestLayer::addWaitRequest(seq);
        SyncStreamWriter ack;
        ack.addValue(2, r.acknowledged);
        ASSERT_EQ(decode(ack.data()), EC_SUCCESS);
        const unsigned short next = player.nextRequestSeqNum();
        EXPECT_EQ(next, r.next) << r.acknowledged;
        // The new number is registered as pending, as a real send would do.
        WaitRequestLayer::addWaitRequest(next);
        std::set<unsigned short> expected = r.pending;
        expected.insert(next);
        EXPECT_EQ(waitLayer->pending(), expected) << r.acknowledged;
    }

    // The answer of one pending request ends its wait alone.
    SyncStreamWriter answer;
    // The last row left 5, 6 and 8 waiting; answering 5 ends only its wait.
    answer.addValue(2, 5);
    ASSERT_EQ(decode(answer.data()), EC_SUCCESS);
    EXPECT_EQ(waitLayer->pending(), (std::set<unsigned short>{6, 8}));
    WaitRequestLayer::clearWaitRequests();
}

// Values that read well but that the model's queries cannot hold arrive from the game server:
// each is left out with a log line, the records around it are taken, and the active lineup can
// still be asked for.
TEST_F(NetFixture, SyncRefusesBattleArrayValuesTheModelCannotHold)
{
    ASSERT_TRUE(loginAnonymously());
    LogicPlayer& player = LogicPlayer::instance();
    std::vector<int> tipsById;
    // The tip handler is how the test learns that the frames pushed below were handled.
    PlayerModule::instance().setTipByIdHandler([&](int tip) { tipsById.push_back(tip); });
    // Sends the sync body and then a tip on the same port; waiting for the tip shows the sync
    // ahead of it has been decoded.
    auto push = [&](const std::string& syncBody) {
        tipsById.clear();
        server->sendFrame(Port::Game, SC_SYNC_PLAYER_DATA_ID, syncBody);
        server->sendFrame(Port::Game, 18, [] {
            SCTip tip;
            tip.set_tip(-77);
            return tip.SerializeAsString();
        }());
        server->sync();
        return pumpUntil([&] { return !tipsById.empty(); });
    };
    // Lineup with captain index 0 and servant 3 in hero slot 0, with the given rune slots.
    auto lineup = [](std::initializer_list<int> runes) {
        PBBattleArray ba;
        ba.set_captainindex(0);
        for (int i = 0; i < 10; ++i)
            ba.add_battlechar(i == 0 ? 3 : -1);
        for (int r : runes)
            ba.add_battlerune(r);
        return ba.SerializeAsString();
    };
    PBPlayerServantCore servant;
    servant.set_idtype(31);
    PBRuneData rune;
    rune.set_id(88);

    SyncStreamWriter good;
    // The good state: lineup 1 active, its first rune in pack slot 199 with id 88, servant slot 3
    // of id type 31.
    good.addValue(308, 1);
    good.addElementBytes(307, 1, lineup({199, -1, -1, -1}));
    good.addElementBytes(305, 3, servant.SerializeAsString());
    good.addElementBytes(306, 199, rune.SerializeAsString());
    ASSERT_TRUE(push(good.data()));

    const struct {
        const char* name;
        std::string record;
    } bad[] = {
        {"active array 5", varint(308) + varint(5)},
        {"active array -1", varint(308) + varint(-1)},
        {"active array 7 in the low half", varint(308) + varint((int64_t(1) << 40) + 7)},
        {"rune slot past the pack", varint(PLAYER_ELEMENT_KEY + 307) + varint(1) + varint(int64_t(lineup({200}).size())) +
                                        lineup({200})},
        {"rune slot below -1", varint(PLAYER_ELEMENT_KEY + 307) + varint(1) + varint(int64_t(lineup({-2}).size())) +
                                   lineup({-2})},
    };
    for (const auto& b : bad) {
        SCOPED_TRACE(b.name);
        logLines.clear();
        player.setMoneyCoin(0);
        SyncStreamWriter after;
        // Placed after the refused record: unlike stream errors, a refused value does not stop
        // decoding.
        after.addValue(102, 66);   // MoneyCoin, behind the refused record
        ASSERT_TRUE(push(b.record + after.data()));
        EXPECT_TRUE(logged("out of range"));
        EXPECT_EQ(player.getMoneyCoin(), 66);
        // The previous active lineup and its runes stay in place after every refusal.
        EXPECT_EQ(player.getBattleArrayActive(), 1);
        EXPECT_EQ(player.getBattleRune(1), (std::vector<int>{199, -1, -1, -1}));
        // Rune ids resolve through the rune pack: slot 199 gives 88, empty slots give -1.
        EXPECT_EQ(player.getActiveBattleRuneIds(), (std::vector<int>{88, -1, -1, -1}));
        const auto servants = player.getActiveBattleServants();
        ASSERT_EQ(servants.size(), 10u);
        // Hero slot 0 of the active lineup is servant slot 3, so its id type is 31.
        EXPECT_EQ(servants[0].getIdType(), 31);
    }
    // The handler is removed because the player module is shared with later tests.
    PlayerModule::instance().setTipByIdHandler(nullptr);
}

// A model of its own, as the process starts it.
TEST(LogicPlayerModel, StartValuesAndDerivedQueries)
{
    // A fresh model of its own, not the shared instance.
    auto p = std::make_unique<LogicPlayer>();
    EXPECT_EQ(p->getBaseId(), -1);
    EXPECT_EQ(p->getPlayerId(), -1);
    EXPECT_EQ(p->getCorpsId(), -1);
    EXPECT_EQ(p->getBaseRenameLeftTimes(), 1);
    EXPECT_EQ(p->getFriendRequest(0), -1);
    EXPECT_EQ(p->getCorpsRequestJoin(49), -1);
    // The servant pack holds 400 entries, so 399 is the last valid index.
    EXPECT_EQ(p->getServantPack(399).getIdType(), -1);
    EXPECT_EQ(p->getMail(0).getMailId(), -1);
    EXPECT_EQ(p->getTrain(0).getTrainServantIndex(), -1);
    EXPECT_EQ(p->sizeMail(), 50);
    EXPECT_EQ(p->sizeFriendPack(), 200);
    EXPECT_EQ(p->sizeFriendRequest(), 30);
    EXPECT_EQ(p->getItemPack().size(), 128u);
    EXPECT_EQ(p->getTaskDoingList().size(), 20u);
    EXPECT_EQ(p->getLimitedPurchaseID(), std::vector<int>(8, 0));

    // Nothing recomputed yet: every servant counts as busy.
    EXPECT_EQ(p->getBusyServantIndexes().size(), 400u);

    // Request numbers run 1..65535 and never take 0.
    p->setRequestSeqNum(65535);
    EXPECT_EQ(p->nextRequestSeqNum(), 1);
    EXPECT_EQ(p->nextRequestSeqNum(), 2);

    // Battle arrays: only the six fighting positions decide emptiness.
    PBBattleArrayWraper ba;
    // Positions 6 and 7 hold servants 8 and 9, yet only the first six decide emptiness; those two
    // still count as busy.
    ba.setBattleChar(std::vector<int>{-1, -1, -1, -1, -1, -1, 8, 9, -1, -1});
    p->setBattleArrayGroup(2, ba);
    EXPECT_TRUE(p->isBattleArrayEmpty(2));
    EXPECT_EQ(p->getBusyServantIndexes(), (std::set<int>{8, 9}));
    ba.setBattleChar(std::vector<int>{-1, -1, -1, -1, -1, 4, -1, -1, -1, -1});
    // Rune slot 1 is an empty pack entry, 199 will hold id 77, and 200 is outside the pack, so ids
    // read -1, -1, 77, -1.
    ba.setBattleRune(std::vector<int>{1, -1, 199, 200});
    p->setBattleArrayGroup(2, ba);
    EXPECT_FALSE(p->isBattleArrayEmpty(2));
    PBRuneData runeRecord;
    runeRecord.set_id(77);
    PBRuneDataWraper rune;
    rune.init(runeRecord);
    p->setRunePack(199, rune);
    p->setBattleArrayActive(2);
    EXPECT_EQ(p->getActiveBattleRuneIds(), (std::vector<int>{-1, -1, 77, -1}));
    const auto servants = p->getActiveBattleServants();
    ASSERT_EQ(servants.size(), 10u);
    // The active lineup's position 0 is empty, so its servant wrapper carries id type -1.
    EXPECT_EQ(servants[0].getIdType(), -1);

    // Main-task bits: chapter c, section s, star t at byte c*8+s/2, bit t-1 (even s) or t+3.
    EXPECT_TRUE(p->isMainTaskFinish(1, 1, 0));
    EXPECT_FALSE(p->isMainTaskFinish(1, 2, 0));
    std::string state(16, '\0');
    state[8] = 0x01;   // chapter 1, section 1 is odd: star 1 is bit 4
    p->setTaskState(state);
    EXPECT_FALSE(p->isMainTaskFinish(1, 1, 1));
    // Byte 8 is 1*8+1/2; 0x10 is bit 4, star 1 of odd section 1.
    state[8] = 0x10;
    p->setTaskState(state);
    EXPECT_TRUE(p->isMainTaskFinish(1, 1, 1));
    EXPECT_TRUE(p->isMainTaskFinish(1, 2, 0));
    // Byte 199*8+15/2 = 1599 lies past the 16-byte string and reads unfinished.
    EXPECT_FALSE(p->isMainTaskFinish(199, 15, 3));   // beyond the string

    // Server time and the free-draw timers.
    FixedLocalClock clock;
    // Sys time 1000 is taken at local time 5000; two seconds on, the server time is 1002.
    p->setSysTime(1000);
    clock.now += 2;
    // Coin free time plus 14400 minus server time: -14401+14400-2 = -3; diamond uses 43200:
    // 1000+43200-1002 = 43198.
    p->setPickCardCoinFreeTime(1000 - 14401);
    EXPECT_EQ(p->getPickCardCoinFreeLeftTime(), -3);
    p->setPickCardDiamondFreeTime(1000);
    EXPECT_EQ(p->getPickCardDiamondFreeLeftTime(), 43198);
    // Days split at multiples of 86400 seconds: 86400 and 172799 share day 1, 86399 and 86400 do
    // not.
    EXPECT_TRUE(LogicPlayer::isSameDay(86400, 172799));
    EXPECT_FALSE(LogicPlayer::isSameDay(86399, 86400));
}

// Times and numbers a server sends at the ends of int: the server clock and the free-draw
// countdowns are taken in 64 bits, the next request number in 16 unsigned bits.
TEST(LogicPlayerModel, ServerValuesAtTheEndsOfIntDoNotOverflow)
{
    FixedLocalClock clock;
    auto p = std::make_unique<LogicPlayer>();
    // Two seconds of local time added to INT_MAX would wrap in int; the 64-bit server time gives
    // INT_MAX+7.
    p->setSysTime(INT_MAX);
    clock.now += 7;
    EXPECT_EQ(p->getServerTime(), int64_t{INT_MAX} + 7);

    struct Row {
        int coinFree, diamondFree;
        int64_t coinLeft, diamondLeft;
    };
    const Row rows[] = {
        {INT_MAX, INT_MAX, 14400 - 7, 43200 - 7},
        {INT_MIN, 0, int64_t{INT_MIN} + 14400 - INT_MAX - 7, 43200 - int64_t{INT_MAX} - 7},
    };
    for (const Row& r : rows) {
        p->setPickCardCoinFreeTime(r.coinFree);
        p->setPickCardDiamondFreeTime(r.diamondFree);
        EXPECT_EQ(p->getPickCardCoinFreeLeftTime(), r.coinLeft) << r.coinFree;
        EXPECT_EQ(p->getPickCardDiamondFreeLeftTime(), r.diamondLeft) << r.diamondFree;
    }
    // clampToInt saturates at the int ends and passes in-range values through.
    EXPECT_EQ(LogicPlayer::clampToInt(p->getPickCardCoinFreeLeftTime()), INT_MIN);
    EXPECT_EQ(LogicPlayer::clampToInt(int64_t{INT_MAX} + 7), INT_MAX);
    EXPECT_EQ(LogicPlayer::clampToInt(-5), -5);
    // INT_MAX and INT_MAX+7 both fall in day 24855 (which starts at 2147472000), so they share a
    // day.
    EXPECT_TRUE(LogicPlayer::isSameDay(p->getServerTime(), int64_t{INT_MAX}));

    // The stored number is cut to its low 16 bits before adding one: INT_MAX and -1 are 65535, so
    // next is 1; INT_MIN is 0, so next is 1; -2 is 65534, so next is 65535.
    const std::pair<int, unsigned short> seqRows[] = {{INT_MAX, 1}, {INT_MIN, 1}, {-1, 1}, {-2, 65535}, {65535, 1}};
    for (const auto& [stored, next] : seqRows) {
        p->setRequestSeqNum(stored);
        EXPECT_EQ(p->nextRequestSeqNum(), next) << stored;
    }
}

TEST(LogicPlayerModelDeathTest, IndexOutsideACollectionStops)
{
    auto p = std::make_unique<LogicPlayer>();
    // Mail 50 is one past the 50-entry mail box, servant slot -1 is below the pack, and chapter 0
    // is rejected; each aborts with a message naming the failed check.
    EXPECT_DEATH(p->getMail(50), "Mail index out of range");
    EXPECT_DEATH(p->setServantPack(-1, PBPlayerServantCoreWraper()), "ServantPack index out of range");
    EXPECT_DEATH(p->isMainTaskFinish(0, 1, 1), "chapter");
}
