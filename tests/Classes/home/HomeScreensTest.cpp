// The home screens in the running game scene on the sample resources, driven by touches: the
// city scrolls within its bounds and opens a building only on a tap, a building above the
// player's level shows its text and opens nothing, the menu's fold state outlives the map and
// its chat button keeps one chat layer, the mail button comes down once no unread mail is left,
// the sign-in panel marks the day and leaves the balances (its
// stamps clear of the amounts), the task list puts finished tasks first, and a task's go keeps
// the map's level locks.
#include "tests/Classes/common/ScreenTestSupport.h"

#include "Classes/common/UITipLayer.h"
#include "Classes/core/GameMainScene.h"
#include "Classes/core/LogicPlayer.h"
#include "Classes/core/SaveData.h"
#include "Classes/core/Screens.h"
#include "Classes/home/MainMapLayer.h"
#include "Classes/home/MainMenu.h"
#include "Classes/home/QianDaoUILayer.h"
#include "Classes/home/TaskLayer.h"
#include "Classes/heroes/RuneCompoundUILayer.h"
#include "Classes/heroes/RunePromotionUILayer.h"
#include "Classes/modules/TaskModule.h"
#include "Classes/screens/RegisterScreens.h"
#include "Classes/social/TalkLayer.h"
#include "cscommon/msg/ReportRecordWrapers.h"
#include "cscommon/msg/RuneTradeTaskTalkWrapers.h"
#include "cscommon/msg/dbsync.pb.h"
#include "cscommon/msg/netmsg.pb.h"
#include "cscommon/table/PlayerLvUpTable.h"
#include "cscommon/table/TaskTable.h"
#include "engine/core/VeFileUtils.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Label.h"
#include "engine/ui/ListView.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/WidgetSearch.h"

#include <algorithm>
#include <cmath>

using namespace screentest;

