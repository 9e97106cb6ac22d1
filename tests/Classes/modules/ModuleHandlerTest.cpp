// Every server message the modules handle, pushed by the stand-in over loopback: one row per
// handler with the message in and the queue, slot or signal out; then the stand-in's own answers
// to the modules' requests reaching the screens' polls.
#include "../net/NetFixture.h"

#include "Classes/modules/ArenaModule.h"
#include "Classes/modules/CorpsModule.h"
#include "Classes/modules/EggModule.h"
#include "Classes/modules/FriendAssistModule.h"
#include "Classes/modules/FriendModule.h"
#include "Classes/modules/MailModule.h"
#include "Classes/modules/MainCityModule.h"
#include "Classes/modules/ModuleSupport.h"
#include "Classes/modules/PlayerModule.h"
#include "Classes/modules/RuneModule.h"
#include "Classes/modules/TalkModule.h"
#include "Classes/modules/TaskModule.h"
#include "Classes/modules/TrialTowerModule.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/text_format.h>

#include <algorithm>

namespace {

// Looks the message type up by name in the generated descriptor pool, builds an empty instance
// from its prototype, fills it from protobuf text format and returns the wire bytes. A name the
// pool does not know fails the test but still returns an empty string, so the caller sends a frame
// with no body.
std::string body(const std::string& type, const std::string& text)
{
    const auto* desc = google::protobuf::DescriptorPool::generated_pool()->FindMessageTypeByName(type);
    EXPECT_NE(desc, nullptr) << type;
    if (!desc)
        return {};
    // New() on the prototype yields a fresh message owned by the caller; the unique_ptr frees it
    // when body returns.
    std::unique_ptr<google::protobuf::Message> m(
        google::protobuf::MessageFactory::generated_factory()->GetPrototype(desc)->New());
    // A text that does not parse marks the test failed, but whatever fields were set before the
    // error are still serialized and sent.
    EXPECT_TRUE(google::protobuf::TextFormat::ParseFromString(text, m.get())) << text;
    return m->SerializeAsString();
}

// Target for Signal::sigConnect: records every (id, value) pair in arrival order so a row can
// compare the whole sequence at once.
struct SignalLog {
    int onSignal(unsigned short id, int value)
    {
        seen.emplace_back(id, value);
        return 0;
    }
    std::vector<std::pair<unsigned short, int>> seen;
};

using Seen = std::vector<std::pair<unsigned short, int>>;

// Empties every store a screen polls, so each row starts from nothing.
void drainModules()
{
    // Each loop pops until its store reports empty. The stores signal that differently: false,
    // EVENT_NONE, anything but EC_SUCCESS, or a player id of -1.
    PBBattlePrizeWraper prize;
    while (PlayerModule::instance().popMainTaskPrize(prize)) {}
    while (MainCityModule::instance().popDanChallengePrize(prize)) {}
    while (TrialTowerModule::instance().popTowerPrize(prize)) {}
    // The task update flag is cleared along with the events, because the task row sets it itself
    // through updateList and expects the list-changed event before the prize.
    TaskModule::instance().setUpdateFlag(false);
    while (TaskModule::instance().popTaskEvent(prize) != TaskModule::EVENT_NONE) {}
    std::vector<unsigned int> picked;
    while (EggModule::instance().popPickServant(picked)) {}
    CompondResult compound;
    while (RuneModule::instance().popCompoundResult(compound)) {}
    SCTalkWraper talk;
    while (TalkModule::instance().popTalk(talk)) {}
    SCPlayerInfoWraper info;
    while (FriendModule::instance().popPlayerInfo(info) == EC_SUCCESS) {}
    while (FriendAssistModule::instance().popAssistInfo().getPlayerId() != -1) {}
    PBBattleReportWraper report;
    while (ArenaModule::instance().popChallengeResult(report)) {}
    // One read each is enough. The rename row shows GetIsDupName giving 2 then 0, and the charge
    // row shows 1 then -1, so the first read clears the value.
    PlayerModule::instance().GetIsDupName();
    PlayerModule::instance().fetchChargeResult();
}

// One frame the test server sends: id is the frame's message id, type is the protobuf message name
// handed to body, and text is its text-format content.
struct Push {
    uint16_t id;
    const char* type;
    std::string text;
};

// The handler name serves only as the SCOPED_TRACE label. The pushes go out in order, and check
// runs only after the marker tip has come back.
struct HandlerRow {
    const char* handler;
    std::vector<Push> pushes;
    std::function<void()> check;   // the stores and signals afterwards
};

} // namespace

