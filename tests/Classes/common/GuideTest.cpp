// The tutorial base on guided screens built from a generated layout and the fixture's
// new-guide rows: row selection in table order under both condition kinds, the finger on a
// widget, a widget's parent, a building and the main menu, the guide dialog, the touch gate,
// and screens that take their widget tree down and build it anew while a step is shown.
#include "tests/Classes/common/ScreenTestSupport.h"

#include "Classes/common/ScreenLayout.h"
#include "Classes/common/UIBaseGuideLayer.h"
#include "Classes/core/LogicPlayer.h"
#include "Classes/modules/PlayerModule.h"
#include "Classes/modules/TaskModule.h"
#include "cscommon/msg/netmsg.pb.h"
#include "engine/armature/VeArmature.h"
#include "engine/core/VeArray.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TouchGroup.h"

using namespace screentest;

namespace {

// A screen that takes part in the tutorial, as every guided screen does: its layout in
// uiLayer, the root named after the screen, its buttons telling the base first.
class GuideScreen : public UIBaseGuideLayer {
public:
    static GuideScreen* create(const std::string& file, const std::string& name, const NewGuideElement* preset = nullptr)
    {
        auto* screen = new GuideScreen();
        if (screen->init(file, name, preset)) {
            screen->autorelease();
            return screen;
        }
        screen->release();
        return nullptr;
    }
    using UIBaseGuideLayer::init;
    bool init(const std::string& file, const std::string& name, const NewGuideElement* preset)
    {
        if (!VeLayer::init())
            return false;
        uiLayer = ve::ui::TouchGroup::create();
        addChild(uiLayer);
        layoutFile = file;
        if (!build(name))
            return false;
        if (preset)
            curGuide = *preset;
        else
            showCurrentGuideStep();
        return true;
    }
    // Loads the layout into uiLayer and binds its buttons.
    bool build(const std::string& name)
    {
        ScreenLayout layout;
        if (!layout.loadInto(uiLayer, layoutFile))
            return false;
        tree = layout.root();
        uiLayer->getRootWidget()->setName(name.c_str());
        btnA = layout.find<ve::ui::Button>("btn_a");
        btnB = layout.find<ve::ui::Button>("btn_b");
        if (!layout.ok())
            return false;
        btnA->addTouchEventListener(this, toucheventselector(GuideScreen::menuEventA));
        btnB->addTouchEventListener(this, toucheventselector(GuideScreen::menuEventB));
        return true;
    }
    // Takes the layout down; once a frame has passed nothing else holds it, so it goes at once.
    void dropTree()
    {
        tree->removeFromParent();
        tree = nullptr;
        btnA = btnB = nullptr;
    }
    // The layout taken down and read afresh, as a screen that shows other data does.
    void rebuild()
    {
        const std::string name = uiLayer->getRootWidget()->getName();
        dropTree();
        ASSERT_TRUE(build(name));
        reshowGuideStep();
    }
    void menuEventA(ve::VeObject*, ve::ui::TouchEventType type)
    {
        if (type != ve::ui::TOUCH_EVENT_ENDED)
            return;
        onGuideWidgetTouched();
        ++pressedA;
    }
    void menuEventB(ve::VeObject*, ve::ui::TouchEventType type)
    {
        if (type != ve::ui::TOUCH_EVENT_ENDED)
            return;
        onGuideWidgetTouched();
        ++pressedB;
    }

