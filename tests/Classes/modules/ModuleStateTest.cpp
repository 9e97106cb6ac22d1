// What the modules change locally when a request goes out, and the start values and rules of
// their polls: friend and mail edits in the player model, campaign and tutorial progress, the
// assist-friend draw, training slots and summon counts.
#include "../net/NetFixture.h"

#include "Classes/modules/EggModule.h"
#include "Classes/modules/FriendAssistModule.h"
#include "Classes/modules/FriendModule.h"
#include "Classes/modules/MailModule.h"
#include "Classes/modules/PlayerModule.h"
#include "Classes/modules/TradeModule.h"
#include "Classes/modules/TrainModule.h"

namespace {

PBFriendDataWraper friendEntry(int64_t id, int action)
{
    PBFriendData pb;
    pb.set_id(id);
    pb.set_action(action);
    PBFriendDataWraper w;
    w.init(pb);
    return w;
}

PBMailItemWraper mailEntry(int64_t id)
{
    PBMailItem pb;
    pb.set_mailid(id);
    pb.set_state(1);
    pb.set_recvtime(99);
    PBMailItemWraper w;
    w.init(pb);
    return w;
}

PBPlayerSummaryInfoWraper summary(int64_t id)
{
    PBPlayerSummaryInfo pb;
    pb.set_playerid(id);
    PBPlayerSummaryInfoWraper w;
    w.init(pb);
    return w;
}

} // namespace

// Each request edits the local player model as it goes out, so every check runs right after its
// send, before any answer is pumped.
TEST_F(NetFixture, FriendAndMailRequestsEditThePlayerModelFirst)
{
    ASSERT_TRUE(loginAnonymously());
    LogicPlayer& p = LogicPlayer::instance();
    // Every slot starts as a default wrapper, so only the entries planted below can match an id.
    for (int i = 0; i < LogicPlayer::sizeFriendPack(); ++i)
        p.setFriendPack(i, PBFriendDataWraper());
    // Friend 12 starts with action 2; giving physical is expected to leave action 3 in that same
    // slot.
    p.setFriendPack(3, friendEntry(12, 2));
    p.setFriendPack(4, friendEntry((int64_t(1) << 32) + 13, 0));   // high half set: not friend 13
    p.setFriendPack(5, friendEntry(13, 0));
    p.setFriendPack(6, friendEntry(13, 0));
    // Every request slot starts at -1, the value a rejected request is expected to leave behind.
    for (int i = 0; i < LogicPlayer::sizeFriendRequest(); ++i)
        p.setFriendRequest(i, -1);
    p.setFriendRequest(2, (int64_t(7) << 32) + 5);   // high half set: not friend 5
    // Only slot 3 holds 5 as the full 64-bit value; slot 2 shares only the low half and must
    // survive the rejection.
    p.setFriendRequest(3, 5);
    for (int i = 0; i < LogicPlayer::sizeMail(); ++i)
        p.setMail(i, PBMailItemWraper());
    // Mail 42 sits at slot 8 alone; deleting 41 must leave it alone, and deleting 42 must reset
    // its id, state and receive time.
    p.setMail(8, mailEntry(42));

    FriendModule& friends = FriendModule::instance();
    ASSERT_TRUE(friends.requestGivePhysical(12).sent);
    EXPECT_EQ(p.getFriendPack(3).getAction(), 3);
    ASSERT_TRUE(friends.requestDeleteFriend(13).sent);
    EXPECT_EQ(p.getFriendPack(4).getId(), (int64_t(1) << 32) + 13);
    EXPECT_EQ(p.getFriendPack(5).getId(), -1);   // the first match only
    EXPECT_EQ(p.getFriendPack(6).getId(), 13);
    ASSERT_TRUE(friends.requestRejectFriend(5).sent);
    EXPECT_EQ(p.getFriendRequest(2), (int64_t(7) << 32) + 5);
    EXPECT_EQ(p.getFriendRequest(3), -1);
    ASSERT_TRUE(friends.requestFetchPhysical(77).sent);   // no such friend: only the request

    // No slot holds mail 41, yet the request still goes out and the mail table stays as it was.
    ASSERT_TRUE(MailModule::instance().requestDeleteMail(41).sent);
    EXPECT_EQ(p.getMail(8).getMailId(), 42);
    ASSERT_TRUE(MailModule::instance().requestDeleteMail(42).sent);
    EXPECT_EQ(p.getMail(8).getMailId(), -1);
    EXPECT_EQ(p.getMail(8).getState(), 0);
    EXPECT_EQ(p.getMail(8).getRecvTime(), 0);
    // Waits for every answer, so the request log read below is complete.
    ASSERT_TRUE(pumpUntil([] { return WaitRequestLayer::current()->pending().empty(); }));
    const auto game = requests(Port::Game);
    // Exactly two game-port requests carry id 67, as many as the mail deletions sent above.
    EXPECT_EQ(std::count_if(game.begin(), game.end(), [](const standin::Request& r) { return r.id == 67; }), 2);
}