TEST_F(NetFixture, EveryHandlerStoresOrSignalsWhatItReceives)
{
    // Handlers only run on an open game connection, so the player logs in first.
    ASSERT_TRUE(loginAnonymously());
    SignalLog signals;
    // Only these signal ids are recorded. A row's expected list therefore holds only ids 4, 7 and
    // 11, whatever else fires.
    for (unsigned short id : {4, 7, 11})
        Signal::instance().sigConnect(id, signals, &SignalLog::onSignal);
    std::vector<int> tipsById;
    // The handler gathers every SCTip id. The loop below uses it both for the msgTip row and to
    // spot its -77 marker.
    PlayerModule::instance().setTipByIdHandler([&](int tip) { tipsById.push_back(tip); });
    auto& corps = CorpsModule::instance();

    const HandlerRow rows[] = {
        {"PlayerModule::msgNotice", {{6, "SCNotice", "Type: 3 Data: 44"}},
         [&] { EXPECT_EQ(signals.seen, (Seen{{11, 44}})); }},
        // Type + 8 in 16 bits, summed without overflow for any type the server sends.
        {"PlayerModule::msgNotice at the end of int", {{6, "SCNotice", "Type: 2147483647 Data: 5"}},
         [&] { EXPECT_EQ(signals.seen, (Seen{{7, 5}})); }},
        {"PlayerModule::msgRenameDuplicate", {{26, "SCRenameDuplicate", "Result: 2"}},
         [&] {
             // The rename result is consumed on read: the first call gives the pushed 2, the next
             // one 0.
             EXPECT_EQ(PlayerModule::instance().GetIsDupName(), 2);
             EXPECT_EQ(PlayerModule::instance().GetIsDupName(), 0);
         }},
        {"PlayerModule::msgTip", {{18, "SCTip", "Tip: 31"}}, [&] { EXPECT_EQ(tipsById, std::vector<int>{31}); }},
        {"PlayerModule::msgNoticeMainTaskPrize",
         {{15, "SCNoticeMainTaskPrize", "Prize { Coin: 1 }"}, {15, "SCNoticeMainTaskPrize", "Prize { Coin: 2 }"}},
         [&] {
             // Prizes come out in push order. The failed third pop leaves p as it was, still
             // holding coin 2.
             PBBattlePrizeWraper p;
             ASSERT_TRUE(PlayerModule::instance().popMainTaskPrize(p));
             EXPECT_EQ(p.getCoin(), 1);
             ASSERT_TRUE(PlayerModule::instance().popMainTaskPrize(p));
             EXPECT_EQ(p.getCoin(), 2);
             EXPECT_FALSE(PlayerModule::instance().popMainTaskPrize(p));
             EXPECT_EQ(p.getCoin(), 2);
         }},
        {"PlayerModule::msgAppleChargeResult", {{30, "SCAppleChargeResult", "Result: 1"}},
         [&] {
             EXPECT_EQ(PlayerModule::instance().fetchChargeResult(), 1);
             EXPECT_EQ(PlayerModule::instance().fetchChargeResult(), -1);
         }},
        {"FriendModule::msgPlayerInfo", {{7, "SCPlayerInfo", "PlayerID: 4294967296 NickName: \"Ann\""}},
         [&] {
             // PlayerID 4294967296 is 2^32. Reading it back as int64 shows no truncation to 32
             // bits on the way.
             SCPlayerInfoWraper info;
             ASSERT_EQ(FriendModule::instance().popPlayerInfo(info), EC_SUCCESS);
             EXPECT_EQ(info.getPlayerID(), int64_t(1) << 32);
             EXPECT_EQ(info.getNickName(), "Ann");
             EXPECT_EQ(FriendModule::instance().popPlayerInfo(info), EC_FAILURE);
         }},
        {"TalkModule::msgTalk", {{8, "SCTalk", "FromPlayer: 3 Msg: \"hi\""}, {8, "SCTalk", "FromPlayer: 4 Msg: \"yo\""}},
         [&] {
             // Signal 4 fires once per talk. Its values rise 1, 2 while neither message has been
             // popped.
             EXPECT_EQ(signals.seen, (Seen{{4, 1}, {4, 2}}));
             SCTalkWraper t;
             ASSERT_TRUE(TalkModule::instance().popTalk(t));
             EXPECT_EQ(t.getMsg(), "hi");
             ASSERT_TRUE(TalkModule::instance().popTalk(t));
             EXPECT_EQ(t.getFromPlayer(), 4);
         }},
        {"EggModule::msgEggLeft", {{9, "SCEggLeft", "Type: 2 Left: 3 Left: 0 Left: 1 Left: 0 Left: 0"}, {9, "SCEggLeft", "Type: 0 Left: 9"}},
         [&] {
             // Type 2 keeps its five counts in the order sent.
             EXPECT_EQ(EggModule::instance().getEggLeft(2), (std::vector<int>{3, 0, 1, 0, 0}));
             // The type-0 push, with a single count, leaves nothing stored for type 0.
             EXPECT_TRUE(EggModule::instance().getEggLeft(0).empty());
             EXPECT_EQ(signals.seen, (Seen{{7, 0}}));   // the type without counts is dropped
         }},
        {"EggModule::msgPickServant",
         {{20, "SCPickServant", "ServantTypeId: 5 ServantTypeId: -1 ServantTypeId: 7"}, {20, "SCPickServant", "ServantTypeId: -1"},
          {20, "SCPickServant", "ServantTypeId: 8"}},
         [&] {
             // The vector starts as {99} to show that a pop replaces the contents. From 5, -1, 7
             // only 5 and 7 remain, because the -1 entries are left out.
             std::vector<unsigned int> ids{99};
             ASSERT_TRUE(EggModule::instance().popPickServant(ids));
             EXPECT_EQ(ids, (std::vector<unsigned int>{5, 7}));
             // an answer without a hero is an answer too: the screen waiting for it must hear it
             ASSERT_TRUE(EggModule::instance().popPickServant(ids));
             EXPECT_TRUE(ids.empty());
             ASSERT_TRUE(EggModule::instance().popPickServant(ids));
             EXPECT_EQ(ids, (std::vector<unsigned int>{8}));
             // A failed pop leaves the vector as the last good pop filled it, here {8}.
             EXPECT_FALSE(EggModule::instance().popPickServant(ids));
             EXPECT_EQ(ids, (std::vector<unsigned int>{8}));
         }},
        {"ArenaModule::msgArenaChallengeResult and msgBattleReportDetail",
         {{11, "SCBattleReportDetail", "Report { ReportID: 5 StartTime: 1 }"}, {11, "SCBattleReportDetail", "Report { ReportID: 6 }"},
          {11, "SCBattleReportDetail", "Report { ReportID: 5 StartTime: 2 }"}, {10, "SCArenaChallengeResult", "Report { ReportID: 1 }"},
          {10, "SCArenaChallengeResult", "Report { ReportID: 2 }"}, {11, "SCBattleReportDetail", "Report { ReportID: 7 }"}},
         [&] {
             const auto reports = ArenaModule::instance().getBattleReports();
             ASSERT_EQ(reports.size(), 1u);   // the results emptied the earlier reports
             EXPECT_EQ(reports[0].getReportID(), 7);
             PBBattleReportWraper r;
             // Challenge results come back newest first: report 2, pushed after 1, is popped
             // first.
             ASSERT_TRUE(ArenaModule::instance().popChallengeResult(r));
             EXPECT_EQ(r.getReportID(), 2);
             ASSERT_TRUE(ArenaModule::instance().popChallengeResult(r));
             EXPECT_EQ(r.getReportID(), 1);
             EXPECT_FALSE(ArenaModule::instance().popChallengeResult(r));
         }},
        {"ArenaModule::msgBattleReportDetail replaces a report of the same id",
         {{10, "SCArenaChallengeResult", "Report { ReportID: 1 }"}, {11, "SCBattleReportDetail", "Report { ReportID: 5 StartTime: 1 }"},
          {11, "SCBattleReportDetail", "Report { ReportID: 6 }"}, {11, "SCBattleReportDetail", "Report { ReportID: 5 StartTime: 2 }"}},
         [&] {
             // The challenge result comes first and empties the reports. Then 5, 6, 5 arrive. The
             // second 5 replaces the first in place, so it keeps position 0 with StartTime 2.
             const auto reports = ArenaModule::instance().getBattleReports();
             ASSERT_EQ(reports.size(), 2u);
             EXPECT_EQ(reports[0].getReportID(), 5);
             EXPECT_EQ(reports[0].getStartTime(), 2);
             EXPECT_EQ(reports[1].getReportID(), 6);
         }},
        {"CorpsModule::msgCorpDataHead",
         {{12, "SCCorpsDataHead", "Page: 2 Data { CorpsId: 20 } Data { CorpsId: 21 } Data { CorpsId: 22 }"}},
         [&] {
             // A page always holds five entries. With three corps sent, slots 3 and 4 are padding
             // with CorpsId -1. A page never received comes back empty.
             const auto page = corps.getCorpsListPage(2);
             ASSERT_EQ(page.size(), 5u);
             EXPECT_EQ(page[2].getCorpsId(), 22);
             EXPECT_EQ(page[3].getCorpsId(), -1);
             EXPECT_TRUE(corps.getCorpsListPage(77).empty());
         }},
        {"CorpsModule::msgCorpDataDetail and msgCorpMember",
         {{13, "SCCorpsDataDetail", "Head { CorpsId: 9 Level: 2 }"},
          {14, "SCCorpsMember", "MemberIndex: 104 CorpsId: 9 Member { PlayerId: 44 }"},
          {14, "SCCorpsMember", "MemberIndex: 99 CorpsId: 9 Member { PlayerId: 45 }"},
          {14, "SCCorpsMember", "MemberIndex: 150 CorpsId: 9 Member { PlayerId: 46 }"},
          {14, "SCCorpsMember", "MemberIndex: 1 CorpsId: 8 Member { PlayerId: 47 }"},
          {13, "SCCorpsDataDetail", "Head { CorpsId: 9 Level: 3 }"}},
         [&] {
             // The second detail for corps 9 raises its level to 3 but keeps the members stored in
             // between.
             const PBCorpsDataWraper data = corps.getCorpsData(9);
             EXPECT_EQ(data.getBaseData().getLevel(), 3);
             // Member index 104 lands in join-request slot 4, and 99 in member slot 99. Index 150
             // and the member for corps 8, which is not kept, are the two drops the log line
             // counts.
             EXPECT_EQ(data.getRequestJoinMember(4).getPlayerId(), 44);
             EXPECT_EQ(data.getMember(99).getPlayerId(), 45);   // kept through the later details
             EXPECT_EQ(corps.getCorpsData(8).getBaseData().getCorpsId(), -1);
             // The drop count reaches the log only when faults are reported, so they are reported
             // before the check.
             qx::reportAllFaults();
             EXPECT_TRUE(logged("corps records: 2 member updates for no kept corps or slot dropped"));
         }},
        {"TrialTowerModule::msgNoticeTrialTowerPrize",
         {{16, "SCNoticeTrialTowerPrize", "Prize { Coin: 3 }"}, {16, "SCNoticeTrialTowerPrize", "Prize { Coin: 4 }"}},
         [&] {
             PBBattlePrizeWraper p;
             ASSERT_TRUE(TrialTowerModule::instance().popTowerPrize(p));
             EXPECT_EQ(p.getCoin(), 3);
             ASSERT_TRUE(TrialTowerModule::instance().popTowerPrize(p));
             EXPECT_EQ(p.getCoin(), 4);
             EXPECT_FALSE(TrialTowerModule::instance().popTowerPrize(p));
         }},
        {"MainCityModule::msgNoticeDanChallengePrize", {{17, "SCNoticeDanChallengePrize", "Prize { Diamond: 6 }"}},
         [&] {
             PBBattlePrizeWraper p;
             ASSERT_TRUE(MainCityModule::instance().popDanChallengePrize(p));
             EXPECT_EQ(p.getDiamond(), 6);
         }},
        {"RuneModule::msgRuneCompond", {{19, "SCRuneCompond", "Success: 0 RuneTypeID: 12"}, {19, "SCRuneCompond", "Success: 2 RuneTypeID: 13"}},
         [&] {
             CompondResult r;
             ASSERT_TRUE(RuneModule::instance().popCompoundResult(r));
             // Success 0 reads as false and 2 as true, so any nonzero value counts as success.
             EXPECT_FALSE(r.success);
             EXPECT_EQ(r.runeTypeId, 12);
             ASSERT_TRUE(RuneModule::instance().popCompoundResult(r));
             EXPECT_TRUE(r.success);
             EXPECT_FALSE(RuneModule::instance().popCompoundResult(r));
             EXPECT_EQ(r.runeTypeId, 13);
         }},
        {"MailModule::msgMail", {{25, "SCMail", "Id: 42 Subject: \"a\""}, {25, "SCMail", "Id: 42 Subject: \"b\""}},
         [&] {
             // The second mail with id 42 overwrites the first. An unknown id returns a record
             // whose id is -1.
             EXPECT_EQ(MailModule::instance().getMailContent(42).getSubject(), "b");
             EXPECT_EQ(MailModule::instance().getMailContent(41).getId(), -1);
         }},
        {"MailModule and CorpsModule keep ids apart that differ only above 32 bits",
         {{25, "SCMail", "Id: 52 Subject: \"low\""}, {25, "SCMail", "Id: 4294967348 Subject: \"high\""},
          {13, "SCCorpsDataDetail", "Head { CorpsId: 19 Level: 2 }"},
          {13, "SCCorpsDataDetail", "Head { CorpsId: 4294967315 Level: 5 }"},
          {14, "SCCorpsMember", "MemberIndex: 1 CorpsId: 4294967315 Member { PlayerId: 48 }"}},
         [&] {
             // 4294967348 is 2^32 + 52 and 4294967315 is 2^32 + 19. Each of them must land apart
             // from its low 32 bits, and a member for the high corps must not show under corps 19.
             const int64_t high = (int64_t(1) << 32) + 52;
             EXPECT_EQ(MailModule::instance().getMailContent(52).getSubject(), "low");
             EXPECT_EQ(MailModule::instance().getMailContent(high).getSubject(), "high");
             EXPECT_EQ(MailModule::instance().getMailContent(high).getId(), high);
             EXPECT_EQ(corps.getCorpsData(19).getBaseData().getLevel(), 2);
             EXPECT_EQ(corps.getCorpsData(19).getMember(1).getPlayerId(), -1);
             const PBCorpsDataWraper far = corps.getCorpsData((int64_t(1) << 32) + 19);
             EXPECT_EQ(far.getBaseData().getLevel(), 5);
             EXPECT_EQ(far.getMember(1).getPlayerId(), 48);
         }},
        {"TaskModule::msgNoticeModuleTaskPrize", {{27, "SCNoticeModuleTaskPrize", "Prize { Exp: 8 }"}},
         [&] {
             // updateList queues a list-changed event, which pops ahead of the prize pushed
             // earlier.
             TaskModule::instance().updateList();
             PBBattlePrizeWraper p;
             EXPECT_EQ(TaskModule::instance().popTaskEvent(p), TaskModule::EVENT_LIST_CHANGED);
             EXPECT_EQ(TaskModule::instance().popTaskEvent(p), TaskModule::EVENT_PRIZE);
             EXPECT_EQ(p.getExp(), 8);
             EXPECT_EQ(TaskModule::instance().popTaskEvent(p), TaskModule::EVENT_NONE);
         }},
        {"TaskModule::msgIsTaskFinished", {{28, "SCIsTaskFinished", "IsFinished: 3"}, {28, "SCIsTaskFinished", ""}},
         [&] { EXPECT_EQ(TaskModule::instance().getIsTaskFinished(), 0); }},
        {"FriendAssistModule::msgFriendAssistInfo", {{29, "SCFriendAssistInfo", "Info { PlayerId: 12 NickName: \"Hal\" }"}},
         [&] {
             // popAssistInfo returns by value, and an empty store answers with player id -1.
             EXPECT_EQ(FriendAssistModule::instance().popAssistInfo().getNickName(), "Hal");
             EXPECT_EQ(FriendAssistModule::instance().popAssistInfo().getPlayerId(), -1);
         }},
    };

    for (const HandlerRow& row : rows) {
        SCOPED_TRACE(row.handler);
        // Every row starts from empty stores and logs, so its check sees only its own pushes.
        drainModules();
        signals.seen.clear();
        tipsById.clear();
        logLines.clear();
        for (const Push& push : row.pushes)
            server->sendFrame(Port::Game, push.id, body(push.type, push.text));
        // A marker behind the pushes: once its tip arrives, every push before it was handled.
        server->sendFrame(Port::Game, 18, body("SCTip", "Tip: -77"));
        server->sync();
        ASSERT_TRUE(pumpUntil([&] { return !tipsById.empty() && tipsById.back() == -77; }));
        // The marker is removed so the msgTip row finds exactly {31}.
        tipsById.pop_back();
        row.check();
    }
    // The SignalLog and the tip vector live on this test's stack. Both must be unhooked before
    // they go out of scope.
    for (unsigned short id : {4, 7, 11})
        Signal::instance().sigDisconnect(id, signals, &SignalLog::onSignal);
    PlayerModule::instance().setTipByIdHandler(nullptr);
}

