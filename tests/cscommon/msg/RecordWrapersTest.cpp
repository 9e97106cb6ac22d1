// Record wrappers: parse behaviour of those that arrive as sync-stream values,
// the guild slot record, setters and value semantics.
#include "cscommon/msg/netsync.h"
#include "tests/cscommon/msg/ParseTestUtil.h"
#include "tests/cscommon/msg/WireTestUtil.h"

#include <gtest/gtest.h>

using wiretest::body;
using wiretest::hex;
using wiretest::parses;

namespace {

// Each row goes through parses(). Its check runs on the fresh parse and runs again after the
// one-byte-short body fails. Every expectation here must therefore also hold for the state that
// the failed parse leaves behind. Rows with an empty body skip the truncated step.
const wiretest::ParseCase kCases[] = {
    parses<PBPlayerServantCoreWraper>("servant empty", "",
                                      [](const PBPlayerServantCoreWraper& w) {
                                          // Level defaults to 1 and the two ids default to -1,
                                          // while the counters below default to 0.
                                          EXPECT_EQ(w.getLevel(), 1);
                                          EXPECT_EQ(w.getIdType(), -1);
                                          EXPECT_EQ(w.getCaptainSkill(), -1);
                                          // The OR is 0 only when all six values are 0, so one
                                          // expectation covers all of them.
                                          EXPECT_EQ(w.getStone() | w.getGetTime() | w.getCurLevelExp() | w.getLife() |
                                                        w.getAtk() | w.getIsCaptain(),
                                                    0);
                                          // Skill ids form a fixed six-slot vector, and slots with
                                          // no data read -1.
                                          EXPECT_EQ(w.getSkillId(), std::vector<int32_t>(6, -1));
                                      }),
    parses<PBPlayerServantCoreWraper>("servant eight skills cut", body<PBPlayerServantCore>([](PBPlayerServantCore& m) {
                                          m.set_atk(300);
                                          m.set_iscaptain(1);
                                          // Eight ids go on the wire, but only the first six fit
                                          // the fixed length, so 7 and 8 are dropped.
                                          for (int i = 0; i < 8; ++i) m.add_skillid(i + 1);
                                      }),
                                      [](const PBPlayerServantCoreWraper& w) {
                                          EXPECT_EQ(w.getAtk(), 300);
                                          EXPECT_EQ(w.getIsCaptain(), 1);
                                          EXPECT_EQ(w.getSkillId(), (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));
                                      }),
    parses<PBPlayerServantCoreWraper>("servant three skills padded",
                                      body<PBPlayerServantCore>([](PBPlayerServantCore& m) {
                                          for (int i = 0; i < 3; ++i) m.add_skillid(i + 1);
                                      }),
                                      [](const PBPlayerServantCoreWraper& w) {
                                          // Three ids arrive and the last three slots are padded
                                          // with -1. sizeSkillId reports the fixed six, not the
                                          // three received.
                                          EXPECT_EQ(w.getSkillId(), (std::vector<int32_t>{1, 2, 3, -1, -1, -1}));
                                          EXPECT_EQ(w.sizeSkillId(), 6);
                                      }),
    parses<PBPlayerSummaryInfoWraper>("summary empty", "",
                                      [](const PBPlayerSummaryInfoWraper& w) {
                                          EXPECT_EQ(w.getPlayerId(), -1);
                                          // The nested captain record carries its own defaults, so
                                          // its level reads 1 even though no captain was sent.
                                          EXPECT_EQ(w.getCaptain().getLevel(), 1);
                                      }),
    parses<PBBattleArrayWraper>("battle array empty", "",
                                [](const PBBattleArrayWraper& w) {
                                    EXPECT_EQ(w.getCaptainIndex(), -1);
                                    // ASSERT stops the check before the loops below could index
                                    // past a shorter vector.
                                    ASSERT_EQ(w.sizeBattleChar(), 10);
                                    ASSERT_EQ(w.sizeBattleRune(), 4);
                                    for (int i = 0; i < 10; ++i) EXPECT_EQ(w.getBattleChar(i), -1) << i;
                                    for (int i = 0; i < 4; ++i) EXPECT_EQ(w.getBattleRune(i), -1) << i;
                                }),
    parses<PBBattleArrayWraper>("battle array padded", wiretest::unhex("08 02 10 04 18 06"),
                                [](const PBBattleArrayWraper& w) {
                                    // The body 08 02 10 04 18 06 zigzag-decodes to captain 1, one
                                    // char 2 and one rune 3. The other nine chars and three runes
                                    // stay -1.
                                    EXPECT_EQ(w.getCaptainIndex(), 1);
                                    EXPECT_EQ(w.getBattleChar(0), 2);
                                    EXPECT_EQ(w.getBattleChar(9), -1);
                                    EXPECT_EQ(w.getBattleRune(0), 3);
                                    EXPECT_EQ(w.sizeBattleChar(), 10);
                                    EXPECT_EQ(w.sizeBattleRune(), 4);
                                }),
    parses<PBBattlePrizeWraper>("prize empty", "",
                                [](const PBBattlePrizeWraper& w) {
                                    EXPECT_EQ(w.getExp(), -1);
                                    EXPECT_EQ(w.getCoin(), -1);
                                    EXPECT_EQ(w.getDiamond(), -1);
                                    EXPECT_EQ(w.getFriendPoint(), -1);
                                    // Prize and prize-count are each fixed at four slots.
                                    EXPECT_EQ(w.getPrize(), std::vector<int32_t>(4, -1));
                                    EXPECT_EQ(w.getPrizeCount(), std::vector<int32_t>(4, -1));
                                }),
    parses<PBBattlePrizeWraper>("prize two entries", body<PBBattlePrize>([](PBBattlePrize& m) {
                                    m.set_diamond(4);
                                    m.add_prize(1);
                                    m.add_prize(2);
                                    m.add_prizecount(3);
                                    m.add_prizecount(4);
                                }),
                                [](const PBBattlePrizeWraper& w) {
                                    EXPECT_EQ(w.getDiamond(), 4);
                                    // Exp was not sent, so its -1 default survives next to the
                                    // received diamond.
                                    EXPECT_EQ(w.getExp(), -1);
                                    EXPECT_EQ(w.getPrize(), (std::vector<int32_t>{1, 2, -1, -1}));
                                    EXPECT_EQ(w.getPrizeCount(), (std::vector<int32_t>{3, 4, -1, -1}));
                                }),
    parses<PBItemDataWraper>("item empty", "",
                             [](const PBItemDataWraper& w) {
                                 EXPECT_EQ(w.getId(), -1);
                                 EXPECT_EQ(w.getCount(), 0);
                             }),
    parses<PBItemDataWraper>("item", wiretest::unhex("08 0A 10 03"),
                             [](const PBItemDataWraper& w) {
                                 // 0A is the zigzag form of 5 and 03 is the zigzag form of -2.
                                 EXPECT_EQ(w.getId(), 5);
                                 EXPECT_EQ(w.getCount(), -2);
                             }),
    parses<PBRuneDataWraper>("rune empty", "",
                             [](const PBRuneDataWraper& w) {
                                 EXPECT_EQ(w.getId(), -1);
                                 // GetTime defaults to 0, unlike the id's -1.
                                 EXPECT_EQ(w.getGetTime(), 0);
                             }),
    parses<PBRuneDataWraper>("rune", wiretest::unhex("10 64"),
                             [](const PBRuneDataWraper& w) {
                                 EXPECT_EQ(w.getId(), -1);
                                 // 10 64 is field 2 with 100, which zigzag-decodes to 50. The id
                                 // keeps -1 because field 1 is absent.
                                 EXPECT_EQ(w.getGetTime(), 50);
                             }),
    parses<PBTrainSlotWraper>("train slot empty", "",
                              [](const PBTrainSlotWraper& w) {
                                  EXPECT_EQ(w.getTrainServantIndex(), -1);
                                  EXPECT_EQ(w.getEndTime(), 0);
                                  EXPECT_EQ(w.getIsOpened(), 0);
                              }),
    parses<PBTrainSlotWraper>("train slot", wiretest::unhex("10 08 18 02 28 00"),
                              [](const PBTrainSlotWraper& w) {
                                  EXPECT_EQ(w.getEndTime(), 4);
                                  EXPECT_EQ(w.getIsOpened(), 1);
                                  // 28 00 writes an explicit zero, and that zero replaces the -1
                                  // default. Whether a field is present decides the value, not
                                  // whether its value is zero.
                                  EXPECT_EQ(w.getTrainServantIndex(), 0);
                              }),
    parses<PBDoingTaskWraper>("doing task empty", "",
                              [](const PBDoingTaskWraper& w) {
                                  EXPECT_EQ(w.getTaskID(), -1);
                                  EXPECT_EQ(w.getStatus(), 0);
                                  EXPECT_EQ(w.getValue(), 0);
                              }),
    parses<PBDoingTaskWraper>("doing task", wiretest::unhex("10 02 18 14"),
                              [](const PBDoingTaskWraper& w) {
                                  // Field 1 is absent, so the task id stays -1. 02 and 14 decode
                                  // to 1 and 10.
                                  EXPECT_EQ(w.getTaskID(), -1);
                                  EXPECT_EQ(w.getStatus(), 1);
                                  EXPECT_EQ(w.getValue(), 10);
                              }),
    parses<PBFriendDataWraper>("friend empty", "",
                               [](const PBFriendDataWraper& w) {
                                   EXPECT_EQ(w.getId(), -1);
                                   EXPECT_EQ(w.getAction(), 0);
                                   EXPECT_EQ(w.getAssistTime(), 0);
                               }),
    parses<PBFriendDataWraper>("friend 64-bit id", body<PBFriendData>([](PBFriendData& m) {
                                   m.set_id(INT64_MAX);
                                   m.set_assisttime(9);
                               }),
                               [](const PBFriendDataWraper& w) {
                                   // INT64_MAX shows that the id is carried in 64 bits without
                                   // narrowing.
                                   EXPECT_EQ(w.getId(), INT64_MAX);
                                   EXPECT_EQ(w.getAssistTime(), 9);
                               }),
    parses<PBDanChallengeDataWraper>("dan empty", "",
                                     [](const PBDanChallengeDataWraper& w) {
                                         EXPECT_EQ(w.getMapId(), -1);
                                         EXPECT_EQ(w.getLastMonster(), -1);
                                         EXPECT_EQ(w.getMonster(), 0);
                                     }),
    parses<PBTrialTowerItemWraper>("tower empty", "",
                                   [](const PBTrialTowerItemWraper& w) {
                                       EXPECT_EQ(w.getLastMonster(), -1);
                                       // In the trial tower record only LastMonster defaults to
                                       // -1, and the other four fields default to 0.
                                       EXPECT_EQ(w.getResetLeft() | w.getLevel() | w.getMonster() | w.getBuyTimes(), 0);
                                   }),
    parses<PBTrialTowerItemWraper>("tower", wiretest::unhex("08 02 28 06"),
                                   [](const PBTrialTowerItemWraper& w) {
                                       // 08 02 gives ResetLeft 1, and field 5 with 06 gives
                                       // BuyTimes 3.
                                       EXPECT_EQ(w.getResetLeft(), 1);
                                       EXPECT_EQ(w.getBuyTimes(), 3);
                                   }),
    parses<PBMailItemWraper>("mail item empty", "",
                             [](const PBMailItemWraper& w) {
                                 EXPECT_EQ(w.getMailId(), -1);
                                 EXPECT_EQ(w.getSubject(), "");
                                 EXPECT_EQ(w.getSender(), "");
                             }),
    parses<PBMailItemWraper>("mail item", body<PBMailItem>([](PBMailItem& m) {
                                 m.set_mailid(int64_t(1) << 50);
                                 m.set_state(2);
                                 // The sender starts with a NUL and must survive as a two-byte
                                 // string.
                                 m.set_sender(std::string("\0s", 2));
                             }),
                             [](const PBMailItemWraper& w) {
                                 // 1 << 50 needs more than 32 bits.
                                 EXPECT_EQ(w.getMailId(), int64_t(1) << 50);
                                 EXPECT_EQ(w.getState(), 2);
                                 EXPECT_EQ(w.getSender(), std::string("\0s", 2));
                             }),
    parses<PBCorpsSkillWraper>("corps skill empty", "",
                               [](const PBCorpsSkillWraper& w) {
                                   EXPECT_EQ(w.getLevel(), 0);
                                   EXPECT_EQ(w.getExp(), 0);
                               }),
    parses<PBCorpsShopServantWraper>("shop servant empty", "",
                                     [](const PBCorpsShopServantWraper& w) {
                                         EXPECT_EQ(w.getServantTypeId(), -1);
                                         EXPECT_EQ(w.getPrice(), 0);
                                     }),
    parses<PBCorpsShopServantWraper>("shop servant", wiretest::unhex("08 02 10 C8 01"),
                                     [](const PBCorpsShopServantWraper& w) {
                                         EXPECT_EQ(w.getServantTypeId(), 1);
                                         // C8 01 is the two-byte varint 200 (0x48 + 1*128), which
                                         // zigzag halves to 100.
                                         EXPECT_EQ(w.getPrice(), 100);
                                     }),
};

TEST(RecordWrapers, ParseTable)
{
    // runAll scopes each row by its name, so a failure reports which case broke.
    wiretest::runAll(std::begin(kCases), std::end(kCases));
}

TEST(RecordWrapers, SummaryReinitResetsAbsentFields)
{
    PBPlayerSummaryInfo full;
    full.set_nickname("n");
    full.mutable_captain()->set_idtype(5);
    PBPlayerSummaryInfoWraper w;
    // Assigning a message reinitialises the wrapper from that message.
    w = full;
    EXPECT_EQ(w.getCaptain().getIdType(), 5);
    // Reassigning an empty message must clear the nickname and restore the nested captain's -1 id
    // type, not keep the earlier values.
    w = PBPlayerSummaryInfo();
    EXPECT_EQ(w.getNickName(), "");
    EXPECT_EQ(w.getCaptain().getIdType(), -1);
}

TEST(RecordWrapers, BattleArrayRoundTripsThroughToPB)
{
    PBBattleArrayWraper w;
    w.setCaptainIndex(3);
    w.setBattleChar({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    w.setBattleRune({9, 8, -1, 7});
    PBBattleArrayWraper back;
    // toPB builds the message and fromArray parses its bytes back, so both directions must agree
    // on field numbers and encoding.
    const std::string bytes = w.toPB().SerializeAsString();
    ASSERT_TRUE(back.fromArray(bytes.data(), static_cast<int>(bytes.size())));
    EXPECT_EQ(back.getCaptainIndex(), 3);
    EXPECT_EQ(back.getBattleChar(9), 9);
    EXPECT_EQ(back.getBattleRune(3), 7);
    // A default wrapper serializes every slot. 08 01 is captain -1, followed by ten 10 01 chars
    // and four 18 01 runes, with a key before each repeated element.
    EXPECT_EQ(hex(PBBattleArrayWraper().toPB().SerializeAsString()),
              "08 01 " + wiretest::repeatHex("10 01", 10) + " " + wiretest::repeatHex("18 01", 4));
}

TEST(RecordWrapers, SettersChangeOnlyTheirField)
{
    PBMailItem m;
    m.set_subject("s");
    m.set_sender("x");
    PBMailItemWraper mail;
    // init copies subject and sender from the message, and setState must leave both untouched.
    mail.init(m);
    mail.setState(1);
    EXPECT_EQ(mail.getState(), 1);
    EXPECT_EQ(mail.getSubject(), "s");
    EXPECT_EQ(mail.getSender(), "x");

    PBPlayerServantCoreWraper servant;
    // Index 5 is the last of the six skill slots, and slot 0 must keep its -1.
    servant.setSkillId(5, 42);
    servant.setIdType(-1);
    EXPECT_EQ(servant.getSkillId(5), 42);
    EXPECT_EQ(servant.getSkillId(0), -1);
}

TEST(CorpsDataWraper, SlotsHaveFixedCountsAndCopyDeeply)
{
    PBCorpsDataWraper corps;
    // Member and join-request slots are fixed at 100 and 50 even on an empty wrapper.
    EXPECT_EQ(corps.sizeMember(), 100);
    EXPECT_EQ(corps.sizeRequestJoinMember(), 50);
    EXPECT_EQ(corps.getMember(99).getPlayerId(), -1);
    EXPECT_EQ(corps.getRequestJoinMember(49).getLevel(), -1);
    EXPECT_EQ(corps.getBaseData().getCorpsId(), -1);

    PBCorpsMember member;
    member.set_playerid(77);
    member.set_nickname("m");
    PBCorpsMemberWraper record;
    record = member;
    corps.setMember(0, record);
    // getMember returns a copy, so resetting got below leaves slot 0 at 77.
    PBCorpsMemberWraper got = corps.getMember(0);
    EXPECT_EQ(got.getPlayerId(), 77);
    got = PBCorpsMember();
    EXPECT_EQ(corps.getMember(0).getPlayerId(), 77);

    // Copying the wrapper copies every slot, so clearing slot 0 in the copy keeps the original's
    // nickname.
    PBCorpsDataWraper copy = corps;
    copy.setMember(0, PBCorpsMemberWraper());
    EXPECT_EQ(corps.getMember(0).getNickName(), "m");
    EXPECT_EQ(copy.getMember(0).getPlayerId(), -1);

    // setSkill takes exactly ten records, and slot 9 is the last.
    std::vector<PBCorpsSkillWraper> skills(10);
    PBCorpsSkill skill;
    skill.set_level(4);
    // A PBCorpsSkill message is assigned straight into a wrapper slot.
    skills[9] = skill;
    corps.setSkill(skills);
    PBCorpsDataBase head;
    head.set_name("g");
    PBCorpsDataBaseWraper headRecord;
    headRecord = head;
    corps.setBaseData(headRecord);
    EXPECT_EQ(corps.getBaseData().getName(), "g");
}

using RecordWrapersDeathTest = ::testing::Test;

TEST_F(RecordWrapersDeathTest, CallerErrorsStop)
{
    // EXPECT_DEATH matches its second argument as a regex against the assertion output. An
    // out-of-range index must therefore stop in an assert(false) inside the named function. 100 is
    // one past the last member slot.
    EXPECT_DEATH(PBCorpsDataWraper().setMember(100, PBCorpsMemberWraper()), "Assertion failed: false, function setMember");
    EXPECT_DEATH(PBCorpsDataWraper().getRequestJoinMember(50), "Assertion failed: false");
    EXPECT_DEATH(PBCorpsDataWraper().getMember(-1), "Assertion failed: false");
    // Vector setters assert that the size matches the fixed slot count, and nine skills is one
    // short of ten. The parentheses are escaped because the pattern is a regex.
    EXPECT_DEATH(PBCorpsDataWraper().setSkill(std::vector<PBCorpsSkillWraper>(9)), "v.size\\(\\) == m_Skill.size\\(\\)");
    EXPECT_DEATH(PBCorpsDataWraper().setShopServant(std::vector<PBCorpsShopServantWraper>(4)),
                 "v.size\\(\\) == m_ShopServant.size\\(\\)");
    EXPECT_DEATH(PBBattleArrayWraper().setBattleChar(std::vector<int32_t>(11, -1)),
                 "v.size\\(\\) == m_BattleChar.size\\(\\)");
    EXPECT_DEATH(PBBattleArrayWraper().setBattleRune(std::vector<int32_t>(3, -1)),
                 "v.size\\(\\) == m_BattleRune.size\\(\\)");
    // Index 6 is one past the six skill slots, and index 10 is one past the ten chars.
    EXPECT_DEATH(PBPlayerServantCoreWraper().getSkillId(6), "Assertion failed: false");
    EXPECT_DEATH(PBBattleArrayWraper().getBattleChar(10), "Assertion failed: false");
}

} // namespace