    std::string layoutFile;
    ve::ui::Widget* tree = nullptr;
    ve::ui::Button* btnA = nullptr;
    ve::ui::Button* btnB = nullptr;
    int pressedA = 0;
    int pressedB = 0;
};

// The main map: its buildings are plain nodes, and the main menu is its child 111000.
class MapScreen : public GuideScreen {
public:
    static MapScreen* create(const std::string& file)
    {
        auto* map = new MapScreen();
        map->building = ve::VeNode::create();
        map->building->retain();
        if (map->init(file, MAIN_MAP, &map->none)) {
            map->autorelease();
            return map;
        }
        map->release();
        return nullptr;
    }
    ~MapScreen() override
    {
        if (building)
            building->release();
    }
    ve::VeNode* getGuideBuilding(const std::string& name) override
    {
        return name == "jianzhu_1" ? building : nullptr;
    }
    ve::VeNode* building = nullptr;
    NewGuideElement none;
};

ve::VeNode* fingerOn(ve::VeNode* carrier)
{
    if (auto* widget = dynamic_cast<ve::ui::Widget*>(carrier))
        return widget->getNodeByTag(UIBaseGuideLayer::TAG_FINGER);
    return carrier ? carrier->getChildByTag(UIBaseGuideLayer::TAG_FINGER) : nullptr;
}

// The fingers a widget shows: a step's finger is hidden, not taken off, when the step is done.
int visibleFingers(ve::ui::Widget* widget)
{
    int shown = 0;
    ve::VeObject* object = nullptr;
    VEARRAY_FOREACH(widget->getNodes(), object)
    {
        auto* node = static_cast<ve::VeNode*>(object);
        shown += node->getTag() == UIBaseGuideLayer::TAG_FINGER && node->isVisible() ? 1 : 0;
    }
    return shown;
}

void answerTask(int answer)
{
    SCIsTaskFinished pb;
    pb.set_isfinished(answer);
    SCIsTaskFinishedWraper msg;
    msg.init(pb);
    TaskModule::instance().msgIsTaskFinished(msg);
}

bool stepDone(int module, int step) { return PlayerModule::instance().requestIsGuideStepFinish(module, step); }

class GuideTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        if (HasFatalFailure())
            return;
        runPlainScene();
        layout = dir.write("guide.json", layoutJson("guide.json", {{"Button", "btn_a", 200, 300, 120, 60},
                                                                    {"Layout", "panel_b", 700, 150, 300, 120},
                                                                    {"Button", "btn_b", 150, 60, 120, 60, "panel_b"}}));
    }
    // A main menu of the map, as the map adds it.
    GuideScreen* addMenu(MapScreen* map)
    {
        GuideScreen* menu = GuideScreen::create(layout, "mainscene_1.json", &map->none);
        EXPECT_NE(menu, nullptr);
        if (menu)
            map->addChild(menu, 1000, UIBaseGuideLayer::TAG_MAIN_MENU);
        return menu;
    }
    // The main map with its menu, on the stage.
    MapScreen* showMap(GuideScreen*& menu)
    {
        MapScreen* map = MapScreen::create(layout);
        EXPECT_NE(map, nullptr);
        menu = map ? addMenu(map) : nullptr;
        if (!menu)
            return nullptr;
        scene->addChild(map, 1);
        frame();
        return map;
    }
    GuideScreen* show(const std::string& name, const NewGuideElement* preset = nullptr)
    {
        GuideScreen* screen = GuideScreen::create(layout, name, preset);
        EXPECT_NE(screen, nullptr);
        if (screen)
            scene->addChild(screen, 1);
        frame();
        return screen;
    }
    std::string layout;
};

} // namespace