namespace {

// A layer that says which slot made it.
class Opened : public ve::VeLayer {
public:
    static Opened* create(const std::string& what)
    {
        auto* layer = new Opened();
        layer->init();
        layer->autorelease();
        layer->what = what;
        return layer;
    }
    std::string what;
};

// The top and bottom edge of a widget's box on the design screen (y up); a widget's own space
// has its anchor point at the origin.
float worldTop(ve::ui::Widget* w)
{
    return w->convertToWorldSpace(ve::VePoint(0, w->getSize().height * (1 - w->getAnchorPoint().y))).y;
}

float worldBottom(ve::ui::Widget* w)
{
    return w->convertToWorldSpace(ve::VePoint(0, -w->getSize().height * w->getAnchorPoint().y)).y;
}

std::string opened()
{
    auto* layer = dynamic_cast<Opened*>(GameMainScene::getActiveLayer());
    return layer ? layer->what : std::string();
}

// Whether a shown label under `node` reads `text`.
bool showsText(ve::VeNode* node, const std::string& text)
{
    if (!node || !node->isVisible())
        return false;
    if (auto* label = dynamic_cast<ve::ui::Label*>(node); label && label->getStringValue() == text)
        return true;
    for (ve::VeNode* child : childrenOf<ve::VeNode>(node))
        if (showsText(child, text))
            return true;
    return false;
}

PBDoingTaskWraper doing(int id, int status, int value)
{
    PBDoingTask pb;
    pb.set_taskid(id);
    pb.set_status(status);
    pb.set_value(value);
    PBDoingTaskWraper w;
    w.init(pb);
    return w;
}

PBMailItemWraper mailSlot(int64_t id, int state)
{
    PBMailItem pb;
    pb.set_mailid(id);
    pb.set_state(state);
    pb.set_recvtime(1000);
    PBMailItemWraper w;
    w.init(pb);
    return w;
}

// Task 5, whose go leads to the rune upgrade (a stand-in screen here), and the level rows given.
bool loadRuneUpgradeTask(const std::string& levelRows)
{
    screens::RunePromotionUILayer.set([] { return Opened::create("rune upgrade"); });
    TaskTable::instance()->clearForTests();
    PlayerLvUpTable::instance()->clearForTests();
    return TaskTable::instance()->loadDataCsv(
               "ID,EXID,ICON,OPENRANK1,OPENRANK2,TASKTPYE,CONDITIONTYPE,DESCRIBEOFTASK,TASKPARA1,TASKPARA2,TASKPARA3,"
               "TASKNAME,TASKDESCRIPITION,REWARD1,NUM1,REWARD2,NUM2,TARGET,REMARKS\n"
               "int,int,string,int,int,int,int,string,int,int,int,string,string,int,int,int,int,string,string\n"
               "task:task_go\n5,0,nil,1,99,1,10,Upgrade,2,0,1,Upgrade,Upgrade,1000001,1,1000002,1,1,nil\n") &&
           PlayerLvUpTable::instance()->loadDataCsv(
               "LVUPID,LV,TEXT1,TEXT2,TEXT3\nint,int,string,string,string\nplayerlvup:task_go\n" + levelRows);
}

class HomeScreensTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        if (HasFatalFailure())
            return;
        m_searchPaths = ve::VeFileUtils::sharedFileUtils()->getSearchPaths();
        screens::YingLingDianTypeLayerNew.set([](int type) { return Opened::create("summons " + std::to_string(type)); });
        screens::TrialSelTowerLayerNew.set([] { return Opened::create("tower"); });
        screens::TalkLayer.set([] { return Opened::create("chat"); });
        ASSERT_NE(runGameScene(), nullptr);
        LogicPlayer& player = LogicPlayer::instance();
        player.setBaseLevel(5);
        player.setFetchContinuousPrize(0);
    }
    void TearDown() override
    {
        LogicPlayer& player = LogicPlayer::instance();
        player.setFetchContinuousPrize(0);
        player.setContinuousLoginDay(0);
        player.setMoneyCoin(0);
        player.setMoneyDiamond(0);
        for (int i = 0; i < LogicPlayer::sizeTaskDoingList(); ++i)
            player.setTaskDoingList(i, PBDoingTaskWraper());
        for (int i = 0; i < LogicPlayer::sizeMail(); ++i)
            player.setMail(i, PBMailItemWraper());
        TaskModule::instance().setUpdateFlag(false);
        ScreenTest::TearDown();
        // The map adds the city's folder to the search paths.
        ve::VeFileUtils::sharedFileUtils()->setSearchPaths(m_searchPaths);
    }

    // The task list holding one task under way, and that task's go button.
    void openOnlyTask(const PBDoingTaskWraper& task, TaskLayer*& tasks, ve::ui::Widget*& go)
    {
        LogicPlayer::instance().setTaskDoingList(0, task);
        tasks = TaskLayer::create();
        ASSERT_NE(tasks, nullptr);
        GameMainScene::getActiveLayer()->addChild(tasks);
        frame();
        ASSERT_EQ(tasks->getListView()->getItems()->count(), 1u);
        go = ve::ui::findWidgetByName(tasks->getListView()->getItem(0), "btn_task_go");
    }

    MainMapLayer* openMap()
    {
        MainMapLayer* map = MainMapLayer::create();
        EXPECT_NE(map, nullptr);
        if (!map)
            return nullptr;
        GameMainScene::switchActiveLayer(map, true);
        frame();
        return map;
    }

    ve::VePoint cityPoint(MainMapLayer* map, const std::string& name)
    {
        for (const MainMapLayer::CityStruct& city : map->getCityStruct()) {
            if (city.name == name)
                return city.node->getParent()->convertToWorldSpace(city.node->getPosition());
        }
        ADD_FAILURE() << "no building " << name;
        return ve::VePoint();
    }

    // A touch that moves by dx in small steps before it ends.
    void dragBy(ve::VePoint from, float dx)
    {
        touchDown(from);
        const int steps = 20;
        for (int i = 1; i <= steps; ++i) {
            touchMove(ve::VePoint(from.x + dx * i / steps, from.y));
            frame();
        }
        touchUp(ve::VePoint(from.x + dx, from.y));
        frame();
    }

    std::vector<std::string> m_searchPaths;

    ve::ui::Widget* menuWidget(MainMapLayer* map, const char* name)
    {
        auto* menu = dynamic_cast<MainMenu*>(map->getChildByTag(UIBaseGuideLayer::TAG_MAIN_MENU));
        return menu ? menu->getUILayer()->getWidgetByName(name) : nullptr;
    }
};

} // namespace