TEST_F(NetFixture, CampaignAndTutorialProgressIsSetLocally)
{
    ASSERT_TRUE(loginAnonymously());
    LogicPlayer& p = LogicPlayer::instance();
    PlayerModule& pm = PlayerModule::instance();
    // With empty progress only chapter 1, section 1 can be challenged.
    p.setTaskState("");

    EXPECT_TRUE(pm.canChanllengeMainTask(1, 1, 1));
    EXPECT_FALSE(pm.canChanllengeMainTask(1, 2, 1));
    // Finishing star 1 of chapter 1, section 1 opens section 2 but not section 3.
    ASSERT_TRUE(pm.requestMainTaskFinish(1, 1, 1, 77).sent);
    EXPECT_TRUE(pm.canChanllengeMainTask(1, 2, 1));
    EXPECT_FALSE(pm.canChanllengeMainTask(1, 3, 2));

    // The last chapter's last section at star 3 grows the progress to 1600 bytes.
    p.setTaskState("");
    // The byte for chapter c, section s is c*8+s/2: 199*8+15/2 = 1599, so the string grows to 1600
    // bytes; section 15 is odd, so star 3 is bit 3+3 = 6.
    ASSERT_TRUE(pm.requestMainTaskFinish(199, 15, 3, 0).sent);
    const std::string state = p.getTaskState();
    ASSERT_EQ(state.size(), 1600u);
    EXPECT_EQ(static_cast<unsigned char>(state.back()), 1u << 6);

    // Tutorial bytes: module m in byte (m-1)%4 of word (m-1)/4, replaced also by a lower step.
    p.setGuideStepArray(1, 0);
    // Module 5 goes to word (5-1)/4 = 1, byte (5-1)%4 = 0, so word 1 becomes 3.
    ASSERT_TRUE(pm.requestSetGuideStepFinish(5, 3).sent);
    EXPECT_EQ(p.getGuideStepArray(1), 3);
    EXPECT_TRUE(pm.requestIsGuideStepFinish(5, 3));
    // The lower step overwrites the byte instead of keeping the larger one, so step 3 no longer
    // counts as finished.
    ASSERT_TRUE(pm.requestSetGuideStepFinish(5, 2).sent);
    EXPECT_FALSE(pm.requestIsGuideStepFinish(5, 3));
    p.setGuideStepArray(63, 0);
    // Module 256 goes to word 255/4 = 63, byte 255%4 = 3, the top byte, so the word holds 200<<24;
    // it is read as unsigned because the signed word is negative.
    ASSERT_TRUE(pm.requestSetGuideStepFinish(256, 200).sent);
    EXPECT_EQ(static_cast<uint32_t>(p.getGuideStepArray(63)), 200u << 24);
    EXPECT_TRUE(pm.requestIsGuideStepFinish(256, 200));

    // Fights used per section: one signed byte each.
    p.setArrNormalCopyFightTimes("");
    // An empty fight-times string reads as 0 fights, not as an error.
    EXPECT_EQ(pm.getCopyFightTimes(1, 1, false), 0);
    std::string times(32, '\0');
    // Chapter 2, section 3 reads byte (2-1)*16+(3-1) = 18; 255 in a signed byte comes back as -1.
    times[16 + 2] = static_cast<char>(255);
    p.setArrEliteCopyFightTimes(times);
    EXPECT_EQ(pm.getCopyFightTimes(2, 3, true), -1);
    ASSERT_TRUE(pumpUntil([] { return WaitRequestLayer::current()->pending().empty(); }));
}