TEST_F(GuideTest, StepsFollowOneAnotherInTableOrder)
{
    GuideScreen* screen = show("guide_1.json");
    ASSERT_NE(screen, nullptr);
    // Row 10 is never shown (no condition kind); row 11's other step is not finished.
    EXPECT_EQ(screen->getCurrentGuide().GUIDEID, 11);
    EXPECT_EQ(screen->getGuideWidget(), screen->btnA);
    ve::VeNode* finger = fingerOn(screen->btnA);
    ASSERT_NE(finger, nullptr);
    EXPECT_NE(dynamic_cast<ve::extension::VeArmature*>(finger), nullptr);
    EXPECT_EQ(finger->getPosition().x, 10);
    EXPECT_EQ(finger->getPosition().y, 20);
    EXPECT_TRUE(screen->isGateRegistered());
    EXPECT_FALSE(screen->isGateSwallowing());

    // Elsewhere: nothing. On the button: the step is done and the button acts, once.
    tap(ve::VePoint(900, 550));
    EXPECT_EQ(screen->getCurrentGuide().GUIDEID, 11);
    tap(screen->btnA);
    EXPECT_EQ(screen->pressedA, 1);
    EXPECT_FALSE(finger->isVisible());
    EXPECT_TRUE(stepDone(1, 1));
    EXPECT_FALSE(stepDone(1, 2));

    // Row 12 needed step 1/1: its dialog shows at once, the screen's buttons still work.
    EXPECT_EQ(screen->getCurrentGuide().GUIDEID, 12);
    auto* dialog = dynamic_cast<ve::ui::TouchGroup*>(screen->getChildByTag(UIBaseGuideLayer::TAG_DIALOG));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getZOrder(), UIBaseGuideLayer::Z_GUIDE);
    EXPECT_EQ(dialog->getTouchPriority(), UIBaseGuideLayer::DIALOG_TOUCH_PRIORITY);
    EXPECT_EQ(std::string(static_cast<ve::ui::Label*>(dialog->getWidgetByName("textlabel"))->getStringValue()),
              "Well_done");
    frame();
    tap(screen->btnA);
    EXPECT_EQ(screen->pressedA, 2);
    EXPECT_FALSE(stepDone(1, 2));
    tap(dialog->getWidgetByName("backimage"));
    EXPECT_TRUE(stepDone(1, 2));
    EXPECT_EQ(screen->getChildByTag(UIBaseGuideLayer::TAG_DIALOG), nullptr);

    // Row 13 waits for the answer of its task question, polled every 0.2 s.
    EXPECT_EQ(screen->getCurrentGuide().GUIDEID, 13);
    EXPECT_EQ(TaskModule::instance().getIsTaskFinished(), -1);
    runFor(0.5f);
    answerTask(0);
    runFor(0.5f);
    EXPECT_EQ(fingerOn(screen->btnB->getParent()), nullptr);
    answerTask(1);
    runFor(0.25f);
    ve::ui::Widget* panel = screen->btnB->getParentWidget();
    EXPECT_EQ(screen->getGuideWidget(), panel);   // RESULTPARA2: on the named widget's parent
    ASSERT_NE(fingerOn(panel), nullptr);

    // One touch finishes one step: the next step (row 14, on btn_a) survives btn_b's own
    // handler, which runs after the gate for the same touch.
    tap(screen->btnB);
    EXPECT_EQ(screen->pressedB, 1);
    EXPECT_TRUE(stepDone(1, 3));
    EXPECT_EQ(screen->getCurrentGuide().GUIDEID, 14);
    EXPECT_FALSE(stepDone(1, 4));
    EXPECT_NE(fingerOn(screen->btnA), nullptr);
    frame();
    screen->onGuideWidgetTouched();   // the next press of a guided button
    EXPECT_TRUE(stepDone(1, 4));
    EXPECT_EQ(screen->getCurrentGuide().GUIDEID, -1);
    screen->finishGuideStep(1, 5);   // nothing shown: nothing finished
    EXPECT_FALSE(stepDone(1, 5));
}

TEST_F(GuideTest, ConditionsSkipRowsAndBadRowsAreLoggedNotAsserted)
{
    // The step row 11 waits on is done: it is skipped, and row 12 waits for step 1/1.
    PlayerModule::instance().requestSetGuideStepFinish(9, 1);
    GuideScreen* screen = show("guide_1.json");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getCurrentGuide().GUIDEID, 13);   // the task row
    EXPECT_EQ(screen->getGuideWidget(), nullptr);

    // Module 0 and module 300 are outside the player's progress bytes.
    LogicPlayer::instance().setGuideStepArray(2, 0);
    GuideScreen* bad = show("bad_1.json");
    ASSERT_NE(bad, nullptr);
    EXPECT_EQ(bad->getCurrentGuide().GUIDEID, 32);
    EXPECT_EQ(bad->getGuideWidget(), bad->btnB);
    EXPECT_TRUE(logged("newguide: module 0 step 1 is out of range"));
    EXPECT_TRUE(logged("newguide: module 300 step 1 is out of range"));

    // A screen without rows shows nothing and registers no gate.
    GuideScreen* plain = show("plain_1.json");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getCurrentGuide().GUIDEID, -1);
    EXPECT_FALSE(plain->isGateRegistered());
}

TEST_F(GuideTest, TouchGateFollowsTheStepAndTheScreen)
{
    const struct {
        const char* screen;
        int resultType;   // 0: no step
        bool registered, swallows;
    } rows[] = {
        {"GameMainScene", 1, true, true},  {"other_1.json", 1, true, false}, {"other_1.json", 2, true, false},
        {"GameMainScene", 0, true, false}, {"jiaowai_zhuzhen.json", 0, true, false},
        {"mainscene_1.json", 0, true, true}, {"other_1.json", 0, false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.screen) + " " + std::to_string(row.resultType));
        NewGuideElement step;
        if (row.resultType) {
            step.GUIDEID = 99;
            step.RESULTTYPE = row.resultType;
        }
        GuideScreen* screen = show(row.screen, &step);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->isGateRegistered(), row.registered);
        EXPECT_EQ(screen->isGateSwallowing(), row.swallows);
        tap(screen->btnA);
        EXPECT_EQ(screen->pressedA, row.swallows ? 0 : 1);
        // A list of the screen beneath the gate scrolls by the wheel exactly when it takes taps.
        ve::ui::ScrollView* list = ve::ui::ScrollView::create();
        list->setSize(ve::VeSize(300, 200));
        list->setPosition(ve::VePoint(600, 350));
        list->setDirection(ve::ui::SCROLLVIEW_DIR_VERTICAL);
        screen->getUILayer()->addWidget(list);
        list->setInnerContainerSize(ve::VeSize(300, 800));
        const float top = list->getInnerContainer()->getPositionY();
        wheel(ve::VePoint(750, 450), 0, -1);
        EXPECT_EQ(list->getInnerContainer()->getPositionY() != top, !row.swallows);
        screen->removeFromParent();
        frame();
    }
}