TEST_F(HomeScreensTest, CityScrollsWithinItsBoundsAndOpensOnlyOnATap)
{
    MainMapLayer* map = openMap();
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->getCityStruct().size(), 7u);
    ve::VeNode* background = GameMainScene::getBackgroundNode();

    dragBy(ve::VePoint(100, 300), 900);
    EXPECT_FLOAT_EQ(map->getRootX(), 282.0f);
    EXPECT_FLOAT_EQ(map->getCityRoot()->getPositionX(), 282.0f);
    EXPECT_FLOAT_EQ(map->getBgOffset(), 0.0f);
    EXPECT_FLOAT_EQ(background->getPositionX(), 0.0f);
    dragBy(ve::VePoint(1000, 300), -950);
    EXPECT_FLOAT_EQ(map->getRootX(), -180.0f);
    EXPECT_FLOAT_EQ(map->getBgOffset(), -276.0f);
    EXPECT_FLOAT_EQ(background->getPositionX(), -69.0f);
    // Depth: the building nearest the centre is drawn largest.
    float largest = 0;
    std::string nearest;
    for (const MainMapLayer::CityStruct& city : map->getCityStruct()) {
        if (city.node->getScale() > largest) {
            largest = city.node->getScale();
            nearest = city.name;
        }
    }
    const float nearestX = cityPoint(map, nearest).x;
    for (const MainMapLayer::CityStruct& city : map->getCityStruct())
        EXPECT_LE(std::abs(nearestX - 512), std::abs(cityPoint(map, city.name).x - 512) + 1) << city.name;

    // Moving two points on the summon hall is a drag; less is a tap.
    ve::VePoint hall = cityPoint(map, "zhaohuan");
    dragBy(hall, 2.0f);
    runFor(1.5f);
    EXPECT_EQ(GameMainScene::getActiveLayer(), map);
    hall = cityPoint(map, "zhaohuan");
    dragBy(hall, 1.5f);
    EXPECT_FALSE(map->isTouchOn());   // centring
    runFor(1.5f);
    EXPECT_EQ(opened(), "summons 2");
}

TEST_F(HomeScreensTest, TheWheelDragsTheCityWithinItsBounds)
{
    MainMapLayer* map = openMap();
    ASSERT_NE(map, nullptr);
    ve::VeNode* background = GameMainScene::getBackgroundNode();
    const ve::VePoint sky(512, 560);   // above the buildings, below the menu
    // Up, or right, drags to the right; down, or left, to the left; each notch as far as a
    // drag of that many points; the bounds hold as for a drag.
    struct Case {
        float right, up;
        float rootX, bgOffset;
    };
    const Case cases[] = {{0, 1, MainMapLayer::WHEEL_STEP, 0},
                          {0, -1, 0, -MainMapLayer::WHEEL_STEP},
                          {0, -3, -180, -276},
                          {1, 0, -180, -276},
                          {-1, 0, -180 + MainMapLayer::WHEEL_STEP, -276 + MainMapLayer::WHEEL_STEP},
                          {0, 9, 282, 0}};
    for (const Case& c : cases) {
        wheel(sky, c.right, c.up);
        EXPECT_FLOAT_EQ(map->getRootX(), c.rootX) << c.right << "," << c.up;
        EXPECT_FLOAT_EQ(map->getCityRoot()->getPositionX(), c.rootX);
        EXPECT_FLOAT_EQ(map->getBgOffset(), c.bgOffset);
        EXPECT_FLOAT_EQ(background->getPositionX(), c.bgOffset / 4.0f);
    }
    frame();
    EXPECT_EQ(GameMainScene::getActiveLayer(), map) << "the wheel opens nothing";
}

