// Every touch handler of the game against a pop-up that came, went or changed between the frame
// on screen when a press was made and the press's handling: the press acts only on what that
// frame showed on top at its point. A handler that declines the press ends nothing, a hidden one
// neither takes nor eats it, a cover removed or hidden since still stands over what it covered,
// and a pop-up put on stage since takes nothing; a handler that looks on without swallowing is
// given the press with what the frame showed beneath it, or loses it with them. Each handler's
// places, pressTargetAt and touchBegan tell the same.
#include "tests/Classes/common/ScreenTestSupport.h"

#include "Classes/common/ScreenLayout.h"
#include "Classes/common/UIBaseGuideLayer.h"
#include "Classes/core/GameMainScene.h"
#include "Classes/core/LogicPlayer.h"
#include "Classes/core/WaitRequestLayer.h"
#include "Classes/core/XmlServerListMap.h"
#include "Classes/gesture/GestureLayer.h"
#include "Classes/home/MainMapLayer.h"
#include "Classes/login/ServerListLayer.h"
#include "Classes/maps/TmxMapLayer.h"
#include "Classes/maps/TmxMapPlayerLayer.h"
#include "Classes/social/TalkLayer.h"
#include "engine/core/VeFileUtils.h"
#include "engine/core/VeSceneRevision.h"
#include "engine/core/VeSet.h"
#include "engine/effects/VeClippingNode.h"
#include "engine/input/VeDoubleClickGuard.h"
#include "engine/input/VePressTarget.h"
#include "engine/input/VeTouchDispatcher.h"
#include "engine/menu/VeMenu.h"
#include "engine/ui/TouchGroup.h"
#include "tools/standin/HttpStandin.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

using namespace screentest;

namespace {

constexpr float kHeight = 614;
// The z-order of the class among the scene's children; the pop-up goes one above or below.
constexpr int kZ = 10;

// A menu item of 80 x 40 points centred on a point that counts its activations.
class CountingItem : public ve::VeMenuItem {
public:
    static CountingItem* create(const ve::VePoint& centre, int& activations)
    {
        auto* item = new CountingItem();
        item->initWithTarget(nullptr, nullptr);
        item->m_pActivations = &activations;
        item->setContentSize(ve::VeSize(80, 40));
        item->setPosition(centre);
        item->autorelease();
        return item;
    }
    void activate() override
    {
        ++*m_pActivations;
        VeMenuItem::activate();
        if (onActivate)
            onActivate();
    }
    std::function<void()> onActivate;

private:
    int* m_pActivations = nullptr;
};

// A menu at the scene's origin holding one counting item.
ve::VeMenu* menuWith(CountingItem* item)
{
    ve::VeMenu* menu = ve::VeMenu::createWithItem(item);
    menu->setPosition(ve::VePoint(0, 0));
    return menu;
}

// A screen of the tutorial with no widget of its own: only the touch gate its name calls for.
class GateScreen : public UIBaseGuideLayer {
public:
    static GateScreen* create(const char* name)
    {
        auto* screen = new GateScreen();
        if (!screen->VeLayer::init() || !(screen->uiLayer = ve::ui::TouchGroup::create())) {
            delete screen;
            return nullptr;
        }
        screen->addChild(screen->uiLayer);
        screen->uiLayer->getRootWidget()->setName(name);
        screen->autorelease();
        return screen;
    }
};

// The class under test, on stage, and the point pressed.
struct Subject {
    ve::VeNode* node = nullptr;
    ve::VeTouchDelegate* delegate = nullptr;
    ve::VePoint at;
    std::function<void()> takeDown;   // takes it off the stage
};

// The scene the class is built on: a plain one, or the game's own with every sample table.
enum class Stage { Plain, GameScene };

class PressJudgeTest;

struct ClassCase {
    const char* name;
    Stage stage;
    // Whether the class declines presses at some point or in some state.
    bool declines;
    // Builds the class on the stage: taking the press at the point it gives, or declining it.
    Subject (PressJudgeTest::*build)(bool takes);
};

void PrintTo(const ClassCase& cls, std::ostream* out) { *out << cls.name; }

class PressJudgeTest : public ScreenTest, public testing::WithParamInterface<ClassCase> {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        if (HasFatalFailure())
            return;
        // The guard's clock moves only as this test moves it: each presented frame and each
        // press tell their time on it.
        ve::VeDoubleClickGuard::setClock([this] { return guardNow; });
        m_searchPaths = ve::VeFileUtils::sharedFileUtils()->getSearchPaths();
        switch (GetParam().stage) {
        case Stage::GameScene:
            ASSERT_NE(runGameScene(), nullptr);
            // No sign-in panel opens over the main map.
            LogicPlayer::instance().setFetchContinuousPrize(0);
            break;
        case Stage::Plain:
            runPlainScene();
            break;
        }
        view = dynamic_cast<ve::test::CountingView*>(director->getOpenGLView());
        ASSERT_NE(view, nullptr);
    }

