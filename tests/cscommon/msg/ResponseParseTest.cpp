// Parse behaviour of the response wrappers: absent fields take their declared
// defaults, repeated fields are cut or padded to their fixed length, a truncated
// body fails without touching the wrapper.
#include "cscommon/msg/netsync.h"
#include "tests/cscommon/msg/ParseTestUtil.h"
#include "tests/cscommon/msg/WireTestUtil.h"

#include <gtest/gtest.h>

using wiretest::body;
using wiretest::parses;

namespace {

// Shared check for a prize that was never sent: all four counters are -1, and both four-slot lists
// are all -1. The four notice messages below reuse it.
void expectDefaultPrize(const PBBattlePrizeWraper& p)
{
    EXPECT_EQ(p.getExp(), -1);
    EXPECT_EQ(p.getCoin(), -1);
    EXPECT_EQ(p.getDiamond(), -1);
    EXPECT_EQ(p.getFriendPoint(), -1);
    EXPECT_EQ(p.getPrize(), std::vector<int32_t>(4, -1));
    EXPECT_EQ(p.getPrizeCount(), std::vector<int32_t>(4, -1));
}

// Fills only exp, coin and two entries of each list. Coin is set to 0 so the check can tell a sent
// zero from the -1 default.
void fillPrize(PBBattlePrize* p)
{
    p->set_exp(10);
    p->set_coin(0);
    p->add_prize(7);
    p->add_prize(8);
    p->add_prizecount(1);
    p->add_prizecount(2);
}

// Matches fillPrize. Diamond was not set, so it stays -1, and both lists are padded to four.
void expectFilledPrize(const PBBattlePrizeWraper& p)
{
    EXPECT_EQ(p.getExp(), 10);
    EXPECT_EQ(p.getCoin(), 0);
    EXPECT_EQ(p.getDiamond(), -1);
    EXPECT_EQ(p.getPrize(), (std::vector<int32_t>{7, 8, -1, -1}));
    EXPECT_EQ(p.getPrizeCount(), (std::vector<int32_t>{1, 2, -1, -1}));
}

// Level is set to idType + 1, so each servant can be told apart by both fields.
void addServant(PBPlayerServantCore* s, int idType)
{
    s->set_idtype(idType);
    s->set_level(idType + 1);
}

// Uses the same two-pass table as the record wrappers. Each check also runs after a one-byte-short
// body has failed, so it must describe the state left by the complete parse.
const wiretest::ParseCase kCases[] = {
    parses<SCNoticeWraper>("notice empty", "",
                           [](const SCNoticeWraper& w) {
                               EXPECT_EQ(w.getType(), -1);
                               // Both notice fields default to -1 when the body is empty.
                               EXPECT_EQ(w.getData(), -1);
                           }),
    parses<SCNoticeWraper>("notice", wiretest::unhex("08 04 10 0B"),
                           [](const SCNoticeWraper& w) {
                               // 04 decodes to 2, and 0B (11) decodes to -6.
                               EXPECT_EQ(w.getType(), 2);
                               EXPECT_EQ(w.getData(), -6);
                           }),
    parses<SCTipWraper>("tip empty", "", [](const SCTipWraper& w) { EXPECT_EQ(w.getTip(), -1); }),
    parses<SCTipWraper>("tip", wiretest::unhex("08 C8 01"), [](const SCTipWraper& w) { EXPECT_EQ(w.getTip(), 100); }),
    parses<SCRenameDuplicateWraper>("rename dup empty", "",
                                    [](const SCRenameDuplicateWraper& w) { EXPECT_EQ(w.getResult(), 1); }),
    parses<SCRenameDuplicateWraper>("rename dup 0", wiretest::unhex("08 00"),
                                    [](const SCRenameDuplicateWraper& w) { EXPECT_EQ(w.getResult(), 0); }),
    parses<SCAppleChargeResultWraper>("charge empty", "",
                                      [](const SCAppleChargeResultWraper& w) { EXPECT_EQ(w.getResult(), 0); }),
    parses<SCAppleChargeResultWraper>("charge", wiretest::unhex("08 02"),
                                      [](const SCAppleChargeResultWraper& w) { EXPECT_EQ(w.getResult(), 1); }),
    parses<SCIsTaskFinishedWraper>("task finished empty", "",
                                   [](const SCIsTaskFinishedWraper& w) { EXPECT_EQ(w.getIsFinished(), 0); }),
    parses<SCIsTaskFinishedWraper>("task finished", wiretest::unhex("08 02"),
                                   [](const SCIsTaskFinishedWraper& w) { EXPECT_EQ(w.getIsFinished(), 1); }),
    parses<SCRuneCompondWraper>("rune compound empty", "",
                                [](const SCRuneCompondWraper& w) {
                                    // Success and rune type both default to -1.
                                    EXPECT_EQ(w.getSuccess(), -1);
                                    EXPECT_EQ(w.getRuneTypeID(), -1);
                                }),
    parses<SCRuneCompondWraper>("rune compound", wiretest::unhex("08 02 10 0E"),
                                [](const SCRuneCompondWraper& w) {
                                    // 02 and 0E decode to 1 and 7.
                                    EXPECT_EQ(w.getSuccess(), 1);
                                    EXPECT_EQ(w.getRuneTypeID(), 7);
                                }),
    parses<SCEggLeftWraper>("egg left empty", "",
                            [](const SCEggLeftWraper& w) {
                                EXPECT_EQ(w.getType(), -1);
                                // Left has five fixed slots, and the ASSERT keeps the loop inside
                                // them.
                                ASSERT_EQ(w.sizeLeft(), 5);
                                for (int i = 0; i < 5; ++i) EXPECT_EQ(w.getLeft(i), -1);
                            }),
    parses<SCEggLeftWraper>("egg left padded", wiretest::unhex("08 04 10 0E 10 10 10 12"),
                            [](const SCEggLeftWraper& w) {
                                // The three values 0E, 10 and 12 arrive as 7, 8 and 9, and the
                                // last two slots are padded with -1.
                                EXPECT_EQ(w.getType(), 2);
                                const int expected[] = {7, 8, 9, -1, -1};
                                for (int i = 0; i < 5; ++i) EXPECT_EQ(w.getLeft(i), expected[i]) << i;
                            }),
    parses<SCEggLeftWraper>("egg left cut", body<SCEggLeft>([](SCEggLeft& m) {
                                // Seven values are sent but only 1 to 5 fit, so slot 4 holds 5 and
                                // 6 and 7 are dropped.
                                for (int i = 1; i <= 7; ++i) m.add_left(i);
                            }),
                            [](const SCEggLeftWraper& w) {
                                ASSERT_EQ(w.sizeLeft(), 5);
                                EXPECT_EQ(w.getLeft(4), 5);
                            }),
    parses<SCPickServantWraper>("pick servant empty", "",
                                [](const SCPickServantWraper& w) {
                                    ASSERT_EQ(w.sizeServantTypeId(), 10);
                                    for (int i = 0; i < 10; ++i) EXPECT_EQ(w.getServantTypeId(i), -1);
                                }),
    parses<SCPickServantWraper>("pick servant cut", body<SCPickServant>([](SCPickServant& m) {
                                    // Eleven ids from 100 to 110 are sent. The tenth slot keeps
                                    // 109 and 110 is dropped.
                                    for (int i = 0; i < 11; ++i) m.add_servanttypeid(100 + i);
                                }),
                                [](const SCPickServantWraper& w) {
                                    ASSERT_EQ(w.sizeServantTypeId(), 10);
                                    EXPECT_EQ(w.getServantTypeId(9), 109);
                                }),
    parses<SCTalkWraper>("talk empty", "",
                         [](const SCTalkWraper& w) {
                             EXPECT_EQ(w.getFromPlayer(), -1);
                             EXPECT_EQ(w.getToPlayer(), -1);
                             EXPECT_EQ(w.getNickName(), "");
                             EXPECT_EQ(w.getMsg(), "");
                         }),
    parses<SCTalkWraper>("talk msg only", wiretest::unhex("22 02 68 00"),
                         [](const SCTalkWraper& w) {
                             // 22 02 68 00 is field 4 with two bytes, and the ids and nickname
                             // keep their defaults.
                             EXPECT_EQ(w.getFromPlayer(), -1);
                             EXPECT_EQ(w.getToPlayer(), -1);
                             EXPECT_EQ(w.getNickName(), "");
                             // The trailing NUL stays part of the message.
                             EXPECT_EQ(w.getMsg(), std::string("h\0", 2));
                         }),
    parses<SCTalkWraper>("talk 64-bit ids", body<SCTalk>([](SCTalk& m) {
                             // 1 << 40 and INT64_MIN need the full 64-bit range and a ten-byte
                             // varint.
                             m.set_fromplayer(int64_t(1) << 40);
                             m.set_toplayer(INT64_MIN);
                             m.set_nickname("n");
                         }),
                         [](const SCTalkWraper& w) {
                             EXPECT_EQ(w.getFromPlayer(), int64_t(1) << 40);
                             EXPECT_EQ(w.getToPlayer(), INT64_MIN);
                             EXPECT_EQ(w.getNickName(), "n");
                         }),
    parses<SCMailWraper>("mail empty", "",
                         [](const SCMailWraper& w) {
                             EXPECT_EQ(w.getId(), -1);
                             EXPECT_EQ(w.getSubject(), "");
                             EXPECT_EQ(w.getContent(), "");
                             // Coin and diamond default to 0, unlike the id's -1.
                             EXPECT_EQ(w.getCoin(), 0);
                             EXPECT_EQ(w.getDiamond(), 0);
                         }),
    parses<SCMailWraper>("mail id and subject only", body<SCMail>([](SCMail& m) {
                             // 5 << 33 exceeds 32 bits.
                             m.set_id(int64_t(5) << 33);
                             m.set_subject("s");
                         }),
                         [](const SCMailWraper& w) {
                             EXPECT_EQ(w.getId(), int64_t(5) << 33);
                             EXPECT_EQ(w.getSubject(), "s");
                             EXPECT_EQ(w.getContent(), "");
                             EXPECT_EQ(w.getCoin(), 0);
                             EXPECT_EQ(w.getDiamond(), 0);
                         }),
    parses<SCMailWraper>("mail content kept as bytes", body<SCMail>([](SCMail& m) {
                             // The content is not valid UTF-8 and contains a NUL, and it must come
                             // back byte for byte.
                             m.set_content(std::string("\xC3\x28\0\xFF", 4));
                             m.set_coin(3);
                             m.set_diamond(-2);
                         }),
                         [](const SCMailWraper& w) {
                             // No id was sent, so it keeps -1 even though other fields arrived.
                             EXPECT_EQ(w.getId(), -1);
                             EXPECT_EQ(w.getContent(), std::string("\xC3\x28\0\xFF", 4));
                             EXPECT_EQ(w.getCoin(), 3);
                             // The negative diamond -2 comes back intact through zigzag.
                             EXPECT_EQ(w.getDiamond(), -2);
                         }),
    parses<SCNoticeMainTaskPrizeWraper>("main task prize empty", "",
                                        [](const SCNoticeMainTaskPrizeWraper& w) { expectDefaultPrize(w.getPrize()); }),
    parses<SCNoticeMainTaskPrizeWraper>(
        "main task prize", body<SCNoticeMainTaskPrize>([](SCNoticeMainTaskPrize& m) { fillPrize(m.mutable_prize()); }),
        [](const SCNoticeMainTaskPrizeWraper& w) { expectFilledPrize(w.getPrize()); }),
    parses<SCNoticeModuleTaskPrizeWraper>("module task prize empty", "",
                                          [](const SCNoticeModuleTaskPrizeWraper& w) { expectDefaultPrize(w.getPrize()); }),
    parses<SCNoticeModuleTaskPrizeWraper>(
        "module task prize",
        body<SCNoticeModuleTaskPrize>([](SCNoticeModuleTaskPrize& m) { fillPrize(m.mutable_prize()); }),
        [](const SCNoticeModuleTaskPrizeWraper& w) { expectFilledPrize(w.getPrize()); }),
    parses<SCNoticeTrialTowerPrizeWraper>("tower prize empty", "",
                                          [](const SCNoticeTrialTowerPrizeWraper& w) { expectDefaultPrize(w.getPrize()); }),
    parses<SCNoticeTrialTowerPrizeWraper>(
        "tower prize",
        body<SCNoticeTrialTowerPrize>([](SCNoticeTrialTowerPrize& m) { fillPrize(m.mutable_prize()); }),
        [](const SCNoticeTrialTowerPrizeWraper& w) { expectFilledPrize(w.getPrize()); }),
    parses<SCNoticeDanChallengePrizeWraper>(
        "dan prize empty", "", [](const SCNoticeDanChallengePrizeWraper& w) { expectDefaultPrize(w.getPrize()); }),
    parses<SCNoticeDanChallengePrizeWraper>(
        "dan prize",
        body<SCNoticeDanChallengePrize>([](SCNoticeDanChallengePrize& m) { fillPrize(m.mutable_prize()); }),
        [](const SCNoticeDanChallengePrizeWraper& w) { expectFilledPrize(w.getPrize()); }),
    parses<SCPlayerInfoWraper>("player info empty", "",
                               [](const SCPlayerInfoWraper& w) {
                                   // With no body, the scalar fields are -1 and the ten servant
                                   // slots hold default servant records.
                                   EXPECT_EQ(w.getPlayerID(), -1);
                                   EXPECT_EQ(w.getPlayerLevel(), -1);
                                   EXPECT_EQ(w.getCaptainIndex(), -1);
                                   EXPECT_EQ(w.getNickName(), "");
                                   ASSERT_EQ(w.sizeServant(), 10);
                                   EXPECT_EQ(w.getServant(9).getIdType(), -1);
                                   // A padded servant slot reports level 1, the servant record's
                                   // default, not -1.
                                   EXPECT_EQ(w.getServant(9).getLevel(), 1);
                               }),
    parses<SCPlayerInfoWraper>("player info three heroes, six runes", body<SCPlayerInfo>([](SCPlayerInfo& m) {
                                   m.set_playerid(int64_t(3) << 32);
                                   m.set_playerlevel(20);
                                   m.set_nickname("p");
                                   m.set_captainindex(1);
                                   // Six runes are sent so the rest of the body still has to parse
                                   // around them, but only the servants and scalars are checked.
                                   for (int i = 0; i < 6; ++i) m.add_runes(i);
                                   // The servants get id types 10 to 12 and levels 11 to 13.
                                   for (int i = 0; i < 3; ++i) addServant(m.add_servant(), 10 + i);
                               }),
                               [](const SCPlayerInfoWraper& w) {
                                   EXPECT_EQ(w.getPlayerID(), int64_t(3) << 32);
                                   EXPECT_EQ(w.getPlayerLevel(), 20);
                                   EXPECT_EQ(w.getCaptainIndex(), 1);
                                   EXPECT_EQ(w.getNickName(), "p");
                                   ASSERT_EQ(w.sizeServant(), 10);
                                   for (int i = 0; i < 3; ++i) EXPECT_EQ(w.getServant(i).getIdType(), 10 + i);
                                   // Servant 2 has idType 12, so its level is 13.
                                   EXPECT_EQ(w.getServant(2).getLevel(), 13);
                                   // Slots 3 to 9 are padding with the -1 id type.
                                   for (int i = 3; i < 10; ++i) EXPECT_EQ(w.getServant(i).getIdType(), -1);
                               }),
    parses<SCFriendAssistInfoWraper>("assist info empty", "",
                                     [](const SCFriendAssistInfoWraper& w) {
                                         // Even with no info sent, the nested summary still
                                         // reports its own defaults.
                                         EXPECT_EQ(w.getInfo().getPlayerId(), -1);
                                         EXPECT_EQ(w.getInfo().getNickName(), "");
                                         EXPECT_EQ(w.getInfo().getCaptain().getIdType(), -1);
                                     }),
    parses<SCFriendAssistInfoWraper>("assist info", body<SCFriendAssistInfo>([](SCFriendAssistInfo& m) {
                                         m.mutable_info()->set_playerid(9);
                                         m.mutable_info()->set_nickname("f");
                                         // addServant gives the captain id type 4 and level 5.
                                         addServant(m.mutable_info()->mutable_captain(), 4);
                                     }),
                                     [](const SCFriendAssistInfoWraper& w) {
                                         EXPECT_EQ(w.getInfo().getPlayerId(), 9);
                                         EXPECT_EQ(w.getInfo().getNickName(), "f");
                                         EXPECT_EQ(w.getInfo().getCaptain().getIdType(), 4);
                                     }),
    parses<SCArenaChallengeResultWraper>("challenge result empty", "",
                                         [](const SCArenaChallengeResultWraper& w) {
                                             EXPECT_EQ(w.getReport().getReportID(), -1);
                                             // An empty report still has ten attacker slots filled
                                             // with default servants.
                                             EXPECT_EQ(w.getReport().sizeAtkServant(), 10);
                                             EXPECT_EQ(w.getReport().getAtkServant(0).getIdType(), -1);
                                         }),
    parses<SCArenaChallengeResultWraper>(
        "challenge result four attackers", body<SCArenaChallengeResult>([](SCArenaChallengeResult& m) {
            PBBattleReport* r = m.mutable_report();
            r->set_reportid(3);
            // Four attackers are padded to ten, and twelve defenders are cut to ten.
            for (int i = 0; i < 4; ++i) addServant(r->add_atkservant(), 20 + i);
            for (int i = 0; i < 12; ++i) addServant(r->add_defservant(), 40 + i);
            r->add_atkrune(5);
            r->set_atkername("a");
            r->set_seed(77);
        }),
        [](const SCArenaChallengeResultWraper& w) {
            const PBBattleReportWraper& r = w.getReport();
            EXPECT_EQ(r.getReportID(), 3);
            // StartTime was not sent, so it keeps its -1 default while the other fields come from
            // the body.
            EXPECT_EQ(r.getStartTime(), -1);
            EXPECT_EQ(r.getAtkServant(3).getIdType(), 23);
            EXPECT_EQ(r.getAtkServant(4).getIdType(), -1);
            EXPECT_EQ(r.sizeDefServant(), 10);
            // The tenth defender is index 9 with idType 40 + 9 = 49, and the eleventh and twelfth
            // are dropped.
            EXPECT_EQ(r.getDefServant(9).getIdType(), 49);
            EXPECT_EQ(r.getAtkRune(0), 5);
            // One attacker rune is sent, and the remaining three pad with -1.
            EXPECT_EQ(r.getAtkRune(3), -1);
            for (int i = 0; i < 4; ++i) EXPECT_EQ(r.getDefRune(i), -1);
            EXPECT_EQ(r.getAtkerName(), "a");
            EXPECT_EQ(r.getDeferName(), "");
            // DefID and DeferName were not sent, so they keep -1 and the empty string.
            EXPECT_EQ(r.getDefID(), -1);
            EXPECT_EQ(r.getSeed(), 77);
        }),
    parses<SCBattleReportDetailWraper>("report detail empty", "",
                                       [](const SCBattleReportDetailWraper& w) {
                                           EXPECT_EQ(w.getReport().getReportID(), -1);
                                           // Seed defaults to 0 and report id to -1, and the four
                                           // defender rune slots exist even with no body.
                                           EXPECT_EQ(w.getReport().getSeed(), 0);
                                           EXPECT_EQ(w.getReport().sizeDefRune(), 4);
                                       }),
    parses<SCBattleReportDetailWraper>("report detail", body<SCBattleReportDetail>([](SCBattleReportDetail& m) {
                                           m.mutable_report()->set_reportid(8);
                                           // 1 << 35 checks the 64-bit defender id inside the
                                           // nested report.
                                           m.mutable_report()->set_defid(int64_t(1) << 35);
                                           m.mutable_report()->set_defername("d");
                                       }),
                                       [](const SCBattleReportDetailWraper& w) {
                                           EXPECT_EQ(w.getReport().getReportID(), 8);
                                           EXPECT_EQ(w.getReport().getDefID(), int64_t(1) << 35);
                                           EXPECT_EQ(w.getReport().getDeferName(), "d");
                                       }),
    parses<SCCorpsDataHeadWraper>("corps page empty", "",
                                  [](const SCCorpsDataHeadWraper& w) {
                                      EXPECT_EQ(w.getPage(), -1);
                                      // Each page has five guild slots.
                                      ASSERT_EQ(w.sizeData(), 5);
                                      EXPECT_EQ(w.getData(4).getCorpsId(), -1);
                                  }),
    parses<SCCorpsDataHeadWraper>("corps page two guilds", body<SCCorpsDataHead>([](SCCorpsDataHead& m) {
                                      // Page 0 is sent explicitly and replaces the -1 default.
                                      m.set_page(0);
                                      for (int i = 0; i < 2; ++i) {
                                          PBCorpsDataBase* d = m.add_data();
                                          // The corps ids 100 << 32 and 101 << 32 need 64 bits.
                                          d->set_corpsid(int64_t(100 + i) << 32);
                                          d->set_name(i == 0 ? "x" : "y");
                                          d->set_member(10 + i);
                                      }
                                  }),
                                  [](const SCCorpsDataHeadWraper& w) {
                                      EXPECT_EQ(w.getPage(), 0);
                                      EXPECT_EQ(w.getData(0).getCorpsId(), int64_t(100) << 32);
                                      EXPECT_EQ(w.getData(1).getName(), "y");
                                      EXPECT_EQ(w.getData(1).getMember(), 11);
                                      for (int i = 2; i < 5; ++i) {
                                          // Slots 2 to 4 are padded with default records.
                                          EXPECT_EQ(w.getData(i).getCorpsId(), -1);
                                          EXPECT_EQ(w.getData(i).getName(), "");
                                      }
                                  }),
    parses<SCCorpsDataHeadWraper>("corps page seven guilds", body<SCCorpsDataHead>([](SCCorpsDataHead& m) {
                                      // Seven guilds are sent, and only ranks 0 to 4 are kept.
                                      for (int i = 0; i < 7; ++i) m.add_data()->set_rank(i);
                                  }),
                                  [](const SCCorpsDataHeadWraper& w) {
                                      ASSERT_EQ(w.sizeData(), 5);
                                      EXPECT_EQ(w.getData(4).getRank(), 4);
                                  }),
    parses<SCCorpsDataDetailWraper>("corps detail empty", "",
                                    [](const SCCorpsDataDetailWraper& w) {
                                        EXPECT_EQ(w.getHead().getCorpsId(), -1);
                                        // The skill list has ten slots and the shop list has
                                        // three.
                                        ASSERT_EQ(w.getSkill().size(), 10u);
                                        ASSERT_EQ(w.getShopServant().size(), 3u);
                                        EXPECT_EQ(w.getShopServant()[2].getServantTypeId(), -1);
                                    }),
    parses<SCCorpsDataDetailWraper>("corps detail cut and padded", body<SCCorpsDataDetail>([](SCCorpsDataDetail& m) {
                                        m.mutable_head()->set_level(3);
                                        // Twelve skills are cut to ten, keeping levels 0 to 9, and
                                        // one shop servant is padded to three.
                                        for (int i = 0; i < 12; ++i) m.add_skill()->set_level(i);
                                        m.add_shopservant()->set_servanttypeid(55);
                                    }),
                                    [](const SCCorpsDataDetailWraper& w) {
                                        EXPECT_EQ(w.getHead().getLevel(), 3);
                                        ASSERT_EQ(w.getSkill().size(), 10u);
                                        EXPECT_EQ(w.getSkill()[9].getLevel(), 9);
                                        EXPECT_EQ(w.getShopServant()[0].getServantTypeId(), 55);
                                        EXPECT_EQ(w.getShopServant()[1].getServantTypeId(), -1);
                                        // A padded shop slot has type -1 and price 0.
                                        EXPECT_EQ(w.getShopServant()[2].getPrice(), 0);
                                    }),
    // Field 10 is ShopServant; field 5 is unknown and skipped.
    parses<SCCorpsDataDetailWraper>("corps detail unknown field skipped", wiretest::unhex("28 02 52 02 08 04"),
                                    [](const SCCorpsDataDetailWraper& w) {
                                        // 28 02 is a field-5 varint, which is skipped. 52 02 is
                                        // field 10 with two bytes, 08 04, which parse as a shop
                                        // servant of type 2.
                                        EXPECT_EQ(w.getShopServant()[0].getServantTypeId(), 2);
                                        // No skills were sent, so slot 0 is a default record with
                                        // level 0.
                                        EXPECT_EQ(w.getSkill()[0].getLevel(), 0);
                                    }),
    parses<SCCorpsMemberWraper>("corps member empty", "",
                                [](const SCCorpsMemberWraper& w) {
                                    EXPECT_EQ(w.getMemberIndex(), -1);
                                    EXPECT_EQ(w.getCorpsId(), -1);
                                    // The absent nested member reports player id -1 and level -1.
                                    EXPECT_EQ(w.getMember().getPlayerId(), -1);
                                    EXPECT_EQ(w.getMember().getLevel(), -1);
                                }),
    parses<SCCorpsMemberWraper>("corps member partial", body<SCCorpsMember>([](SCCorpsMember& m) {
                                    // 101 comes back as given through getMemberIndex.
                                    m.set_memberindex(101);
                                    m.set_corpsid(int64_t(7) << 40);
                                    m.mutable_member()->set_playerid(12);
                                    m.mutable_member()->set_nickname("m");
                                }),
                                [](const SCCorpsMemberWraper& w) {
                                    EXPECT_EQ(w.getMemberIndex(), 101);
                                    EXPECT_EQ(w.getCorpsId(), int64_t(7) << 40);
                                    const PBCorpsMemberWraper& m = w.getMember();
                                    EXPECT_EQ(m.getPlayerId(), 12);
                                    EXPECT_EQ(m.getNickName(), "m");
                                    // Level, join time and offline time were not sent and keep -1,
                                    // while contribute and job keep 0.
                                    EXPECT_EQ(m.getLevel(), -1);
                                    EXPECT_EQ(m.getJoinTime(), -1);
                                    EXPECT_EQ(m.getOfflineTime(), -1);
                                    EXPECT_EQ(m.getContribute(), 0);
                                    EXPECT_EQ(m.getJob(), 0);
                                }),
};

TEST(ResponseWrapers, ParseTable)
{
    wiretest::runAll(std::begin(kCases), std::end(kCases));
}

TEST(ResponseWrapers, SecondParseOverwritesEverything)
{
    SCPlayerInfoWraper w;
    const std::string first = body<SCPlayerInfo>([](SCPlayerInfo& m) {
        m.set_nickname("first");
        m.set_playerlevel(5);
        addServant(m.add_servant(), 3);
    });
    // The first parse sets nickname, level and one servant.
    ASSERT_TRUE(w.fromArray(first.data(), static_cast<int>(first.size())));
    const std::string second = body<SCPlayerInfo>([](SCPlayerInfo& m) { m.set_captainindex(2); });
    // The second body holds only the captain index. Every other field returns to its default
    // instead of keeping the first parse's values.
    ASSERT_TRUE(w.fromArray(second.data(), static_cast<int>(second.size())));
    EXPECT_EQ(w.getNickName(), "");
    EXPECT_EQ(w.getPlayerLevel(), -1);
    EXPECT_EQ(w.getServant(0).getIdType(), -1);
    EXPECT_EQ(w.getCaptainIndex(), 2);
}

TEST(ResponseWrapers, CopiesAreIndependent)
{
    SCMailWraper mail;
    const std::string bytes = body<SCMail>([](SCMail& m) { m.set_content("c"); });
    ASSERT_TRUE(mail.fromArray(bytes.data(), static_cast<int>(bytes.size())));
    // The copy is taken before re-parsing. It keeps content c while the original is reset by the
    // empty body.
    SCMailWraper copy = mail;
    ASSERT_TRUE(mail.fromArray("", 0));
    EXPECT_EQ(copy.getContent(), "c");
    EXPECT_EQ(mail.getContent(), "");
}

using ResponseWrapersDeathTest = ::testing::Test;

TEST_F(ResponseWrapersDeathTest, IndexOutsideFixedLengthStops)
{
    // Index 5 is one past the five slots, and the message names the getter that asserted.
    EXPECT_DEATH(SCEggLeftWraper().getLeft(5), "Assertion failed: false, function getLeft");
    // Negative indices also assert.
    EXPECT_DEATH(SCEggLeftWraper().getLeft(-1), "Assertion failed: false");
    EXPECT_DEATH(SCPickServantWraper().getServantTypeId(10), "Assertion failed: false");
    EXPECT_DEATH(SCCorpsDataHeadWraper().getData(5), "Assertion failed: false");
    EXPECT_DEATH(SCPlayerInfoWraper().getServant(10), "Assertion failed: false");
    // Reports hold ten attackers and four defender runes, and these indices are one past each.
    EXPECT_DEATH(PBBattleReportWraper().getAtkServant(10), "Assertion failed: false");
    EXPECT_DEATH(PBBattleReportWraper().getDefRune(4), "Assertion failed: false");
}

} // namespace