TEST_F(HomeScreensTest, BuildingAboveThePlayersLevelShowsItsTextAndOpensNothing)
{
    MainMapLayer* map = openMap();
    ASSERT_NE(map, nullptr);
    // The tower is gated by level-up row 3 (level 6 in the fixture rows).
    tap(cityPoint(map, "shilian"));
    runFor(1.0f);
    EXPECT_EQ(GameMainScene::getActiveLayer(), map);
    ASSERT_TRUE(map->getTipLabel()->isVisible());
    EXPECT_EQ(std::string(map->getTipLabel()->getStringValue()), "x");
    runFor(1.2f);
    EXPECT_FALSE(map->getTipLabel()->isVisible());

    // At the level it opens; touches while the city is being centred do nothing.
    LogicPlayer::instance().setBaseLevel(6);
    const ve::VePoint tower = cityPoint(map, "shilian");
    const ve::VePoint hall = cityPoint(map, "zhaohuan");
    tap(tower);
    frame();
    EXPECT_FALSE(map->isTouchOn());
    tap(hall);
    runFor(1.5f);
    EXPECT_EQ(opened(), "tower");
}

TEST_F(HomeScreensTest, FoldStateOutlivesTheMapAndChatIsKeptOnce)
{
    MainMapLayer* map = openMap();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(SaveData::instance().getValue(MainMenu::KEY_FOLD), "true");
    ve::ui::Widget* rotate = menuWidget(map, "Btn_rotate");
    ASSERT_NE(rotate, nullptr);
    tap(rotate);
    runFor(0.3f);
    EXPECT_EQ(SaveData::instance().getValue(MainMenu::KEY_FOLD), "false");

    for (int i = 0; i < 3; ++i) {
        tap(menuWidget(map, "Btn_chat"));
        frame();
    }
    ve::VeNode* menu = map->getChildByTag(UIBaseGuideLayer::TAG_MAIN_MENU);
    size_t chats = 0;
    for (Opened* layer : childrenOf<Opened>(menu))
        chats += layer->what == "chat";
    EXPECT_EQ(chats, 1u);

    // A new map (as every screen's way home makes one): the panel starts folded, off screen.
    map = openMap();
    ASSERT_NE(map, nullptr);
    auto* newMenu = dynamic_cast<MainMenu*>(map->getChildByTag(UIBaseGuideLayer::TAG_MAIN_MENU));
    ASSERT_NE(newMenu, nullptr);
    EXPECT_FALSE(newMenu->isFuncUnfold());
    frame();
    ve::ui::Widget* panel = menuWidget(map, "Image_Button_Bg");
    EXPECT_FLOAT_EQ(panel->getPositionX(), 1024.0f + panel->getContentSize().width);
}

// The chat button reads the same before the chat panel first opens and once it is minimised:
// the minimised panel's own button lies over the main menu's and leaves its face and label
// (in the menu's font) as they were.
TEST_F(HomeScreensTest, TheChatButtonLooksTheSameOnceThePanelIsMinimised)
{
    registerScreens();   // the real chat panel, not the stand-in
    MainMapLayer* map = openMap();
    ASSERT_NE(map, nullptr);
    ve::ui::Widget* button = menuWidget(map, "Btn_chat");
    ASSERT_NE(button, nullptr);
    runFor(0.5f);
    const ve::test::Frame before = readBack();
    tap(button);
    runFor(0.5f);
    TalkLayer* chat = TalkLayer::current();
    ASSERT_NE(chat, nullptr);
    ASSERT_FALSE(chat->isClosed());
    tap(ve::VePoint(427, 302));   // the panel's minimise button
    runFor(0.5f);
    ASSERT_TRUE(chat->isClosed());
    const ve::test::Frame after = readBack();

    const ve::VePoint low = button->convertToWorldSpace(ve::VePoint(-button->getSize().width * button->getAnchorPoint().x,
                                                                    -button->getSize().height * button->getAnchorPoint().y));
    const int left = static_cast<int>(low.x), right = left + static_cast<int>(button->getSize().width);
    const int top = before.height - static_cast<int>(worldTop(button)), bottom = before.height - static_cast<int>(worldBottom(button));
    ASSERT_GT(right - left, 50);
    ASSERT_GT(bottom - top, 30);
    size_t differ = 0;
    for (int y = std::max(top, 0); y < std::min(bottom, before.height); ++y) {
        for (int x = std::max(left, 0); x < std::min(right, before.width); ++x) {
            const ve::test::Rgba a = before.at(x, y), b = after.at(x, y);
            differ += a.r != b.r || a.g != b.g || a.b != b.b;
        }
    }
    EXPECT_EQ(differ, 0u) << "pixels of the chat button that changed";
}