    void TearDown() override
    {
        WaitRequestLayer::clearWaitRequests();
        LogicPlayer::instance().setBasePhysical(0);
        LogicPlayer::instance().setBattleArrayActive(0);
        LogicPlayer::instance().setServantPack(0, PBPlayerServantCoreWraper());
        LogicPlayer::instance().setBattleArrayGroup(0, PBBattleArrayWraper());
        if (GetParam().stage != Stage::GameScene)
            XmlServerListMap::instance().clear();
        ScreenTest::TearDown();
        // The main map adds the city's folder to the search paths.
        ve::VeFileUtils::sharedFileUtils()->setSearchPaths(m_searchPaths);
    }

    Subject onScene(ve::VeNode* node, ve::VeTouchDelegate* delegate, const ve::VePoint& at)
    {
        scene->addChild(node, kZ);
        return {node, delegate, at, [node] { node->removeFromParentAndCleanup(true); }};
    }

public:
    // --- the classes (the table below names them) -------------------------------------------------

    // Open, its message list takes presses; minimised again, it declines every press.
    Subject chat(bool takes)
    {
        TalkLayer* chat = TalkLayer::create();
        if (!chat)
            return {};
        Subject subject = onScene(chat, chat, ve::VePoint(214, 190));
        chat->menuEventOpen(nullptr);
        if (!takes)
            chat->menuEventClose(nullptr);
        return subject;
    }

    Subject gesture(bool)
    {
        GestureLayer* layer = GestureLayer::create({});
        return layer ? onScene(layer, layer, ve::VePoint(512, 307)) : Subject{};
    }

    // The home screen as the game opens it, pressed on open sky.
    Subject mainMap(bool)
    {
        MainMapLayer* map = MainMapLayer::create();
        if (!map)
            return {};
        GameMainScene::switchActiveLayer(map, true);
        // The next screen switched in takes it down.
        return {map, map, ve::VePoint(512, 500), [] {}};
    }

    Subject serverList(bool)
    {
        if (!XmlServerListMap::instance().parse(standin::HttpStandin::serverList(2001, 2002, 3)))
            return {};
        ServerListLayer* list = ServerListLayer::create(nullptr);
        return list ? onScene(list, list, list->getWindow()->convertToWorldSpace(ve::VePoint(0, 0))) : Subject{};
    }

    // Map 4: one monster, on (3, 3). Out of battle it takes every press; in battle, none.
    Subject tileMap(bool takes)
    {
        TmxMapLayer* map = TmxMapLayer::create(3, 4, 0, -1, {}, {});
        if (!map)
            return {};
        GameMainScene::switchActiveLayer(map, false);
        // The next screen switched in takes it down.
        Subject subject{map, map, ve::VePoint(700, 150), [] {}};
        if (!takes) {
            giveTeam();
            map->getPlayer()->setPosition(map->cellToPosition({3, 3}));
            runFor(TmxMapLayer::TICK_INTERVAL + kFrame);
            EXPECT_NE(map->getBattleLayer(), nullptr) << "no fight began";
        }
        return subject;
    }

