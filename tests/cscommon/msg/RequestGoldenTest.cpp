// Golden serialization of every request wrapper: every scalar and bytes field is
// written even at its default, repeated fields always carry their fixed count.
#include "cscommon/msg/netsync.h"
#include "tests/cscommon/msg/WireTestUtil.h"

#include <gtest/gtest.h>

#include <functional>

using wiretest::hex;
using wiretest::repeatHex;

namespace {

// expected is a std::string because several rows build it with repeatHex.
struct GoldenCase {
    const char* name;
    std::function<std::string()> serialize;
    std::string expected;
};

// Serializes a default-constructed wrapper, which exposes the wire form of each field's default.
template <class W>
std::string defaults()
{
    return W().toString();
}

// Every expectation spells out the whole body. A -1 default shows as the zigzag byte 01, a 0
// default shows as 00, and a message with no fields serializes to an empty string. The field order
// follows the field numbers.
const GoldenCase kCases[] = {
    // player
    {"battle array defaults", defaults<CSBattleArrayWraper>, "08 01 10 01 " + repeatHex("18 01", 10)},
    {"battle array set",
     [] {
         CSBattleArrayWraper w;
         w.setArrayIndex(1);
         w.setCaptainIndex(0);
         // 0, 1 and 2 zigzag to 00, 02 and 04, and each of the seven -1 entries becomes 18 01.
         w.setBattleCharIndex({0, 1, 2, -1, -1, -1, -1, -1, -1, -1});
         return w.toString();
     },
     "08 02 10 00 18 00 18 02 18 04 " + repeatHex("18 01", 7)},
    {"battle rune",
     [] {
         CSBattleRuneWraper w;
         w.setArrayIndex(0);
         // 3 and 5 become 06 and 0A, and the two -1 slots still each emit 10 01.
         w.setBattleRuneIndex({3, 5, -1, -1});
         return w.toString();
     },
     "08 00 10 06 10 0A 10 01 10 01"},
    {"active battle array default is written", defaults<CSActiveBattleArrayWraper>, "08 00"},
    {"main task finish",
     [] {
         CSMainTaskFinishWraper w;
         w.setChapter(1);
         w.setSection(2);
         // -1 zigzags to 01, and chapter 1, section 2 and star 3 become 02, 04 and 06.
         w.setAssistPlayer(-1);
         w.setStar(3);
         return w.toString();
     },
     "08 02 10 04 18 01 20 06"},
    {"main task sweep with 64-bit assist",
     [] {
         CSMainTaskSweepWraper w;
         // 1 << 32 zigzags to 1 << 33, whose varint is four 80 bytes and then 20. Chapter, section
         // and star stay at -1, written as 01.
         w.setAssistPlayer(int64_t(1) << 32);
         return w.toString();
     },
     "08 01 10 01 18 80 80 80 80 20 20 01"},
    {"fetch main task prize", defaults<CSFetchMainTaskPrizeWraper>, ""},
    {"guide step",
     [] {
         CSGuideStepFinishWraper w;
         w.setModule(2);
         w.setStep(7);
         return w.toString();
     },
     "08 04 10 0E"},
    {"rename",
     [] {
         CSRenameNicknameWraper w;
         w.setNickName("ab");
         w.setSex(1);
         return w.toString();
     },
     "0A 02 61 62 10 02"},
    {"receipt bytes unchanged",
     [] {
         CSChargeReceiptDataWraper w;
         // The receipt is raw bytes, and 00 and FF pass through unchanged.
         w.setreceiptData(std::string("\0\xFF", 2));
         return w.toString();
     },
     "0A 02 00 FF"},
    // summon and training
    {"pick egg",
     [] {
         CSPickEggWraper w;
         w.setPickType(1);
         w.setPicknumType(10);
         return w.toString();
     },
     "08 02 10 14"},
    {"egg enter",
     [] {
         CSEggWraper w;
         w.setData(21);
         w.setType(3);
         return w.toString();
     },
     "08 2A 10 06"},
    {"upgrade servant always sends 400",
     [] {
         CSUpgradeServantWraper w;
         w.setUpServant(5);
         // Only two of the 400 slots are set. The other 398 are written as 10 01, so this body is
         // always 802 bytes: 2 for the first field plus 400 times 2.
         w.setExpServants(0, 1);
         w.setExpServants(1, 2);
         return w.toString();
     },
     "08 0A 10 02 10 04 " + repeatHex("10 01", 398)},
    {"train open slot",
     [] {
         CSTrainOpenSlotWraper w;
         w.setTrainSlot(2);
         return w.toString();
     },
     "08 04"},
    {"train servant",
     [] {
         CSTrainServantWraper w;
         w.setTrainSlot(0);
         w.setServantIndex(3);
         return w.toString();
     },
     "08 00 10 06"},
    {"finish train keeps UseDiamond -1",
     [] {
         CSFinishTrainWraper w;
         // UseDiamond is not set, so its -1 default appears as 10 01.
         w.setTrainSlot(0);
         return w.toString();
     },
     "08 00 10 01"},
    {"train check result defaults", defaults<CSTrainCheckResultWraper>, "08 01"},
    {"forget skill",
     [] {
         CSForgetSkillWraper w;
         w.setServantIndex(4);
         w.setSkillSlot(1);
         return w.toString();
     },
     "08 08 10 02"},
    // rune, trade, task, talk
    {"rune compound",
     [] {
         CSRuneCompondWraper w;
         // 100 zigzags to 200, which needs the two-byte varint C8 01.
         w.setRuneTypeId(100);
         return w.toString();
     },
     "08 C8 01"},
    {"rune up level both",
     [] {
         CSRuneUpLevelWraper w;
         w.setRuneIndex(0, 4);
         w.setRuneIndex(1, 9);
         return w.toString();
     },
     "08 08 08 12"},
    {"rune up level one",
     [] {
         CSRuneUpLevelWraper w;
         // Only slot 0 is set. Slot 1 keeps -1, which shows as the trailing 08 01 under the same
         // key.
         w.setRuneIndex(0, 4);
         return w.toString();
     },
     "08 08 08 01"},
    {"buy item keeps Para2 -1",
     [] {
         CSBuyItemWraper w;
         w.setItemType(3);
         // ItemType 3 becomes 06, and Para1 and Para2 keep -1 and show as 01.
         return w.toString();
     },
     "08 06 10 01 18 01"},
    {"task reward zero", defaults<CSTaskGetRewardWraper>, "08 00"},
    {"task is finished",
     [] {
         CSTaskIsFinishedWraper w;
         w.setTaskID(12);
         return w.toString();
     },
     "08 18"},
    {"talk",
     [] {
         CSTalkMsgWraper w;
         w.setToPlayer(-1);
         w.setMsg("hi");
         return w.toString();
     },
     "08 01 12 02 68 69"},
    // corps
    {"corps page 0",
     [] {
         CSCorpsRequestDataHeadWraper w;
         w.setPageIndex(0);
         return w.toString();
     },
     "08 00"},
    {"corps detail 64-bit id",
     [] {
         CSCorpsRequestDataDetailWraper w;
         // 1 << 33 zigzags to 1 << 34, which is four 80 bytes and then 40.
         w.setCorpsId(int64_t(1) << 33);
         return w.toString();
     },
     "08 80 80 80 80 40"},
    {"corps create empty name still sent", defaults<CSCorpsOptCreateWraper>, "0A 00"},
    {"corps set job defaults", defaults<CSCorpsOptSetJobWraper>, "08 01 10 00"},
    {"corps up skill",
     [] {
         CSCorpsOptUpSkillWraper w;
         w.setSkillType(9);
         w.setContributeType(3);
         return w.toString();
     },
     "08 12 10 06"},
    // friends
    {"player info defaults", defaults<CSRequestPlayerInfoWraper>, "08 01"},
    {"friend action",
     [] {
         CSFriendActionWraper w;
         w.setFriendId(5);
         w.setAction(2);
         return w.toString();
     },
     "08 0A 10 04"},
    {"friend assist defaults", defaults<CSFriendAssistRequestWraper>, "08 01"},
    {"choose assist friend defaults to 0", defaults<CSChooseAssistFriendWraper>, "08 00"},
    {"choose assist friend max id",
     [] {
         CSChooseAssistFriendWraper w;
         // INT64_MAX zigzags to 2^64 - 2, which takes the full ten varint bytes.
         w.setfriendPlayerId(INT64_MAX);
         return w.toString();
     },
     "08 FE FF FF FF FF FF FF FF FF 01"},
    // arena, ladder, tower
    {"arena ehance defaults", defaults<CSArenaEhanceWraper>, "08 00 10 01"},
    {"arena challenge defaults", defaults<CSArenaChallengeWraper>,
     "08 01 12 1E 08 01 " + repeatHex("10 01", 10) + " " + repeatHex("18 01", 4)},
    {"arena challenge with array",
     [] {
         // The nested array goes out as field 2 with length 1E = 30. That is 2 bytes for the
         // captain, 20 for ten chars and 8 for four runes, the same length as the defaults row.
         PBBattleArrayWraper array;
         array.setCaptainIndex(2);
         // Char slot 0 becomes 0E while the other nine keep 10 01. Rune 1 becomes 02, and the
         // captain index 2 becomes 04.
         array.setBattleChar(0, 7);
         array.setBattleRune({1, -1, -1, -1});
         CSArenaChallengeWraper w;
         w.setType(3);
         w.setBattleArray(array);
         return w.toString();
     },
     "08 06 12 1E 08 04 10 0E " + repeatHex("10 01", 9) + " 18 02 " + repeatHex("18 01", 3)},
    {"arena score prize",
     [] {
         CSArenaFetchScorePrizeWraper w;
         w.setIndex(2);
         return w.toString();
     },
     "08 04"},
    {"arena hold prize", defaults<CSArenaCheckoutHoldPrizeWraper>, ""},
    {"dan up level", defaults<CSDanUpLevelWraper>, ""},
    {"dan fetch prize",
     [] {
         CSDanFetchPrizeWraper w;
         w.setType(1);
         return w.toString();
     },
     "08 02"},
    {"dan clear cd", defaults<CSDanClearChallengeCDWraper>, ""},
    {"dan reset", defaults<CSDanChallengeResetWraper>, ""},
    {"challenge finish monster default 0", defaults<CSChallengeFinishMonsterWraper>, "08 00"},
    {"tower reset",
     [] {
         CSTrialTowerResetWraper w;
         w.setTowerIndex(1);
         return w.toString();
     },
     "08 02"},
    {"tower finish monster defaults", defaults<CSTrialTowerFinishMonsterWraper>, "08 01 10 01 18 01"},
    {"tower finish tower",
     [] {
         CSTrialTowerFinishTowerWraper w;
         w.setTowerId(3);
         return w.toString();
     },
     "08 06"},
    // mail
    {"mail read default", defaults<CSMailReadWraper>, "08 01"},
    {"mail read 7",
     [] {
         CSMailReadWraper w;
         w.setMailId(7);
         return w.toString();
     },
     "08 0E"},
    {"mail content 64-bit",
     [] {
         CSMailGetContentWraper w;
         // -(1 << 40) zigzags to 2^41 - 1. Five FF bytes carry 35 of those one-bits and 3F carries
         // the last six.
         w.setMailId(-(int64_t(1) << 40));
         return w.toString();
     },
     "08 FF FF FF FF FF 3F"},
    {"mail fetch item min id",
     [] {
         CSMailFetchItemWraper w;
         // INT64_MIN zigzags to 2^64 - 1, which is nine FF bytes and a final 01.
         w.setMailId(INT64_MIN);
         return w.toString();
     },
     "08 FF FF FF FF FF FF FF FF FF 01"},
    {"mail delete",
     [] {
         CSMailDeleteWraper w;
         w.setMailId(1);
         return w.toString();
     },
     "08 02"},
};

TEST(RequestWrapers, SerializeGolden)
{
    // Each failing row prints its name after the hex mismatch.
    for (const auto& c : kCases) EXPECT_EQ(hex(c.serialize()), c.expected) << c.name;
}

TEST(RequestWrapers, UpgradeServantSizeIsFixed)
{
    CSUpgradeServantWraper w;
    EXPECT_EQ(w.sizeExpServants(), 400);
    // toPB also carries all 400 entries, so the message matches the wrapper's fixed length.
    EXPECT_EQ(w.toPB().expservants_size(), 400);
}

using RequestWrapersDeathTest = ::testing::Test;

TEST_F(RequestWrapersDeathTest, CallerErrorsStop)
{
    // 400 is one past the last exp slot.
    EXPECT_DEATH(CSUpgradeServantWraper().setExpServants(400, 1), "Assertion failed: false");
    // The rune up-level request has two slots, so index 2 is out of range.
    EXPECT_DEATH(CSRuneUpLevelWraper().setRuneIndex(2, 1), "Assertion failed: false");
    // Nine is one short of the ten char slots, and five is one over the four rune slots.
    EXPECT_DEATH(CSBattleArrayWraper().setBattleCharIndex(std::vector<int32_t>(9, -1)),
                 "v.size\\(\\) == m_BattleCharIndex.size\\(\\)");
    EXPECT_DEATH(CSBattleRuneWraper().setBattleRuneIndex(std::vector<int32_t>(5, -1)),
                 "v.size\\(\\) == m_BattleRuneIndex.size\\(\\)");
}

} // namespace