// The mail button hops while an unread mail waits. Once none is left, read or taken (which
// deletes it), the hops stop with the button back where it rests, however high a hop had
// lifted it when the mail went.
TEST_F(HomeScreensTest, TheMailButtonComesDownWhenNoUnreadMailIsLeft)
{
    struct Case {
        const char* what;
        PBMailItemWraper after;
    };
    const std::vector<Case> cases = {{"read", mailSlot(703, 1)}, {"taken", mailSlot(-1, 0)}};
    LogicPlayer& player = LogicPlayer::instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        player.setMail(3, mailSlot(703, 0));
        MainMapLayer* map = openMap();
        ASSERT_NE(map, nullptr);
        auto* menu = dynamic_cast<MainMenu*>(map->getChildByTag(UIBaseGuideLayer::TAG_MAIN_MENU));
        ve::ui::Widget* button = menuWidget(map, "Btn_Mail");
        ASSERT_NE(menu, nullptr);
        ASSERT_NE(button, nullptr);
        const ve::VePoint rest = button->getPosition();
        ASSERT_TRUE(menu->isMailJumping());
        // Frames until a hop has the button well up.
        for (int i = 0; i < 300 && button->getPositionY() < rest.y + 5; ++i)
            frame();
        ASSERT_GT(button->getPositionY(), rest.y + 5);

        // The mail goes as the button is up; the menu's next look at the mail comes then.
        player.setMail(3, c.after);
        menu->updateMailPoint(MainMenu::MARK_INTERVAL);
        EXPECT_FALSE(menu->isMailJumping());
        EXPECT_FLOAT_EQ(button->getPositionX(), rest.x);
        EXPECT_FLOAT_EQ(button->getPositionY(), rest.y);
        // And it stays down, the menu's own timer looking on.
        runFor(1.5f);
        EXPECT_FALSE(menu->isMailJumping());
        EXPECT_FLOAT_EQ(button->getPositionY(), rest.y);
    }
}

TEST_F(HomeScreensTest, UnfoldedMenuStopsShortOfTheRightEdge)
{
    MainMapLayer* map = openMap();
    ASSERT_NE(map, nullptr);
    frame();
    // A point at the right edge, in the menu's row: the same whether the menu is out or away.
    const auto edge = [this] {
        const ve::test::Rgba c = readBack().at(1019, 614 - 40);
        return std::vector<int>{c.r, c.g, c.b};
    };
    const std::vector<int> unfolded = edge();
    tap(menuWidget(map, "Btn_rotate"));
    runFor(0.3f);
    EXPECT_EQ(edge(), unfolded);
}