TEST_F(GuideTest, MainMapPointsAtBuildingsItsWidgetsAndTheMainMenu)
{
    GuideScreen* menu = nullptr;
    MapScreen* map = showMap(menu);
    ASSERT_NE(map, nullptr);

    map->showCurrentGuideStep();
    EXPECT_EQ(map->getCurrentGuide().GUIDEID, 40);
    EXPECT_EQ(map->getFingerNode(), map->building);
    ve::VeNode* finger = fingerOn(map->building);
    ASSERT_NE(finger, nullptr);
    EXPECT_EQ(finger->getPosition().x, 5);
    map->finishGuideForCity("jianzhu_2");
    EXPECT_FALSE(stepDone(3, 1));
    map->finishGuideForCity("jianzhu_1");
    EXPECT_TRUE(stepDone(3, 1));
    EXPECT_FALSE(finger->isVisible());

    // No building of that name: the map's widget of the name.
    EXPECT_EQ(map->getCurrentGuide().GUIDEID, 41);
    EXPECT_EQ(map->getGuideWidget(), map->btnA);
    EXPECT_NE(fingerOn(map->btnA), nullptr);
    map->onGuideWidgetTouched();
    EXPECT_TRUE(stepDone(3, 2));

    // A menu step: both layers hold it, the finger sits on the menu's button.
    EXPECT_EQ(map->getCurrentGuide().GUIDEID, 42);
    EXPECT_EQ(menu->getCurrentGuide().GUIDEID, 42);
    EXPECT_EQ(menu->getGuideWidget(), menu->btnB);
    EXPECT_EQ(map->getGuideWidget(), menu->btnB);
    ve::VeNode* menuFinger = fingerOn(menu->btnB);
    ASSERT_NE(menuFinger, nullptr);
    EXPECT_EQ(menuFinger->getPosition().x, 7);
    menu->onGuideWidgetTouched();
    EXPECT_TRUE(stepDone(3, 3));
}

TEST_F(GuideTest, PressesAfterTheTreeWasRebuiltTouchNothingOfTheOldTree)
{
    // Steps 1/1 to 1/3 done: row 14, the last of the screen, shows its finger on btn_a.
    PlayerModule::instance().requestSetGuideStepFinish(1, 3);
    GuideScreen* screen = show("guide_1.json");
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->getCurrentGuide().GUIDEID, 14);

    // Any guided button finishes the step; the screen then rebuilds (its next-page button, say)
    // and the old tree with the finger's button goes.
    tap(screen->btnB);
    EXPECT_TRUE(stepDone(1, 4));
    EXPECT_EQ(screen->getGuideWidget(), nullptr);
    screen->rebuild();
    runFor(1);
    tap(screen->btnB);
    runFor(1);
    tap(screen->btnA);
    EXPECT_EQ(screen->pressedB, 2);
    EXPECT_EQ(screen->pressedA, 1);
}

TEST_F(GuideTest, ARebuiltScreenShowsItsStepAgainOnTheNewTree)
{
    GuideScreen* screen = show("guide_1.json");
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->getCurrentGuide().GUIDEID, 11);
    screen->rebuild();
    frame();
    EXPECT_EQ(screen->getCurrentGuide().GUIDEID, 11);
    EXPECT_EQ(screen->getGuideWidget(), screen->btnA);
    EXPECT_EQ(visibleFingers(screen->btnA), 1);
    EXPECT_FALSE(stepDone(1, 1));
    runFor(1);
    tap(screen->btnA);
    EXPECT_TRUE(stepDone(1, 1));
    EXPECT_EQ(visibleFingers(screen->btnA), 0);

    // The dialog is the layer's, not the tree's: a rebuild keeps the one shown.
    ASSERT_EQ(screen->getCurrentGuide().GUIDEID, 12);
    screen->rebuild();
    frame();
    int dialogs = 0;
    ve::VeObject* child = nullptr;
    VEARRAY_FOREACH(screen->getChildren(), child)
    {
        dialogs += static_cast<ve::VeNode*>(child)->getTag() == UIBaseGuideLayer::TAG_DIALOG ? 1 : 0;
    }
    EXPECT_EQ(dialogs, 1);
    auto* dialog = dynamic_cast<ve::ui::TouchGroup*>(screen->getChildByTag(UIBaseGuideLayer::TAG_DIALOG));
    ASSERT_NE(dialog, nullptr);
    tap(dialog->getWidgetByName("backimage"));
    EXPECT_TRUE(stepDone(1, 2));

    // A step waiting for its task answer is shown on the tree standing when the answer comes.
    ASSERT_EQ(screen->getCurrentGuide().GUIDEID, 13);
    screen->rebuild();
    answerTask(1);
    runFor(0.25f);
    ve::ui::Widget* panel = screen->btnB->getParentWidget();
    EXPECT_EQ(screen->getGuideWidget(), panel);
    EXPECT_EQ(visibleFingers(panel), 1);
}

