// Every request of the player and feature modules as the stand-in receives it: message id,
// waiting or not, every field value including the fixed-length padding.
#include "../net/NetFixture.h"

#include "Classes/modules/ArenaModule.h"
#include "Classes/modules/CorpsModule.h"
#include "Classes/modules/EggModule.h"
#include "Classes/modules/FriendAssistModule.h"
#include "Classes/modules/FriendModule.h"
#include "Classes/modules/MailModule.h"
#include "Classes/modules/MainCityModule.h"
#include "Classes/modules/PlayerModule.h"
#include "Classes/modules/RuneModule.h"
#include "Classes/modules/TalkModule.h"
#include "Classes/modules/TaskModule.h"
#include "Classes/modules/TradeModule.h"
#include "Classes/modules/TrainModule.h"
#include "Classes/modules/TrialTowerModule.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/dynamic_message.h>
#include <google/protobuf/text_format.h>
#include <google/protobuf/util/message_differencer.h>

#include <climits>
#include <memory>

namespace {

// Builds the text-format entries of one repeated field, one " field: v" per value. Each entry
// starts with a space, so the result can be appended straight after another field. For example,
// repeat("X", {1, 2}) gives " X: 1 X: 2", and an empty vector gives "".
std::string repeat(const std::string& field, const std::vector<int>& values)
{
    std::string out;
    for (int v : values)
        out += " " + field + ": " + std::to_string(v);
    return out;
}

// Pads the vector with -1 up to length n, or cuts it down to n if it is longer. For example,
// padded({4, 5}, 4) gives {4, 5, -1, -1}. The vector is taken by value, so the caller's copy is
// not changed.
std::vector<int> padded(std::vector<int> values, size_t n)
{
    values.resize(n, -1);
    return values;
}

// Builds a message of the named generated type. It reads protobuf text format when text is true,
// and binary wire bytes otherwise. An unknown type records a test failure and returns nullptr. A
// failed parse also records a failure, but the message is still returned, possibly partly filled,
// so callers check both results for null only.
std::unique_ptr<google::protobuf::Message> parse(const std::string& type, const std::string& bytes, bool text)
{
    // FindMessageTypeByName expects the full name, so the bare names in the rows, such as "CSEgg",
    // must match the names as they are declared.
    const auto* desc = google::protobuf::DescriptorPool::generated_pool()->FindMessageTypeByName(type);
    EXPECT_NE(desc, nullptr) << type;
    if (!desc)
        return nullptr;
    // GetPrototype(desc)->New() makes a fresh, empty, mutable message of the generated type, and
    // the unique_ptr takes ownership of it.
    std::unique_ptr<google::protobuf::Message> m(
        google::protobuf::MessageFactory::generated_factory()->GetPrototype(desc)->New());
    const bool ok = text ? google::protobuf::TextFormat::ParseFromString(bytes, m.get()) : m->ParseFromString(bytes);
    EXPECT_TRUE(ok) << type << ": " << bytes;
    return m;
}

// One expected request: a label shown in the trace, the call that sends it, the message id the
// server must see, whether it takes a sequence number, the message type, and the expected field
// values.
struct RequestRow {
    const char* call;
    // Module methods that return an ErrorCode are wrapped with fromCode, so every row yields a
    // SendResult.
    std::function<SendResult()> send;
    uint16_t id;
    // When true, the request must use the next sequence number. When false, it must go out with
    // sequence 0 and leave the player's counter as it was.
    bool wait;
    const char* type;
    std::string fields;   // every field, in text form
};

// Builds the battle array used by both arena challenge rows. The captain is 1, the characters are
// {4, 5} padded to 10 entries with -1, and the runes are {0} padded to 4. kArrayText must describe
// exactly these values.
PBBattleArrayWraper sampleArray()
{
    PBBattleArray pb;
    pb.set_captainindex(1);
    for (int v : padded({4, 5}, 10))
        pb.add_battlechar(v);
    for (int v : padded({0}, 4))
        pb.add_battlerune(v);
    PBBattleArrayWraper w;
    w.init(pb);
    return w;
}

// The same array in text form, as the nested BattleArray field. It expands to "BattleArray {
// CaptainIndex: 1 BattleChar: 4 BattleChar: 5", then eight "BattleChar: -1", then "BattleRune: 0"
// and three "BattleRune: -1". If sampleArray changes, this text must change with it.
const std::string kArrayText = "BattleArray { CaptainIndex: 1" + repeat("BattleChar", padded({4, 5}, 10)) +
                               repeat("BattleRune", padded({0}, 4)) + " }";

// Requests whose answer is an ErrorCode report a send the connection refused as a failure.
SendResult fromCode(ErrorCode code) { return SendResult{0, code == EC_SUCCESS}; }

} // namespace

