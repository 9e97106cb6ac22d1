// The arena and tower screens on the sample layouts and tables: a battle array that cannot be
// shown leaves nothing of the previous one on screen, and a tower named by a task's id opens
// with that tower selected.
#include "Classes/arena/ArenaPreChallengeLayerNew.h"
#include "Classes/arena/PrepareArenaLayerNew.h"
#include "Classes/battle/BattleFieldLayer.h"
#include "Classes/core/GameMainScene.h"
#include "Classes/arena/TrialSelTowerLayerNew.h"
#include "Classes/core/LogicPlayer.h"
#include "cscommon/msg/dbsync.pb.h"
#include "cscommon/table/FightTableUtil.h"
#include "cscommon/table/TableData.h"
#include "cscommon/table/TableEnv.h"
#include "engine/core/VeFileUtils.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Label.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/WidgetSearch.h"
#include "tests/Classes/common/ScreenTestSupport.h"

#include <cstdlib>

namespace {

// Loads the sample tables on top of ScreenTest's scene before each test and drops them afterwards.
class ArenaScreensTest : public screentest::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // A fatal failure in the base setup ends SetUp here, before the tables are touched.
        if (HasFatalFailure())
            return;
        // Table reads go through the engine's file utilities. A missing file reports false, and
        // the returned buffer is copied, then freed with std::free.
        tableEnv().readFile = [](const std::string& path, std::string& content) {
            unsigned long size = 0;
            unsigned char* data = ve::VeFileUtils::sharedFileUtils()->getFileData(path.c_str(), "rb", &size);
            if (!data)
                return false;
            content.assign(reinterpret_cast<const char*>(data), size);
            std::free(data);
            return true;
        };
        // Resetting before loading means no test sees tables left by another.
        TableData::resetForTests();
        ASSERT_TRUE(TableData::instance()->loadTables("table"));
        runPlainScene();
    }

    void TearDown() override
    {
        // Slots 0 and 1, the only ones the tests fill, and the base level go back to empty values,
        // so the singleton carries nothing into the next test.
        LogicPlayer& player = LogicPlayer::instance();
        for (int i = 0; i < 2; ++i) {
            player.setServantPack(i, PBPlayerServantCoreWraper());
            player.setRunePack(i, PBRuneDataWraper());
            player.setBattleArrayGroup(i, PBBattleArrayWraper());
        }
        player.setBaseLevel(0);
        ScreenTest::TearDown();
        TableData::resetForTests();
        resetTableEnv();
    }

    // Returns zero for a null widget or one without a node list, so a cleared icon and a missing
    // one read alike.
    static size_t nodesOf(ve::ui::Widget* widget)
    {
        return widget && widget->getNodes() ? widget->getNodes()->count() : 0;
    }
};

// Sets the given hero id with stone 1; other fields keep their defaults.
PBPlayerServantCoreWraper servant(int idType)
{
    PBPlayerServantCoreWraper s;
    s.setIdType(idType);
    s.setStone(1);
    return s;
}

PBRuneDataWraper rune(int id)
{
    PBRuneData pb;
    pb.set_id(id);
    PBRuneDataWraper w;
    w.init(pb);
    return w;
}

// Builds an array with captain index 0, position 0 holding pack slot servantSlot, the first rune
// position set to runeSlot and the other three set to -1.
PBBattleArrayWraper array(int servantSlot, int runeSlot)
{
    PBBattleArrayWraper a;
    a.setCaptainIndex(0);
    a.setBattleChar(0, servantSlot);
    a.setBattleRune({runeSlot, -1, -1, -1});
    return a;
}

} // namespace