TEST_F(GuideTest, AFingerGoesWithItsStepAndOnlyAShownStepIsFinished)
{
    GuideScreen* screen = show("guide_1.json");
    ASSERT_NE(screen, nullptr);
    // Looking for the step again shows the same one, with one finger.
    screen->showCurrentGuideStep();
    EXPECT_EQ(visibleFingers(screen->btnA), 1);
    tap(screen->btnA);
    ASSERT_EQ(screen->getCurrentGuide().GUIDEID, 12);
    auto* dialog = dynamic_cast<ve::ui::TouchGroup*>(screen->getChildByTag(UIBaseGuideLayer::TAG_DIALOG));
    ASSERT_NE(dialog, nullptr);
    tap(dialog->getWidgetByName("backimage"));

    // Waiting for its task answer the step is not shown: a guided press does not finish it.
    ASSERT_EQ(screen->getCurrentGuide().GUIDEID, 13);
    runFor(1);
    tap(screen->btnA);
    EXPECT_EQ(screen->pressedA, 2);
    EXPECT_FALSE(stepDone(1, 3));
    answerTask(1);
    runFor(0.25f);
    runFor(1);
    tap(screen->btnB);
    EXPECT_TRUE(stepDone(1, 3));

    // Row 14 points at btn_a again, which keeps row 11's hidden finger: finished, none shows.
    ASSERT_EQ(screen->getCurrentGuide().GUIDEID, 14);
    EXPECT_EQ(visibleFingers(screen->btnA), 1);
    frame();
    screen->onGuideWidgetTouched();
    EXPECT_TRUE(stepDone(1, 4));
    EXPECT_EQ(visibleFingers(screen->btnA), 0);
}

TEST_F(GuideTest, AFingerWhoseTreeWentTakesNoTouch)
{
    GuideScreen* screen = show("guide_1.json");
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->getGuideWidget(), screen->btnA);
    const ve::VePoint where = centreOf(screen->btnA);
    // A screen that takes its tree down without showing the step again: the guide keeps the
    // widget it points at, off the stage, and a touch where it stood reaches nothing.
    screen->dropTree();
    frame();
    tap(where);
    EXPECT_FALSE(stepDone(1, 1));
    // A guided button of the screen still finishes the step, as any does.
    screen->onGuideWidgetTouched();
    EXPECT_TRUE(stepDone(1, 1));
    EXPECT_EQ(screen->getGuideWidget(), nullptr);
    screen->removeFromParent();
    frame();
}

TEST_F(GuideTest, TheMainMapPointsAtTheMenuItHasNow)
{
    PlayerModule::instance().requestSetGuideStepFinish(3, 2);
    GuideScreen* menu = nullptr;
    MapScreen* map = showMap(menu);
    ASSERT_NE(map, nullptr);
    map->showCurrentGuideStep();
    ASSERT_EQ(map->getGuideWidget(), menu->btnB);

    // The map makes a new menu each time it enters the stage; the old one goes with its button.
    menu->removeFromParent();
    frame();
    GuideScreen* fresh = addMenu(map);
    ASSERT_NE(fresh, nullptr);
    frame();
    map->showCurrentGuideStep();
    EXPECT_EQ(map->getGuideWidget(), fresh->btnB);
    EXPECT_EQ(fresh->getGuideWidget(), fresh->btnB);
    EXPECT_EQ(visibleFingers(fresh->btnB), 1);
    fresh->onGuideWidgetTouched();
    EXPECT_TRUE(stepDone(3, 3));
    EXPECT_EQ(visibleFingers(fresh->btnB), 0);
}