// Results nobody takes stop growing at the cap: the oldest go, counted in one log line naming the
// store. The talk queue is polled oldest first, the arena's results newest first.
TEST_F(NetFixture, ResultStoresKeepTheNewestUpToTheirCap)
{
    ASSERT_TRUE(loginAnonymously());
    drainModules();
    std::vector<int> tipsById;
    PlayerModule::instance().setTipByIdHandler([&](int tip) { tipsById.push_back(tip); });
    // 44 more than the cap, so each store must drop exactly 44 results.
    const int sent = static_cast<int>(qx::MAX_QUEUED_RESULTS) + 44;
    for (int i = 0; i < sent; ++i) {
        server->sendFrame(Port::Game, 8, body("SCTalk", "FromPlayer: " + std::to_string(i) + " Msg: \"m\""));
        server->sendFrame(Port::Game, 10, body("SCArenaChallengeResult", "Report { ReportID: " + std::to_string(i) + " }"));
    }
    server->sendFrame(Port::Game, 18, body("SCTip", "Tip: -77"));
    server->sync();
    // The marker is the only tip sent, so the first tip means every talk and arena frame before it
    // was handled.
    ASSERT_TRUE(pumpUntil([&] { return !tipsById.empty(); }));
    // Reporting the faults writes the drop counts to the log for the two checks below.
    qx::reportAllFaults();
    EXPECT_TRUE(logged("talk messages: 44 dropped unread, the oldest first"));
    EXPECT_TRUE(logged("arena challenge results: 44 dropped unread, the oldest first"));

    std::vector<int64_t> talkers;
    SCTalkWraper talk;
    while (TalkModule::instance().popTalk(talk))
        talkers.push_back(talk.getFromPlayer());
    ASSERT_EQ(talkers.size(), qx::MAX_QUEUED_RESULTS);
    // Talk is first in, first out. Senders 0 to 43 are dropped, so the oldest kept is 44 and the
    // newest is sent - 1.
    EXPECT_EQ(talkers.front(), 44);
    EXPECT_EQ(talkers.back(), sent - 1);

    std::vector<int> reports;
    PBBattleReportWraper report;
    while (ArenaModule::instance().popChallengeResult(report))
        reports.push_back(report.getReportID());
    ASSERT_EQ(reports.size(), qx::MAX_QUEUED_RESULTS);
    // Arena results pop newest first, so they run from sent - 1 down to 44.
    EXPECT_EQ(reports.front(), sent - 1);
    EXPECT_EQ(reports.back(), 44);
    PlayerModule::instance().setTipByIdHandler(nullptr);
}