    // A screen named for the main menu's layout keeps every press from those beneath it.
    Subject swallowingGate(bool)
    {
        GateScreen* screen = GateScreen::create("mainscene_1.json");
        return screen ? onScene(screen, screen, ve::VePoint(512, 307)) : Subject{};
    }

    // The checkpoint screen's gate takes every press and lets it go on.
    Subject lookingGate(bool)
    {
        GateScreen* screen = GateScreen::create("jiaowai_zhuzhen.json");
        return screen ? onScene(screen, screen, ve::VePoint(512, 307)) : Subject{};
    }

    // Blocking while a request a press sent is unanswered; otherwise it declines every press.
    Subject waitOverlay(bool takes)
    {
        WaitRequestLayer* wait = WaitRequestLayer::create();
        if (!wait)
            return {};
        Subject subject = onScene(wait, wait, ve::VePoint(512, 307));
        subject.takeDown = [wait] {
            WaitRequestLayer::clearWaitRequests();
            wait->removeFromParentAndCleanup(true);
        };
        if (takes) {
            // A press sends a request: a control of its own, gone once it acted.
            int sent = 0;
            CountingItem* send = CountingItem::create(ve::VePoint(100, 100), sent);
            ve::VeMenu* menu = menuWith(send);
            scene->addChild(menu, kZ + 5);
            send->onActivate = [] { WaitRequestLayer::addWaitRequest(1); };
            tap(ve::VePoint(100, 100));
            menu->removeFromParentAndCleanup(true);
            EXPECT_EQ(sent, 1);
            EXPECT_TRUE(wait->isBlockingTouches());
        }
        return subject;
    }

    // A button: pressed on it or beside it.
    Subject touchGroup(bool takes)
    {
        const std::string file =
            dir.write("group_1.json", layoutJson("group_1.json", {{"Button", "btn", 300, 300, 120, 60}}));
        ve::ui::TouchGroup* group = ve::ui::TouchGroup::create();
        ScreenLayout layout;
        if (!group || !layout.loadInto(group, file))
            return {};
        return onScene(group, group, takes ? ve::VePoint(300, 300) : ve::VePoint(700, 300));
    }

    // An item: pressed on it or beside it.
    Subject menu(bool takes)
    {
        ve::VeMenu* menu = menuWith(CountingItem::create(ve::VePoint(300, 300), m_menuActivations));
        return onScene(menu, menu, takes ? ve::VePoint(300, 300) : ve::VePoint(700, 300));
    }

protected:
    // --- pressing -------------------------------------------------------------------------------

    static void giveTeam()
    {
        PBPlayerServantCoreWraper hero;
        hero.setIdType(900001);
        hero.setStone(1);
        LogicPlayer::instance().setBasePhysical(100);
        LogicPlayer::instance().setServantPack(0, hero);
        PBBattleArrayWraper array;
        array.setCaptainIndex(0);
        for (int i = 0; i < 10; ++i)
            array.setBattleChar(i, i == 0 ? 0 : -1);
        array.setBattleRune({-1, -1, -1, -1});
        LogicPlayer::instance().setBattleArrayGroup(0, array);
        LogicPlayer::instance().setBattleArrayActive(0);
    }

    ve::VeTargetedTouchHandler* handlerOf(ve::VeTouchDelegate* delegate)
    {
        return dynamic_cast<ve::VeTargetedTouchHandler*>(director->getTouchDispatcher()->findHandler(delegate));
    }

    // A frame drawn and presented now, on the guard's clock.
    void present()
    {
        const int before = view->swaps;
        guardNow += 10;
        ve::veSceneChanged();
        frame();
        ASSERT_EQ(view->swaps, before + 1) << "no frame was presented";
    }