TEST_F(HomeScreensTest, SignInPanelMarksTheDaysAndLeavesTheCreditedBalances)
{
    LogicPlayer& player = LogicPlayer::instance();
    const struct {
        int day;
        const char* seals;     // per day: 1 shown
        const char* selected;
        const char* later;
    } rows[] = {{1, "00000", "10000", "01111"}, {3, "11000", "00100", "00011"}, {5, "11110", "00001", "00000"}};
    for (const auto& row : rows) {
        SCOPED_TRACE("day " + std::to_string(row.day));
        player.setContinuousLoginDay(row.day);
        QianDaoUILayer* panel = QianDaoUILayer::create();
        ASSERT_NE(panel, nullptr);
        std::string seals, selected, later;
        for (const QianDaoUILayer::Reward& reward : panel->getRewards()) {
            seals += reward.seal->isVisible() ? '1' : '0';
            selected += reward.select->isVisible() ? '1' : '0';
            later += reward.finish->isVisible() ? '1' : '0';
        }
        EXPECT_EQ(seals, row.seals);
        EXPECT_EQ(selected, row.selected);
        EXPECT_EQ(later, row.later);
        // A signed day's stamp leaves its amount readable: it stands below it.
        for (const QianDaoUILayer::Reward& reward : panel->getRewards()) {
            if (reward.seal->isVisible()) {
                EXPECT_LE(worldTop(reward.seal), worldBottom(reward.count)) << "the stamp covers the day's amount";
            }
        }
    }

    // Day 3 on the map: the balances already hold the day's coins (the login brought them) and
    // stay as the server sent them; the flag clears, the tip closes the panel.
    player.setContinuousLoginDay(3);
    player.setFetchContinuousPrize(1);
    player.setMoneyCoin(100);
    player.setMoneyDiamond(7);
    MainMapLayer* map = openMap();
    ASSERT_NE(map, nullptr);
    QianDaoUILayer* panel = childrenOf<QianDaoUILayer>(map).at(0);
    ve::ui::Widget* button = panel->getWidgetByName("button_qiandao");
    tap(button);
    tap(button);
    frame();
    EXPECT_EQ(player.getMoneyCoin(), 100);
    EXPECT_EQ(player.getMoneyDiamond(), 7);
    EXPECT_EQ(player.getFetchContinuousPrize(), 0);
    std::vector<UITipLayer*> tips = childrenOf<UITipLayer>(panel);
    ASSERT_EQ(tips.size(), 1u);
    tap(tips[0]->getWidgetByName("Button_queding_1"));
    frame();
    EXPECT_TRUE(childrenOf<QianDaoUILayer>(map).empty());

    // Day 4 pays in diamonds, credited with the login as well.
    player.setContinuousLoginDay(4);
    QianDaoUILayer* diamonds = QianDaoUILayer::create();
    ASSERT_NE(diamonds, nullptr);
    map->addChild(diamonds, MainMapLayer::Z_SIGN_IN);
    frame();
    tap(diamonds->getWidgetByName("button_qiandao"));
    frame();
    EXPECT_EQ(player.getMoneyDiamond(), 7);
    EXPECT_EQ(player.getMoneyCoin(), 100);
}

TEST_F(HomeScreensTest, TaskListPutsFinishedTasksFirst)
{
    // Sample tasks: 1 and 2 are main tasks (2 finished; both with a go target), 3 and 4 daily, 99 none.
    LogicPlayer& player = LogicPlayer::instance();
    player.setTaskDoingList(0, doing(1, 0, 0));
    player.setTaskDoingList(1, doing(99, 2, 0));
    player.setTaskDoingList(2, doing(3, 0, 4));
    player.setTaskDoingList(3, doing(2, 2, 5));
    player.setTaskDoingList(4, doing(4, -1, 1));
    TaskLayer* tasks = TaskLayer::create();
    ASSERT_NE(tasks, nullptr);
    GameMainScene::getActiveLayer()->addChild(tasks);
    frame();
    ve::ui::ListView* list = tasks->getListView();
    ASSERT_EQ(list->getItems()->count(), 2u);
    auto rowText = [&](int row, const char* name) {
        auto* label = dynamic_cast<ve::ui::Label*>(ve::ui::findWidgetByName(list->getItem(row), name));
        return label ? std::string(label->getStringValue()) : std::string();
    };
    auto rowButton = [&](int row, const char* name) {
        return ve::ui::findWidgetByName(list->getItem(row), name)->isEnabled();
    };
    EXPECT_EQ(rowText(0, "lab_name"), "Grow\xC2\xA0stronger");
    EXPECT_TRUE(rowButton(0, "btn_task_complete"));
    EXPECT_TRUE(rowButton(0, "btn_task_go"));
    EXPECT_EQ(rowText(1, "lab_name"), "First\xC2\xA0steps");
    EXPECT_FALSE(rowButton(1, "btn_task_complete"));
    EXPECT_TRUE(rowButton(1, "btn_task_go"));   // stage 1-1

    const std::vector<TaskLayer::TaskDate> daily = TaskLayer::tasksOfType(TaskLayer::TYPE_DAILY);
    ASSERT_EQ(daily.size(), 1u);   // task 4 is not to be listed
    EXPECT_EQ(daily[0].row.ID, 3);
    EXPECT_EQ(daily[0].value, 4);
}