TEST_F(ArenaScreensTest, AnArrayThatCannotBeShownLeavesNothingOfThePreviousOne)
{
    LogicPlayer& player = LogicPlayer::instance();
    player.setBaseLevel(10);
    player.setServantPack(0, servant(900001));
    player.setServantPack(1, servant(123));  // no hero row: no head to show
    player.setRunePack(0, rune(101));
    player.setBattleArrayGroup(0, array(0, 0));
    // Array 1 uses servant slot 1 and rune -1, so once the screen switches to it neither the head
    // nor the rune icon has anything to show.
    player.setBattleArrayGroup(1, array(1, -1));
    PrepareArenaLayerNew* arena = PrepareArenaLayerNew::create();
    ASSERT_NE(arena, nullptr);
    scene->addChild(arena);
    auto* group = dynamic_cast<ve::ui::TouchGroup*>(arena->getChildren()->objectAtIndex(0));
    ASSERT_NE(group, nullptr);
    ve::ui::Widget* head = group->getWidgetByName("img_heads_show0");
    ve::ui::Widget* runeIcon = group->getWidgetByName("img_skill_show0");
    auto* power = dynamic_cast<ve::ui::Label*>(group->getWidgetByName("lab_fight_power"));
    ASSERT_TRUE(head && runeIcon && power);
    // Array 0 shows its hero and its rune, one node each.
    EXPECT_EQ(nodesOf(head), 1u);
    EXPECT_EQ(nodesOf(runeIcon), 1u);
    const std::string firstPower = power->getStringValue();

    arena->menuEvent(group->getWidgetByName("btn_formation"), ve::ui::TOUCH_EVENT_ENDED);
    EXPECT_EQ(arena->getFormationIndex(), 1);
    EXPECT_EQ(nodesOf(head), 0u) << "the previous array's hero stays on screen";
    EXPECT_EQ(nodesOf(runeIcon), 0u);
    // The expected power is computed as the second array stands: level 10, ten servant slots with
    // only hero 123 in the first, and no runes.
    std::vector<PBPlayerServantCoreWraper> servants(10, PBPlayerServantCoreWraper());
    servants[0] = servant(123);
    EXPECT_EQ(power->getStringValue(), std::to_string(FightTableUtil::instance()->calcFightPower(10, servants, {})));
    // A power left over from the first array would fail here.
    EXPECT_NE(power->getStringValue(), firstPower);
}

TEST_F(ArenaScreensTest, TheReplayCoversTheMoneyBar)
{
    PBBattleReport pb;
    pb.set_reportid(7);
    pb.set_defid(77);
    pb.set_seed(5);
    for (int i = 0; i < 6; ++i) {
        for (PBPlayerServantCore* fighter : {pb.add_atkservant(), pb.add_defservant()}) {
            // Only the first fighter on each side is a real hero; the rest carry -1.
            fighter->set_idtype(i == 0 ? 900001 : -1);
            fighter->set_stone(1);
            fighter->set_atk(30);
            fighter->set_life(300);
            fighter->add_skillid(1001);
        }
    }
    PBBattleReportWraper report;
    report.init(pb);
    ArenaPreChallengeLayerNew* lineups = ArenaPreChallengeLayerNew::create(0, true, report);
    ASSERT_NE(lineups, nullptr);
    scene->addChild(lineups);
    // The money bar as the game scene gives the screen its own.
    ve::VeNode* moneyBar = ve::VeNode::create();
    lineups->addChild(moneyBar, GameMainScene::Z_MONEY_BAR);
    auto* group = dynamic_cast<ve::ui::TouchGroup*>(lineups->getChildren()->objectAtIndex(0));
    ASSERT_NE(group, nullptr);
    lineups->menuBeginEvent(group->getWidgetByName("btn_begin"), ve::ui::TOUCH_EVENT_ENDED);
    // 0.3 seconds of frames pass before the battle field is looked for.
    runFor(0.3f);
    ASSERT_NE(lineups->getBattleField(), nullptr);
    // The battle field must draw above the money bar the screen was given.
    EXPECT_GT(lineups->getBattleField()->getZOrder(), moneyBar->getZOrder());
}

TEST_F(ArenaScreensTest, ATowerNamedByItsTaskIdIsSelected)
{
    const struct {
        int towerId;
        int index;
    } cases[] = {{500001, 1}, {500000, 0}, {1, 1}, {500009, 0}, {-4, 0}};
    for (const auto& c : cases) {
        TrialSelTowerLayerNew* tower = TrialSelTowerLayerNew::createWithTowerId(c.towerId);
        ASSERT_NE(tower, nullptr);
        // On stage and off again, as a screen is: its lock tip's timer ends with it.
        scene->addChild(tower);
        EXPECT_EQ(tower->getSelectedTower(), c.index) << c.towerId;
        tower->removeFromParentAndCleanup(true);
    }
}