    // A press made while the last presented frame is on screen, handled a moment later with no
    // frame presented since, and lifted: "handler" when the class claimed it, "popup" when the
    // pop-up's item acted, both joined by "+", "" when nothing took it.
    std::string pressMadeOnTheFrame(const ve::VePoint& at, ve::VeTargetedTouchHandler* handler, const int& activations)
    {
        int id = 3;
        float x = at.x, y = kHeight - at.y;
        const double madeAt = guardNow + 0.01;
        guardNow += 0.02;
        view->handleTouchesBegin(1, &id, &x, &y, &madeAt);
        const bool claimed = handler->getClaimedTouches()->count() > 0;
        view->handleTouchesEnd(1, &id, &x, &y);
        std::string taken = claimed ? "handler" : "";
        if (activations > 0)
            taken += taken.empty() ? "popup" : "+popup";
        return taken;
    }

    // The scene's child that holds `node` (the node itself when it is one).
    ve::VeNode* onTheScene(ve::VeNode* node) const
    {
        while (node && node->getParent() != scene)
            node = node->getParent();
        return node;
    }

    double guardNow = 0;
    ve::test::CountingView* view = nullptr;
    int m_menuActivations = 0;

private:
    std::vector<std::string> m_searchPaths;
};

enum class Popup { Above, Beneath };
enum class Change { PutOnStage, Shown, Hidden, Removed, ClassHiddenBefore, ClassHiddenAfter };

// Who takes the press ("handler": the class claims it; "popup": the pop-up's item acts; "":
// nothing takes it): a class that swallows what it takes, where it takes the press and where it
// declines it, and a class that looks on without swallowing, where it takes the press.
struct Row {
    const char* name;
    Popup popup;     // asked before the class and drawn over it, or asked after it and drawn beneath
    Change change;   // between the last presented frame and the press's handling
    const char* takes;
    const char* declines;
    const char* looksOn;
};

const Row kRows[] = {
    {"above, put on stage", Popup::Above, Change::PutOnStage, "", "", ""},
    {"above, shown", Popup::Above, Change::Shown, "popup", "popup", "popup"},
    {"above, hidden", Popup::Above, Change::Hidden, "", "", ""},
    {"above, removed", Popup::Above, Change::Removed, "", "", ""},
    {"beneath, put on stage", Popup::Beneath, Change::PutOnStage, "handler", "", ""},
    {"beneath, shown", Popup::Beneath, Change::Shown, "handler", "popup", "handler+popup"},
    {"beneath, hidden", Popup::Beneath, Change::Hidden, "handler", "", "handler"},
    {"beneath, removed", Popup::Beneath, Change::Removed, "handler", "", "handler"},
    {"beneath, shown; the class hidden before the frame", Popup::Beneath, Change::ClassHiddenBefore, "popup", "popup",
     "popup"},
    {"beneath, shown; the class hidden after the frame", Popup::Beneath, Change::ClassHiddenAfter, "", "popup",
     "popup"},
};

const ClassCase kClasses[] = {
    {"chat", Stage::Plain, true, &PressJudgeTest::chat},
    {"gesture", Stage::Plain, false, &PressJudgeTest::gesture},
    {"main_map", Stage::GameScene, false, &PressJudgeTest::mainMap},
    {"server_list", Stage::Plain, false, &PressJudgeTest::serverList},
    {"tile_map", Stage::GameScene, true, &PressJudgeTest::tileMap},
    {"swallowing_gate", Stage::Plain, false, &PressJudgeTest::swallowingGate},
    {"looking_gate", Stage::Plain, false, &PressJudgeTest::lookingGate},
    {"wait_overlay", Stage::Plain, true, &PressJudgeTest::waitOverlay},
    {"touch_group", Stage::Plain, true, &PressJudgeTest::touchGroup},
    {"menu", Stage::Plain, true, &PressJudgeTest::menu},
};