// Records kept by the ids the server sends (mail contents, corps list pages, corps records) stop
// growing at the cap: whatever was kept before, a run of new ids past the cap pushes out the
// ids written longest ago, the drops of each store counted in one log line; a rewritten id
// counts as new again.
TEST_F(NetFixture, ServerKeyedRecordsKeepTheNewestUpToTheirCap)
{
    ASSERT_TRUE(loginAnonymously());
    std::vector<int> tipsById;
    PlayerModule::instance().setTipByIdHandler([&](int tip) { tipsById.push_back(tip); });
    // Twice the cap and more: every record kept before is older than these and goes first.
    const int cap = static_cast<int>(qx::MAX_QUEUED_RESULTS);
    // At 2 * cap + 44 new ids, every record kept by earlier tests is pushed out before these.
    const int sent = 2 * cap + 44;
    const int64_t base = 7000000;
    auto id = [&](int i) { return std::to_string(base + i); };
    for (int i = 0; i < sent; ++i) {
        server->sendFrame(Port::Game, 25, body("SCMail", "Id: " + id(i) + " Subject: \"s" + std::to_string(i) + "\""));
        server->sendFrame(Port::Game, 12, body("SCCorpsDataHead", "Page: " + id(i) + " Data { CorpsId: " + id(i) + " }"));
        server->sendFrame(Port::Game, 13, body("SCCorpsDataDetail", "Head { CorpsId: " + id(i) + " Level: 4 }"));
        // The first mail is written again late: it is then among the newest.
        if (i == sent - 100)
            server->sendFrame(Port::Game, 25, body("SCMail", "Id: " + id(0) + " Subject: \"again\""));
    }
    server->sendFrame(Port::Game, 18, body("SCTip", "Tip: -77"));
    server->sync();
    ASSERT_TRUE(pumpUntil([&] { return !tipsById.empty(); }));
    qx::reportAllFaults();
    // Each store must log its drops in exactly one line. count_if counts the lines that hold both
    // the store's name and the drop wording.
    for (const std::string store : {"mail contents: ", "corps list pages: ", "corps records: "}) {
        const auto said = std::count_if(logLines.begin(), logLines.end(), [&](const std::string& line) {
            return line.find(store) != std::string::npos && line.find(" dropped, the oldest first") != std::string::npos;
        });
        EXPECT_EQ(said, 1) << store;
    }

    MailModule& mail = MailModule::instance();
    CorpsModule& corps = CorpsModule::instance();
    // Kept: the first mail and the newest cap - 1 others; of the pages and corps the newest cap.
    const int firstKept = sent - cap;
    EXPECT_EQ(mail.getMailContent(base).getSubject(), "again");
    EXPECT_EQ(mail.getMailContent(base + 1).getId(), -1);
    EXPECT_EQ(mail.getMailContent(base + firstKept).getId(), -1);
    EXPECT_EQ(mail.getMailContent(base + firstKept + 1).getSubject(), "s" + std::to_string(firstKept + 1));
    EXPECT_EQ(mail.getMailContent(base + sent - 1).getSubject(), "s" + std::to_string(sent - 1));
    // Pages and corps, with no rewrite, keep exactly firstKept to sent - 1. One id below that
    // range is gone.
    EXPECT_TRUE(corps.getCorpsListPage(static_cast<int>(base) + firstKept - 1).empty());
    EXPECT_EQ(corps.getCorpsListPage(static_cast<int>(base) + firstKept).size(), 5u);
    EXPECT_EQ(corps.getCorpsData(base + firstKept - 1).getBaseData().getCorpsId(), -1);
    EXPECT_EQ(corps.getCorpsData(base + firstKept).getBaseData().getLevel(), 4);
    EXPECT_EQ(corps.getCorpsData(base + sent - 1).getBaseData().getLevel(), 4);
    PlayerModule::instance().setTipByIdHandler(nullptr);
}

