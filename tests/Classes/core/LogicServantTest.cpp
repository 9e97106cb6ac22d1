// Servant views built by the player model from its servant pack over small real hero and
// model tables: every field of a hero's slot, and the empty and unknown cases.
#include "Classes/core/LogicPlayer.h"
#include "tests/cscommon/table/TableTestSupport.h"

namespace {

PBPlayerServantCoreWraper servantRecord(int id, int level, int stone, int life, int atk, std::vector<int> skills)
{
    PBPlayerServantCore pb;
    pb.set_idtype(id);
    pb.set_level(level);
    pb.set_stone(stone);
    pb.set_life(life);
    pb.set_atk(atk);
    for (int skill : skills) pb.add_skillid(skill);
    PBPlayerServantCoreWraper w;
    w.init(pb);
    return w;
}

class LogicServantTest : public TableTest {
protected:
    void SetUp() override
    {
        TableTest::SetUp();
        ASSERT_TRUE(loadCsv("hero", {rowOf("hero", {{"ID", "11"}, {"MODEL", "3"}}),
                                     rowOf("hero", {{"ID", "12"}, {"MODEL", "99"}})}));
        ASSERT_TRUE(loadCsv("servantmodel", {rowOf("servantmodel", {{"ID", "3"}, {"HEAD", "head_3.png"}, {"TONE", "4"}}),
                                             rowOf("servantmodel", {{"ID", "0"}, {"HEAD", "head_0.png"}, {"TONE", "2"}})}));
    }
    // A model of its own: the views come from its slots, never from the shared instance.
    LogicPlayer player;
};

TEST_F(LogicServantTest, HeroSlotJoinsItsHeroAndModelRows)
{
    player.setServantPack(17, servantRecord(11, 7, 2, 300, 50, {1, 2, 0, -1, -1, 8}));
    const LogicServant view = player.getLogicServant(17);
    EXPECT_EQ(view.getPackIndex(), 17);
    EXPECT_EQ(view.getIdType(), 11);
    EXPECT_EQ(view.getLevel(), 7);
    EXPECT_EQ(view.getStone(), 2);
    EXPECT_EQ(view.getLife(), 300);
    EXPECT_EQ(view.getAtk(), 50);
    EXPECT_EQ(view.getHead(), "headshow/head_3.png") << "the table gives the head image its folder";
    EXPECT_EQ(view.getGrade(), 4);
    EXPECT_EQ(view.getStateFlag(), 0);
    EXPECT_EQ(view.getSkillIds(), (std::vector<int>{1, 2, 0, -1, -1, 8}));

    // A value: a copy keeps its fields when the slot changes.
    LogicServant copy = view;
    player.setServantPack(17, servantRecord(12, 1, 1, 10, 1, {}));
    EXPECT_EQ(copy.getHead(), "headshow/head_3.png");
    EXPECT_EQ(player.getLogicServant(17).getIdType(), 12);
}

TEST_F(LogicServantTest, EmptyAndUnknownSlotsReadNoRows)
{
    // Slot 0 was never set: an empty slot, even though model row 0 exists.
    const LogicServant empty = player.getLogicServant(0);
    EXPECT_EQ(empty.getIdType(), -1);
    EXPECT_EQ(empty.getPackIndex(), 0);
    EXPECT_EQ(empty.getHead(), "");
    EXPECT_EQ(empty.getGrade(), 0);
    EXPECT_EQ(empty.getSkillIds(), std::vector<int>(6, -1));

    const struct {
        const char* name;
        int id;
    } unknown[] = {{"no hero row", 4242}, {"hero row without its model row", 12}};
    for (const auto& row : unknown) {
        player.setServantPack(399, servantRecord(row.id, 3, 1, 5, 5, {9}));
        const LogicServant view = player.getLogicServant(399);
        EXPECT_EQ(view.getIdType(), row.id) << row.name;
        EXPECT_EQ(view.getHead(), "") << row.name;
        EXPECT_EQ(view.getGrade(), 0) << row.name;
        EXPECT_EQ(view.getLevel(), 3) << row.name;
        EXPECT_EQ(view.getSkillIds()[0], 9) << row.name;
    }
}

} // namespace