TEST_P(PressJudgeTest, APressActsOnlyOnWhatTheFrameOnScreenShowedOnTop)
{
    const ClassCase& cls = GetParam();
    for (const bool takes : {true, false}) {
        if (!takes && !cls.declines)
            continue;
        for (const Row& row : kRows) {
            SCOPED_TRACE(testing::Message() << cls.name << (takes ? " taking the press, " : " declining it, ")
                                            << row.name);
            Subject subject = (this->*cls.build)(takes);
            ASSERT_NE(subject.node, nullptr) << "the class was not built";
            ve::VeTargetedTouchHandler* handler = handlerOf(subject.delegate);
            ASSERT_NE(handler, nullptr) << "the class takes no presses one at a time";
            ASSERT_EQ(subject.delegate->pressTargetAt(subject.at).kind == ve::VePressTarget::Kind::Nothing, !takes);
            const bool above = row.popup == Popup::Above;

            int activations = 0;
            ve::VeMenu* popup = menuWith(CountingItem::create(subject.at, activations));
            popup->retain();
            popup->setTouchPriority(handler->getPriority() + (above ? -1 : 1));
            auto putOnStage = [&] { scene->addChild(popup, onTheScene(subject.node)->getZOrder() + (above ? 1 : -1)); };
            switch (row.change) {
            case Change::PutOnStage:
                present();
                putOnStage();
                break;
            case Change::Shown:
                putOnStage();
                present();
                break;
            case Change::Hidden:
                putOnStage();
                present();
                popup->setVisible(false);
                break;
            case Change::Removed:
                putOnStage();
                present();
                popup->removeFromParentAndCleanup(true);
                break;
            case Change::ClassHiddenBefore:
                putOnStage();
                subject.node->setVisible(false);
                present();
                break;
            case Change::ClassHiddenAfter:
                putOnStage();
                present();
                subject.node->setVisible(false);
                break;
            }
            const char* expected = !takes ? row.declines : handler->isSwallowsTouches() ? row.takes : row.looksOn;
            EXPECT_EQ(pressMadeOnTheFrame(subject.at, handler, activations), expected);

            popup->removeFromParentAndCleanup(true);
            popup->release();
            subject.takeDown();
        }
    }
}

TEST_P(PressJudgeTest, PlacesPressTargetAndTouchBeganAgree)
{
    const ClassCase& cls = GetParam();
    for (const bool takes : {true, false}) {
        if (!takes && !cls.declines)
            continue;
        SCOPED_TRACE(testing::Message() << cls.name << (takes ? " taking presses" : " declining them"));
        Subject subject = (this->*cls.build)(takes);
        ASSERT_NE(subject.node, nullptr) << "the class was not built";
        present();
        ve::VePressPlaces places;
        subject.delegate->pressPlaces(places);
        std::vector<ve::VePoint> points{subject.at};
        for (float x = 5.5f; x < 1024; x += 31)
            for (float y = 4.5f; y < kHeight; y += 29)
                points.emplace_back(x, y);
        for (const ve::VePoint& p : points) {
            const ve::VePressTarget told = subject.delegate->pressTargetAt(p);
            const ve::VePressTarget placed = places.targetAt(p);
            EXPECT_EQ(told.kind, placed.kind) << "at " << p.x << ", " << p.y;
            if (told.kind == ve::VePressTarget::Kind::Control && placed.kind == told.kind)
                EXPECT_EQ(told.id, placed.id) << "at " << p.x << ", " << p.y;
            auto* touch = new ve::VeTouch();
            touch->setTouchInfo(9, p.x, kHeight - p.y);
            const bool claimed = subject.delegate->touchBegan(touch, nullptr);
            if (claimed)
                subject.delegate->touchCancelled(touch, nullptr);
            touch->release();
            EXPECT_EQ(claimed, told.kind != ve::VePressTarget::Kind::Nothing) << "at " << p.x << ", " << p.y;
            if (&p == &points.front())
                EXPECT_EQ(claimed, takes) << "at the point pressed";
        }
        subject.takeDown();
    }
}

INSTANTIATE_TEST_SUITE_P(EveryTouchHandler, PressJudgeTest, testing::ValuesIn(kClasses),
                         [](const testing::TestParamInfo<ClassCase>& info) { return std::string(info.param.name); });

} // namespace