// The stand-in's answers to the modules' requests reach the polls (the bare player's fixed
// replies; the world's rules have their own tests).
TEST_F(NetFixture, StandinAnswersReachTheScreensPolls)
{
    // With the bare player the test server gives the fixed replies checked below.
    script->setBarePlayer();
    ASSERT_TRUE(loginAnonymously());
    drainModules();
    // The requests below wait on the request layer. An empty pending list means every answer was
    // handled.
    auto settle = [&] { return pumpUntil([] { return WaitRequestLayer::current()->pending().empty(); }); };

    ASSERT_TRUE(EggModule::instance().sendEggEnter(1).sent);
    ASSERT_TRUE(EggModule::instance().requestPickEgg(3, 11).sent);
    ASSERT_TRUE(RuneModule::instance().requestRuneCompound(12).sent);
    ASSERT_TRUE(TaskModule::instance().requestIsTaskFinished(4).sent);
    // sendTalk returns an error code, not a SendResult like the other requests.
    ASSERT_EQ(TalkModule::instance().sendTalk(9, "hello"), EC_SUCCESS);
    ASSERT_TRUE(MailModule::instance().requestMailContent(42).sent);
    ASSERT_TRUE(CorpsModule::instance().requestCorpsList(2).sent);
    ASSERT_TRUE(ArenaModule::instance().requestChallengeWeak(PBBattleArrayWraper()).sent);
    ASSERT_TRUE(PlayerModule::instance().requestRenameNickName("Newname", 1).sent);
    ASSERT_TRUE(PlayerModule::instance().requestActiveBattleArray(3).sent);
    ASSERT_TRUE(settle());

    // These values are the fixed replies: five egg counts, ten picked heroes, success for rune 12,
    // and mail 42's text "Mail 42".
    EXPECT_EQ(EggModule::instance().getEggLeft(1), (std::vector<int>{5, 4, 3, 2, 1}));
    std::vector<unsigned int> picked;
    ASSERT_TRUE(EggModule::instance().popPickServant(picked));
    EXPECT_EQ(picked.size(), 10u);
    CompondResult compound;
    ASSERT_TRUE(RuneModule::instance().popCompoundResult(compound));
    EXPECT_TRUE(compound.success);
    EXPECT_EQ(compound.runeTypeId, 12);
    EXPECT_EQ(TaskModule::instance().getIsTaskFinished(), 1);
    SCTalkWraper talk;
    ASSERT_TRUE(TalkModule::instance().popTalk(talk));
    EXPECT_EQ(talk.getMsg(), "hello");
    EXPECT_EQ(MailModule::instance().getMailContent(42).getContent(), "Mail 42");
    EXPECT_EQ(CorpsModule::instance().getCorpsListPage(2)[1].getCorpsId(), 21);
    PBBattleReportWraper report;
    ASSERT_TRUE(ArenaModule::instance().popChallengeResult(report));
    EXPECT_EQ(report.getReportID(), 2001);
    // A rename result of 1 here is the free-name answer, and the nickname changes with it. The
    // same name sent again below gives 2.
    EXPECT_EQ(PlayerModule::instance().GetIsDupName(), 1);
    EXPECT_EQ(LogicPlayer::instance().getBaseNickName(), "Newname");
    EXPECT_EQ(LogicPlayer::instance().getBattleArrayActive(), 3);

    // The same name again is taken; a scripted answer replaces the stand-in's own.
    ASSERT_TRUE(PlayerModule::instance().requestRenameNickName("Newname", 1).sent);
    // The scripted reply for request id 71 replaces the fixed one. The rune compound request below
    // receives it, so its result is failure with rune 99 instead of 12.
    script->setGameReply(71, [](const standin::Request&) {
        return std::vector<std::string>{standin::frame(19, body("SCRuneCompond", "Success: 0 RuneTypeID: 99"))};
    });
    ASSERT_TRUE(RuneModule::instance().requestRuneCompound(12).sent);
    ASSERT_TRUE(settle());
    EXPECT_EQ(PlayerModule::instance().GetIsDupName(), 2);
    ASSERT_TRUE(RuneModule::instance().popCompoundResult(compound));
    EXPECT_FALSE(compound.success);
    EXPECT_EQ(compound.runeTypeId, 99);
}