// The fixture starts the logic frame, whose registration pass sets the slots up.
TEST_F(NetFixture, AssistDrawTrainingSlotsAndSummonCounts)
{
    // There is no login here: per the comment above, the registration pass has already set up the
    // modules.
    LogicPlayer& p = LogicPlayer::instance();
    FriendAssistModule& assist = FriendAssistModule::instance();
    // Before any build there are no candidates, and a draw then yields a wrapper whose player id
    // is -1.
    ASSERT_TRUE(assist.getCandidates().empty());
    EXPECT_EQ(assist.requestAssistFriend().getPlayerId(), -1);
    for (int i = 0; i < LogicPlayer::sizeFriendAssist(); ++i)
        p.setFriendAssist(i, PBPlayerSummaryInfoWraper());
    p.setFriendAssist(0, summary(100));
    p.setFriendAssist(3, summary(103));
    p.setFriendAssist(7, summary(107));
    // Only filled slots become candidates, kept in slot order: 100, 103, 107.
    assist.buildAssistCandidates();
    ASSERT_EQ(assist.getCandidates().size(), 3u);
    EXPECT_EQ(assist.getCandidates()[1].getPlayerId(), 103);
    p.setFriendAssist(9, summary(109));
    assist.buildAssistCandidates();   // built once
    EXPECT_EQ(assist.getCandidates().size(), 3u);
    const struct {
        int draw;
        int64_t chosen;
    } draws[] = {{0, 100}, {700000000, 100}, {800000000, 103}, {1500000000, 107}, {RAND_MAX, 107}};
    for (const auto& d : draws) {
        // An injected source makes each row's draw fixed.
        assist.setRandomSource([&] { return d.draw; });
        EXPECT_EQ(assist.requestAssistFriend().getPlayerId(), d.chosen) << d.draw;
    }
    // The largest draw comes out as 1.0 in single precision and stays on the last candidate.
    EXPECT_EQ(static_cast<int>(static_cast<float>(RAND_MAX) / 2147483648.0f * 3.0f), 3);
    // Puts the module's own random source back, since the singleton outlives this test.
    assist.setRandomSource(nullptr);

    TrainModule& train = TrainModule::instance();
    // Every slot is reset to five zeros, so state from earlier tests cannot leak into the checks.
    for (int slot = 0; slot < TrainModule::TRAIN_SLOT_NUM; ++slot)
        train.setTrainSlotSkills(std::vector<int>(5, 0), slot);
    // Six entries go into slot 3 and read back unchanged, with no trimming to the five-entry
    // length used for the other slots.
    train.setTrainSlotSkills({1001, 1002, 0, -1, -1, -1}, 3);
    EXPECT_EQ(train.getTrainSlotSkills(3), (std::vector<int>{1001, 1002, 0, -1, -1, -1}));
    EXPECT_EQ(train.getTrainSlotSkills(2), std::vector<int>(5, 0));
    train.setTrainSlotSkills({1}, 5);   // outside the slots: ignored
    EXPECT_TRUE(train.getTrainSlotSkills(5).empty());

    // Summon kind 3 reports five counts; indexes 0 and 4 give empty lists.
    EXPECT_EQ(EggModule::instance().getEggLeft(3).size(), 5u);
    EXPECT_TRUE(EggModule::instance().getEggLeft(0).empty());
    EXPECT_TRUE(EggModule::instance().getEggLeft(4).empty());
}

TEST(ModuleStateDeathTest, ProgrammingErrorsStop)
{
    // An unknown item type and a 400-entry servant list each abort with the message naming the
    // broken rule.
    EXPECT_DEATH(TradeModule::instance().buyItem(6, 0), "unknown item type");
    EXPECT_DEATH(TrainModule::instance().upServant(1, std::vector<int>(400, 1)), "PLAYER_MAX_SERVANT");
}