// Sends every row in order over one logged-in session. For each row it waits for the server to
// record one more Game-port request. It then checks that request's id and sequence number and
// compares its decoded body field by field with the row's text.
TEST_F(NetFixture, EveryModuleRequestReachesTheServerWithEveryField)
{
    // The login requests are already in the server's list before the loop starts. That is why each
    // row measures its request from the current size rather than from zero.
    ASSERT_TRUE(loginAnonymously());
    LogicPlayer& player = LogicPlayer::instance();
    auto& eggs = EggModule::instance();
    auto& train = TrainModule::instance();
    auto& friends = FriendModule::instance();
    auto& corps = CorpsModule::instance();
    auto& arena = ArenaModule::instance();
    auto& city = MainCityModule::instance();
    auto& tower = TrialTowerModule::instance();
    auto& mail = MailModule::instance();
    auto& pm = PlayerModule::instance();

    // Some rows pin down boundaries. buyItem sends its second argument as Para1 for item type 9
    // but sends -1 for type 3. A friend id of 4000000000 must go out unchanged as an unsigned
    // value. The assist-friend request is the only one that is not waited for. The arena rows set
    // the enhance end time first: with 0, NewRound is 1, and with INT_MAX, NewRound is 0. An empty
    // field string parses to a message with no fields set.
    const RequestRow rows[] = {
        {"sendEggEnter(2)", [&] { return eggs.sendEggEnter(2); }, 19, true, "CSEgg", "Data: 21 Type: 2"},
        {"sendEggLeave(3)", [&] { return eggs.sendEggLeave(3); }, 19, true, "CSEgg", "Data: 22 Type: 3"},
        {"requestPickEgg(1, 11)", [&] { return eggs.requestPickEgg(1, 11); }, 18, true, "CSPickEgg", "PickType: 1 PicknumType: 11"},
        {"upServant(7, [3, 9])", [&] { return train.upServant(7, {3, 9}); }, 20, true, "CSUpgradeServant",
         "UpServant: 7" + repeat("ExpServants", padded({3, 9}, 400))},
        {"requestOpenTrainSlot(2)", [&] { return train.requestOpenTrainSlot(2); }, 23, true, "CSTrainOpenSlot", "TrainSlot: 2"},
        {"requestTrainServant(3, 17)", [&] { return train.requestTrainServant(3, 17); }, 24, true, "CSTrainServant", "TrainSlot: 3 ServantIndex: 17"},
        {"requestFinishTrainWithDiamond(4)", [&] { return train.requestFinishTrainWithDiamond(4); }, 25, true, "CSFinishTrain", "TrainSlot: 4 UseDiamond: 1"},
        {"requestTrainCheckResult(1)", [&] { return train.requestTrainCheckResult(1); }, 30, true, "CSTrainCheckResult", "TrainSlot: 1"},
        {"requestForgetSkill(5, 2)", [&] { return train.requestForgetSkill(5, 2); }, 31, true, "CSForgetSkill", "ServantIndex: 5 SkillSlot: 2"},
        {"requestRuneCompound(12)", [&] { return RuneModule::instance().requestRuneCompound(12); }, 71, true, "CSRuneCompond", "RuneTypeId: 12"},
        {"requestRuneUpLevel(4, 6)", [&] { return RuneModule::instance().requestRuneUpLevel(4, 6); }, 72, true, "CSRuneUpLevel", "RuneIndex: 4 RuneIndex: 6"},
        {"buyItem(9, 305)", [&] { return TradeModule::instance().buyItem(9, 305); }, 59, true, "CSBuyItem", "ItemType: 9 Para1: 305 Para2: -1"},
        {"buyItem(3, 77)", [&] { return TradeModule::instance().buyItem(3, 77); }, 59, true, "CSBuyItem", "ItemType: 3 Para1: -1 Para2: -1"},
        {"requestTaskReward(88)", [&] { return TaskModule::instance().requestTaskReward(88); }, 73, true, "CSTaskGetReward", "TaskID: 88"},
        {"requestIsTaskFinished(89)", [&] { return TaskModule::instance().requestIsTaskFinished(89); }, 78, true, "CSTaskIsFinished", "TaskID: 89"},
        {"requestGivePhysical(12)", [&] { return friends.requestGivePhysical(12); }, 47, true, "CSFriendAction", "FriendId: 12 Action: 1"},
        {"requestFetchPhysical(12)", [&] { return friends.requestFetchPhysical(12); }, 47, true, "CSFriendAction", "FriendId: 12 Action: 2"},
        {"requestAddFriend(4000000000)", [&] { return friends.requestAddFriend(4000000000u); }, 47, true, "CSFriendAction", "FriendId: 4000000000 Action: 4"},
        {"requestDeleteFriend(13)", [&] { return friends.requestDeleteFriend(13); }, 47, true, "CSFriendAction", "FriendId: 13 Action: 8"},
        {"requestAcceptFriend(14)", [&] { return friends.requestAcceptFriend(14); }, 47, true, "CSFriendAction", "FriendId: 14 Action: 16"},
        {"requestRejectFriend(15)", [&] { return friends.requestRejectFriend(15); }, 47, true, "CSFriendAction", "FriendId: 15 Action: 32"},
        {"requestPlayerInfo(4294967294)", [&] { return fromCode(friends.requestPlayerInfo(4294967294u)); }, 46, true, "CSRequestPlayerInfo", "PlayerId: 4294967294"},
        {"requestChooseAssistFriend(2^40)", [&] { return FriendAssistModule::instance().requestChooseAssistFriend(int64_t(1) << 40); }, 76, false, "CSChooseAssistFriend", "friendPlayerId: 1099511627776"},
        {"requestFriendAssistInfo(77)", [&] { return FriendAssistModule::instance().requestFriendAssistInfo(77); }, 68, true, "CSFriendAssistRequest", "PlayerId: 77"},
        {"sendTalk(9, hello)", [&] { return fromCode(TalkModule::instance().sendTalk(9, "hello")); }, 17, true, "CSTalkMsg", "ToPlayer: 9 Msg: \"hello\""},
        {"requestMailContent(42)", [&] { return mail.requestMailContent(42); }, 60, true, "CSMailGetContent", "MailId: 42"},
        {"requestReadMail(42)", [&] { return mail.requestReadMail(42); }, 66, true, "CSMailRead", "MailId: 42"},
        {"requestFetchMailItem(42)", [&] { return mail.requestFetchMailItem(42); }, 65, true, "CSMailFetchItem", "MailId: 42"},
        {"requestDeleteMail(43)", [&] { return mail.requestDeleteMail(43); }, 67, true, "CSMailDelete", "MailId: 43"},
        {"requestCorpsDetail(9)", [&] { return corps.requestCorpsDetail(9); }, 49, true, "CSCorpsRequestDataDetail", "CorpsId: 9"},
        {"requestCorpsList(2)", [&] { return corps.requestCorpsList(2); }, 48, true, "CSCorpsRequestDataHead", "PageIndex: 2"},
        {"requestCreateCorps(Guild)", [&] { return corps.requestCreateCorps("Guild"); }, 51, true, "CSCorpsOptCreate", "Name: \"Guild\""},
        {"requestKickMember(5)", [&] { return corps.requestKickMember(5); }, 54, true, "CSCorpsOptSetJob", "MemberId: 5 Job: 0"},
        {"requestSetDeputy(5)", [&] { return corps.requestSetDeputy(5); }, 54, true, "CSCorpsOptSetJob", "MemberId: 5 Job: 2"},
        {"requestRemoveDeputy(5)", [&] { return corps.requestRemoveDeputy(5); }, 54, true, "CSCorpsOptSetJob", "MemberId: 5 Job: 3"},
        {"requestCorpsUpskill(3, 2)", [&] { return corps.requestCorpsUpskill(3, 2); }, 57, true, "CSCorpsOptUpSkill", "SkillType: 3 ContributeType: 2"},
        {"requestEhanceLife() after the period", [&] { player.setArenaEhanceEndTime(0); return arena.requestEhanceLife(); }, 32, true, "CSArenaEhance", "NewRound: 1 Type: 0"},
        {"requestEhanceAtk() within the period", [&] { player.setArenaEhanceEndTime(INT_MAX); return arena.requestEhanceAtk(); }, 32, true, "CSArenaEhance", "NewRound: 0 Type: 1"},
        {"requestChallengeWeak(array)", [&] { return arena.requestChallengeWeak(sampleArray()); }, 33, true, "CSArenaChallenge", "Type: 2 " + kArrayText},
        {"requestChallengeStrong(array)", [&] { return arena.requestChallengeStrong(sampleArray()); }, 33, true, "CSArenaChallenge", "Type: 3 " + kArrayText},
        {"requestFetchScorePrize(2)", [&] { return arena.requestFetchScorePrize(2); }, 34, true, "CSArenaFetchScorePrize", "Index: 2"},
        {"requestCheckoutHoldPrize()", [&] { return arena.requestCheckoutHoldPrize(); }, 35, true, "CSArenaCheckoutHoldPrize", ""},
        {"requestDanUpLevel()", [&] { return fromCode(city.requestDanUpLevel()); }, 36, true, "CSDanUpLevel", ""},
        {"requestDanFetchPrizeType0()", [&] { return fromCode(city.requestDanFetchPrizeType0()); }, 37, true, "CSDanFetchPrize", "Type: 0"},
        {"requestDanFetchPrizeType1()", [&] { return fromCode(city.requestDanFetchPrizeType1()); }, 37, true, "CSDanFetchPrize", "Type: 1"},
        {"requestDanClearChallengeCD()", [&] { return fromCode(city.requestDanClearChallengeCD()); }, 38, true, "CSDanClearChallengeCD", ""},
        {"requestDanChallengeReset()", [&] { return fromCode(city.requestDanChallengeReset()); }, 40, true, "CSDanChallengeReset", ""},
        {"requestChallengeFinishMonster(5)", [&] { return fromCode(city.requestChallengeFinishMonster(5)); }, 45, true, "CSChallengeFinishMonster", "Monster: 5"},
        {"requestResetTower(1)", [&] { return tower.requestResetTower(1); }, 69, true, "CSTrialTowerReset", "TowerIndex: 1"},
        {"requestFinishTower(3)", [&] { return tower.requestFinishTower(3); }, 75, true, "CSTrialTowerFinishTower", "TowerId: 3"},
        {"requestFinishMonster(1, 2, 3)", [&] { return tower.requestFinishMonster(1, 2, 3); }, 70, true, "CSTrialTowerFinishMonster", "Tower: 1 Level: 2 Monster: 3"},
        {"setBattleArray(1, 0, [4, 5])", [&] { return pm.setBattleArray(1, 0, padded({4, 5}, 10)); }, 6, true, "CSBattleArray",
         "ArrayIndex: 1 CaptainIndex: 0" + repeat("BattleCharIndex", padded({4, 5}, 10))},
        {"setBattleRune(1, [0, 1])", [&] { return pm.setBattleRune(1, padded({0, 1}, 4)); }, 7, true, "CSBattleRune",
         "ArrayIndex: 1" + repeat("BattleRuneIndex", padded({0, 1}, 4))},
        {"requestActiveBattleArray(1)", [&] { return pm.requestActiveBattleArray(1); }, 8, true, "CSActiveBattleArray", "ArrayIndex: 1"},
        {"requestMainTaskFinish(3, 5, 2, 77)", [&] { return pm.requestMainTaskFinish(3, 5, 2, 77); }, 9, true, "CSMainTaskFinish",
         "Chapter: 3 Section: 5 AssistPlayer: 77 Star: 2"},
        {"requestMainTaskFinish(3, 5, 1, 64-bit id)", [&] { return pm.requestMainTaskFinish(3, 5, 1, 0x123456789LL); }, 9, true, "CSMainTaskFinish",
         "Chapter: 3 Section: 5 AssistPlayer: 4886718345 Star: 1"},
        {"requestMainTaskSweep(3, 5, 0, none)", [&] { return pm.requestMainTaskSweep(3, 5, 0, -1); }, 77, true, "CSMainTaskSweep",
         "Chapter: 2 Section: 1 AssistPlayer: -1 Star: 1"},
        {"requestFetchMainTaskPrize() with a prize left", [&] { player.setDayLimitMainTaskPrizeLeftTimes(1); return pm.requestFetchMainTaskPrize(); }, 10, true, "CSFetchMainTaskPrize", ""},
        {"requestSetGuideStepFinish(5, 3)", [&] { return pm.requestSetGuideStepFinish(5, 3); }, 15, true, "CSGuideStepFinish", "Module: 5 Step: 3"},
        {"requestRenameNickName(Neo, 1)", [&] { return pm.requestRenameNickName("Neo", 1); }, 16, true, "CSRenameNickname", "NickName: \"Neo\" Sex: 1"},
        {"requestChargeReceipt(receipt)", [&] { return pm.requestChargeReceipt("receipt-bytes"); }, 79, true, "CSChargeReceiptData", "receiptData: \"receipt-bytes\""},
    };

    // Distinct ids only, so, for example, the six friend actions that share id 47 count once.
    std::set<uint16_t> idsSeen;
    for (const RequestRow& row : rows) {
        SCOPED_TRACE(row.call);
        // The index the row's request will have in the server's list, which is the number of
        // requests recorded so far.
        const size_t before = requests(Port::Game).size();
        // Cut to 16 bits so it compares directly with the sequence number carried on the wire.
        const unsigned short seqBefore = static_cast<unsigned short>(player.getRequestSeqNum());
        const SendResult sent = row.send();
        // Stops the whole test, because waiting for a request that was never sent would only time
        // out.
        ASSERT_TRUE(sent.sent);
        // Only the first request past before is examined. Any extra request the call might send is
        // not checked against this row.
        ASSERT_TRUE(server->waitFor(Port::Game, [&](const std::vector<standin::Request>& r) { return r.size() > before; }));
        const standin::Request got = requests(Port::Game)[before];
        EXPECT_EQ(got.id, row.id);
        if (row.wait) {
            // The expected number is one above the counter, wrapping from 65535 to 1 rather than
            // 0. For example, 7 gives 8 and 65535 gives 1. Zero is the value the non-waiting
            // branch expects.
            EXPECT_EQ(got.seq, static_cast<unsigned short>(seqBefore + 1 == 65536 ? 1 : seqBefore + 1));
            // The request is either still waiting for its reply, or its reply has already been
            // handled and the player's counter has reached this number.
            EXPECT_TRUE(WaitRequestLayer::isWaiting(got.seq) || player.getRequestSeqNum() == got.seq);
        } else {
            // A non-waiting request uses no number, so the counter must not have moved.
            EXPECT_EQ(got.seq, 0);
            EXPECT_EQ(player.getRequestSeqNum(), seqBefore);
        }
        // The expected message comes from text and the received one from wire bytes, both of the
        // same type, so Equals compares every field, including the order of repeated entries and
        // the -1 padding.
        auto expected = parse(row.type, row.fields, true);
        auto received = parse(row.type, got.body, false);
        ASSERT_TRUE(expected && received);
        EXPECT_TRUE(google::protobuf::util::MessageDifferencer::Equals(*expected, *received))
            << "received " << received->ShortDebugString() << "\nexpected " << expected->ShortDebugString();
        // Recorded after the checks, so a failing row still counts towards the catalogue total.
        idsSeen.insert(got.id);
        // The stand-in acknowledges every waiting request; nothing stays on the overlay.
        ASSERT_TRUE(pumpUntil([] { return WaitRequestLayer::current()->pending().empty(); }));
    }
    // With the login road's seven requests, every request of the catalogue.
    EXPECT_EQ(idsSeen.size() + 7, 55u);
}