// A task's go leads only where the main map would: the wild battles stay shut below the level
// of their row, which the notice names, and open from that level on.
TEST_F(HomeScreensTest, TaskGoKeepsTheMapsLevelLocks)
{
    screens::RandomCheckPointLayer.set([] { return Opened::create("wild battles"); });
    PlayerLvUpTable::instance()->clearForTests();
    ASSERT_TRUE(PlayerLvUpTable::instance()->loadDataCsv(
        "LVUPID,LV,TEXT1,TEXT2,TEXT3\nint,int,string,string,string\nplayerlvup:task_go\n11,12,a,b,Opens_at_12\n"));
    LogicPlayer& player = LogicPlayer::instance();
    TaskLayer* tasks = nullptr;
    ve::ui::Widget* go = nullptr;
    openOnlyTask(doing(2, 0, 1), tasks, go);   // "Grow stronger": wild battles, under way
    ASSERT_NE(go, nullptr);

    tap(go);
    frame();
    EXPECT_EQ(opened(), "");
    const std::vector<UITipLayer*> notices = childrenOf<UITipLayer>(tasks);
    ASSERT_EQ(notices.size(), 1u);
    auto* text = dynamic_cast<ve::ui::Label*>(notices[0]->getWidgetByName("label_center"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::string(text->getStringValue()), "Opens_at_12");
    tap(notices[0]->getWidgetByName("Button_queding_1"));
    frame();
    EXPECT_TRUE(childrenOf<UITipLayer>(tasks).empty());

    player.setBaseLevel(12);
    tap(go);
    frame();
    EXPECT_EQ(opened(), "wild battles");
}

// The rune upgrade is reached on the map only through the forge, so a task's go to it waits for
// the forge's level too.
TEST_F(HomeScreensTest, ARuneUpgradeTaskGoWaitsForTheForge)
{
    ASSERT_TRUE(loadRuneUpgradeTask("1,8,a,b,Forge_at_8\n"));
    TaskLayer* tasks = nullptr;
    ve::ui::Widget* go = nullptr;
    openOnlyTask(doing(5, 0, 0), tasks, go);
    ASSERT_NE(go, nullptr);

    tap(go);
    frame();
    EXPECT_EQ(opened(), "");
    ASSERT_EQ(childrenOf<UITipLayer>(tasks).size(), 1u);
    tap(childrenOf<UITipLayer>(tasks)[0]->getWidgetByName("Button_queding_1"));
    frame();

    LogicPlayer::instance().setBaseLevel(8);
    tap(go);
    frame();
    EXPECT_EQ(opened(), "rune upgrade");
}

// One level opens the rune upgrade whichever road leads there: a task's go and the forge's
// upgrade tab both refuse a level-5 player with the upgrade row's text (the forge itself is open
// from level 2) and both open it at level 7, as the sample rows have it.
TEST_F(HomeScreensTest, TheRuneUpgradeOpensAtOneLevelByTheTaskAndByTheForge)
{
    ASSERT_TRUE(loadRuneUpgradeTask("1,2,a,b,Forge_at_2\n6,7,a,b,Upgrade_at_7\n"));
    LogicPlayer& player = LogicPlayer::instance();

    for (const int level : {5, 7}) {
        SCOPED_TRACE("player level " + std::to_string(level));
        const bool open = level >= 7;
        player.setBaseLevel(level);

        // The task's road.
        TaskLayer* tasks = nullptr;
        ve::ui::Widget* go = nullptr;
        openOnlyTask(doing(5, 0, 0), tasks, go);
        ASSERT_NE(go, nullptr);
        tap(go);
        frame();
        EXPECT_EQ(opened(), open ? "rune upgrade" : "");
        if (!open) {
            const std::vector<UITipLayer*> notices = childrenOf<UITipLayer>(tasks);
            ASSERT_EQ(notices.size(), 1u);
            auto* text = dynamic_cast<ve::ui::Label*>(notices[0]->getWidgetByName("label_center"));
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(std::string(text->getStringValue()), "Upgrade_at_7");
        }

        // The map's road: the forge, then its upgrade tab.
        RuneCompoundUILayer* forge = pressForgeUpgradeTab();
        ASSERT_NE(forge, nullptr);
        EXPECT_EQ(dynamic_cast<RunePromotionUILayer*>(GameMainScene::getActiveLayer()) != nullptr, open);
        if (!open) {
            EXPECT_EQ(GameMainScene::getActiveLayer(), forge);
            EXPECT_TRUE(showsText(forge, "Upgrade_at_7"));
        }
    }
}

// The reward notice names everything the server gave: each item and hero of the prize list
// with its count (an empty entry names nothing), and the coins, within the notice's two lines.
TEST_F(HomeScreensTest, TheRewardNoticeNamesEveryReward)
{
    TaskLayer* tasks = TaskLayer::create();
    ASSERT_NE(tasks, nullptr);
    GameMainScene::getActiveLayer()->addChild(tasks);
    frame();
    const struct {
        int coins;
        std::vector<std::string> lines;
    } cases[] = {
        {0, {"Task_rewards:", "Iron ore x3, Gem shard x2, New_hero: Brynn"}},
        // The coin text of the test table breaks its own line: the notice keeps to its two.
        {50, {"Task_rewards: Iron ore x3, Gem shard x2, New_hero: Brynn", "Buy_50_coins? Prices_go_up_by_%5"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.coins) + " coins");
        SCNoticeModuleTaskPrize msg;
        PBBattlePrize* prize = msg.mutable_prize();
        prize->set_exp(0);
        prize->set_coin(c.coins);
        prize->set_diamond(0);
        prize->set_friendpoint(0);
        for (const auto& [id, count] : {std::pair{1000004, 3}, {1000002, 2}, {900002, 1}, {-1, 0}}) {
            prize->add_prize(id);
            prize->add_prizecount(count);
        }
        SCNoticeModuleTaskPrizeWraper notice;
        notice.init(msg);
        TaskModule::instance().msgNoticeModuleTaskPrize(notice);
        runFor(0.5f);
        const std::vector<UITipLayer*> notices = childrenOf<UITipLayer>(tasks);
        ASSERT_EQ(notices.size(), 1u);
        std::vector<std::string> lines;
        for (const char* name : {"label_center", "Label_end"}) {
            auto* label = dynamic_cast<ve::ui::Label*>(notices[0]->getWidgetByName(name));
            ASSERT_NE(label, nullptr);
            EXPECT_TRUE(label->isVisible()) << name;
            // (the sample texts keep their blanks as no-break spaces)
            std::string shown = label->getStringValue();
            for (size_t at = shown.find("\xC2\xA0"); at != std::string::npos; at = shown.find("\xC2\xA0", at))
                shown.replace(at, 2, " ");
            lines.push_back(shown);
        }
        EXPECT_EQ(lines, c.lines);
        tap(notices[0]->getWidgetByName("Button_queding_1"));
        frame();
        ASSERT_TRUE(childrenOf<UITipLayer>(tasks).empty());
    }
}