// Requests that are refused before anything is sent, and sends while the connection is down.
TEST_F(NetFixture, RequestsThatAreNotSentAreReported)
{
    // Every refusal below is checked on a live session, so that a missing request cannot be blamed
    // on the connection.
    ASSERT_TRUE(loginAnonymously());
    LogicPlayer& player = LogicPlayer::instance();
    // The baseline for the check further down that exactly two requests went out.
    const size_t before = requests(Port::Game).size();
    // Every refused call below must leave this number unchanged, which is checked after the sweep.
    const unsigned short seq = static_cast<unsigned short>(player.getRequestSeqNum());

    // Called right after login, with slot 1, this is refused locally and reports the NOT_SENT
    // sequence value instead of a number.
    EXPECT_EQ(TrainModule::instance().requestOpenTrainSlot(1).seq, TrainModule::NOT_SENT);
    // An empty talk and one of 512 bytes are both refused; 511 bytes, sent further down, is
    // accepted.
    EXPECT_EQ(TalkModule::instance().sendTalk(9, ""), EC_FAILURE);
    EXPECT_EQ(TalkModule::instance().sendTalk(9, std::string(512, 'x')), EC_FAILURE);
    // With no main-task prize left the fetch is refused. The first test sets this to 1 to get the
    // request out.
    player.setDayLimitMainTaskPrizeLeftTimes(0);
    EXPECT_FALSE(PlayerModule::instance().requestFetchMainTaskPrize().sent);
    // Typed names outside 1 to 21 bytes and ids that name nobody: logged, nothing changes.
    player.setSex(3);
    // An empty name, one byte over the 21-byte limit, and a far longer name.
    for (const std::string& name : {std::string(), std::string(22, 'n'), std::string(1000, 'n')}) {
        // Cleared before each attempt, so logged("rename") proves that this attempt wrote the
        // line.
        logLines.clear();
        EXPECT_FALSE(PlayerModule::instance().requestRenameNickName(name, 1).sent) << name.size();
        EXPECT_TRUE(logged("rename")) << name.size();
    }
    EXPECT_EQ(player.getSex(), 3);
    // Zero and the largest 32-bit value are both refused, while 4294967294 is sent in the first
    // test.
    for (uint32_t id : {0u, 0xFFFFFFFFu}) {
        logLines.clear();
        EXPECT_EQ(FriendModule::instance().requestPlayerInfo(id), EC_FAILURE) << id;
        EXPECT_TRUE(logged("player info")) << id;
    }
    // A refused sweep must leave the task state exactly as it was.
    const std::string stateBefore = player.getTaskState();
    EXPECT_FALSE(PlayerModule::instance().requestMainTaskSweep(1, 1, 0, -1).sent);
    EXPECT_EQ(player.getTaskState(), stateBefore);
    // None of the refused calls above took a sequence number or left anything waiting.
    EXPECT_EQ(player.getRequestSeqNum(), seq);
    EXPECT_TRUE(WaitRequestLayer::current()->pending().empty());

    // A talk of 511 bytes and a name of 21 are the longest that go out.
    EXPECT_EQ(TalkModule::instance().sendTalk(9, std::string(511, 'y')), EC_SUCCESS);
    // 21 bytes is the longest name that is accepted.
    EXPECT_TRUE(PlayerModule::instance().requestRenameNickName(std::string(21, 'n'), 1).sent);
    // Exactly two new requests, the talk and the rename, which shows that every refused call above
    // sent nothing.
    ASSERT_TRUE(server->waitFor(Port::Game, [&](const std::vector<standin::Request>& r) { return r.size() == before + 2; }));
    // The replies must be handled before the connection closes, so that nothing is left waiting.
    ASSERT_TRUE(pumpUntil([] { return WaitRequestLayer::current()->pending().empty(); }));

    // Connection down: the request takes its number, is not waited for and is logged.
    GameServer::instance().close();
    logLines.clear();
    const SendResult lost = MailModule::instance().requestReadMail(42);
    EXPECT_FALSE(lost.sent);
    // A nonzero number shows the number was used up even though nothing was sent.
    EXPECT_NE(lost.seq, 0);
    EXPECT_FALSE(WaitRequestLayer::isWaiting(lost.seq));
    // 66 is the id the read-mail request uses in the first test.
    EXPECT_TRUE(logged("request 66")) << "an unsent request must be reported";
    // Methods that return an ErrorCode report the closed connection as EC_FAILURE, which fromCode
    // turns into a send marked as not sent.
    EXPECT_EQ(MainCityModule::instance().requestDanUpLevel(), EC_FAILURE);
    EXPECT_EQ(FriendModule::instance().requestPlayerInfo(5), EC_FAILURE);
}
