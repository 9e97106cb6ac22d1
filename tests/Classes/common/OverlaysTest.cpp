// The three overlays of the game scene on a running scene with a virtual clock: the wait
// overlay's pending set, time-out and touch panel next to a screen that polls for its answer;
// system tips by key, text and number (and from the modules); the quit question on the back
// key (Escape); the level-up notice.
#include "tests/Classes/common/ScreenTestSupport.h"

#include "Classes/common/MenuItemBtn.h"
#include "Classes/common/QuitLayer.h"
#include "Classes/common/ScreenLayout.h"
#include "Classes/common/SysTipLayer.h"
#include "Classes/common/TipLayer.h"
#include "Classes/common/UITipLayer.h"
#include "Classes/core/FaultFlood.h"
#include "Classes/core/LogicPlayer.h"
#include "Classes/core/WaitRequestLayer.h"
#include "Classes/modules/LoginModule.h"
#include "Classes/modules/PlayerModule.h"
#include "Classes/net/NetLog.h"
#include "cscommon/msg/netmsg.pb.h"
#include "engine/armature/VeArmature.h"
#include "engine/input/VeInputBridge.h"
#include "engine/menu/VeMenu.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/TouchGroup.h"
#include "platform/input/InputPump.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

using namespace screentest;

namespace {

std::vector<std::string> tipTexts(ve::VeNode* host)
{
    std::vector<std::string> texts;
    for (TipLayer* tip : childrenOf<TipLayer>(host))
        texts.push_back(tipText(tip));
    return texts;
}

// The pattern of a screen that waits for an answer: the button that sends is disabled until a
// 0.2 s poll finds the request acknowledged.
class PollScreen : public ve::VeLayer {
public:
    static constexpr unsigned short SEQ = 9;

    static PollScreen* create(const std::string& layout)
    {
        auto* screen = new PollScreen();
        if (screen->init(layout)) {
            screen->autorelease();
            return screen;
        }
        screen->release();
        return nullptr;
    }
    using VeLayer::init;
    bool init(const std::string& file)
    {
        if (!VeLayer::init())
            return false;
        ve::ui::TouchGroup* group = ve::ui::TouchGroup::create();
        m_pGroup = group;
        addChild(group);
        ScreenLayout layout;
        if (!layout.loadInto(group, file))
            return false;
        // Either button may be missing from a layout.
        m_pSend = dynamic_cast<ve::ui::Button*>(group->getWidgetByName("btn_send"));
        m_pOther = dynamic_cast<ve::ui::Button*>(group->getWidgetByName("btn_other"));
        if (!m_pSend && !m_pOther)
            return false;
        if (m_pSend)
            m_pSend->addTouchEventListener(this, toucheventselector(PollScreen::menuEventSend));
        if (m_pOther)
            m_pOther->addTouchEventListener(this, toucheventselector(PollScreen::menuEventOther));
        return true;
    }
    void menuEventSend(ve::VeObject*, ve::ui::TouchEventType type)
    {
        if (type != ve::ui::TOUCH_EVENT_ENDED)
            return;
        if (onSend)
            onSend();
        WaitRequestLayer::addWaitRequest(SEQ);
        if (keepEnabled)
            return;
        m_pSend->setEnabled(false);
        schedule(schedule_selector(PollScreen::pollAnswer), 0.2f);
    }
    void menuEventOther(ve::VeObject*, ve::ui::TouchEventType type)
    {
        if (type == ve::ui::TOUCH_EVENT_ENDED)
            ++others;
    }
    void pollAnswer(float)
    {
        const bool pending = WaitRequestLayer::isRequestInProcess(SEQ);
        polls.push_back(pending);
        if (pending)
            return;
        m_pSend->setEnabled(true);
        unschedule(schedule_selector(PollScreen::pollAnswer));
    }

    ve::ui::TouchGroup* m_pGroup = nullptr;
    ve::ui::Button* m_pSend = nullptr;
    ve::ui::Button* m_pOther = nullptr;
    std::function<void()> onSend;
    bool keepEnabled = false;
    int others = 0;
    std::vector<bool> polls;
};

// A standard (all-at-once) handler: it sees only touches no targeted handler swallowed.
class Bystander : public ve::VeLayer {
public:
    static Bystander* create()
    {
        auto* layer = new Bystander();
        layer->init();
        layer->autorelease();
        layer->setTouchEnabled(true);
        return layer;
    }
    void touchesBegan(ve::VeSet*, ve::VeEvent*) override { ++seen; }
    int seen = 0;
};

SDL_Event escapeKey()
{
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_ESCAPE;
    return e;
}

// A screen made of menus, as the older screens are: one item over the whole screen that counts
// its presses. Its menu takes touches as every menu does (-128).
class MenuScreen : public ve::VeLayer {
public:
    static MenuScreen* create()
    {
        auto* screen = new MenuScreen();
        if (screen->init()) {
            screen->autorelease();
            return screen;
        }
        screen->release();
        return nullptr;
    }
    bool init() override
    {
        if (!VeLayer::init())
            return false;
        ve::VeMenuItem* item = ve::VeMenuItem::create(this, menu_selector(MenuScreen::pressed));
        ve::VeMenu* menu = ve::VeMenu::create();
        if (!item || !menu)
            return false;
        item->setContentSize(ve::VeSize(1024, 614));
        item->setPosition(ve::VePoint(512, 307));
        menu->setPosition(ve::VePoint(0, 0));
        menu->addChild(item);
        addChild(menu);
        return true;
    }
    void pressed(ve::VeObject*) { ++presses; }
    int presses = 0;
};

class OverlaysTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        if (HasFatalFailure())
            return;
        runPlainScene();
    }
    SysTipLayer* addSysTips()
    {
        SysTipLayer* tips = SysTipLayer::create();
        scene->addChild(tips, 7);
        return tips;
    }
    WaitRequestLayer* addWaitOverlay()
    {
        WaitRequestLayer* wait = WaitRequestLayer::create();
        scene->addChild(wait, 6);
        return wait;
    }
    // The buttons of the top tip: confirm left (or alone), cancel right.
    MenuItemBtn* tipButton(TipLayer* tip, size_t index) { return childrenOf<MenuItemBtn>(tipButtons(tip)).at(index); }
};

} // namespace

// Each request's time-out runs from its own sending: nothing sent later (another request, its
// own number again) puts it off, so a server that keeps causing requests cannot hold the player
// behind the overlay.
TEST_F(OverlaysTest, WaitOverlayTimesOut200SecondsAfterEachRequestsOwnSending)
{
    SysTipLayer* tips = addSysTips();
    WaitRequestLayer* wait = addWaitOverlay();
    ASSERT_NE(wait->getPanel(), nullptr);
    ASSERT_NE(wait->getLoading(), nullptr);   // the sample export's "loading"
    EXPECT_FALSE(wait->getLoading()->isVisible());
    EXPECT_EQ(wait->getLoading()->getPosition().x, 512);
    int lost = 0;
    wait->setLostConnectionHandler([&] { ++lost; });
    frame();

    WaitRequestLayer::addWaitRequest(1);
    EXPECT_TRUE(wait->getLoading()->isVisible());   // at once, no frame needed
    EXPECT_TRUE(wait->getPanel()->isTouchEnabled());
    frame(150.0f);
    WaitRequestLayer::addWaitRequest(2);   // the first one still unanswered
    WaitRequestLayer::addWaitRequest(1);
    frame(49.0f);
    EXPECT_EQ(wait->pending().size(), 2u);
    EXPECT_EQ(lost, 0);
    frame(1.5f);   // the first is 200.5 s old, the second 50.5 s
    EXPECT_TRUE(wait->pending().empty());
    EXPECT_EQ(lost, 1);
    EXPECT_EQ(tipTexts(tips), std::vector<std::string>{"Connection_lost"});
    EXPECT_TRUE(wait->getPanel()->isTouchEnabled());   // stays as it was
    frame();
    EXPECT_FALSE(wait->getLoading()->isVisible());

    // Answered after 199 s: no reset; the count runs on but fires only for a new request
    // once that one is 200 s old.
    WaitRequestLayer::addWaitRequest(3);
    frame(199.0f);
    WaitRequestLayer::removeWaitRequest(3);
    frame(30.0f);
    WaitRequestLayer::addWaitRequest(4);
    frame(100.0f);
    EXPECT_EQ(lost, 1);
    frame(100.5f);
    EXPECT_EQ(lost, 2);
}

TEST_F(OverlaysTest, WaitOverlayAcknowledgements)
{
    // Before the overlay exists nothing is kept.
    WaitRequestLayer::addWaitRequest(5);
    EXPECT_FALSE(WaitRequestLayer::isRequestInProcess(5));
    WaitRequestLayer::removeWaitRequest(5);

    WaitRequestLayer* wait = addWaitOverlay();
    frame();
    WaitRequestLayer::addWaitRequest(5);
    WaitRequestLayer::addWaitRequest(5);
    WaitRequestLayer::removeWaitRequest(77);   // never sent: nothing changes
    EXPECT_EQ(wait->pending(), std::set<unsigned short>{5});
    EXPECT_TRUE(wait->getLoading()->isVisible());
    WaitRequestLayer::removeWaitRequest(5);
    EXPECT_FALSE(WaitRequestLayer::isRequestInProcess(5));
    EXPECT_FALSE(wait->getLoading()->isVisible());   // at once
    EXPECT_TRUE(wait->getPanel()->isTouchEnabled());

    WaitRequestLayer::addWaitRequest(6);
    WaitRequestLayer::clearWaitRequests();   // the connection was reset
    EXPECT_TRUE(wait->pending().empty());
    EXPECT_FALSE(wait->getLoading()->isVisible());
    EXPECT_FALSE(wait->getPanel()->isTouchEnabled());
}

// Nothing of the overlay shows until a request is pending, so its panel's layout and its
// animation are read only when a request first needs them (the game's first frame does without
// them); the first request shows both at once, in the state the calls before it left.
TEST_F(OverlaysTest, WaitOverlayReadsItsPanelWhenARequestFirstNeedsIt)
{
    WaitRequestLayer* wait = addWaitOverlay();
    const std::vector<ve::ui::TouchGroup*> groups = childrenOf<ve::ui::TouchGroup>(wait);
    ASSERT_EQ(groups.size(), 1u);
    ve::ui::Widget* root = groups[0]->getRootWidget();
    frame();
    WaitRequestLayer::removeWaitRequest(9);
    WaitRequestLayer::clearWaitRequests();
    frame();
    EXPECT_EQ(root->getChildrenCount(), 0u);

    WaitRequestLayer::addWaitRequest(9);
    EXPECT_EQ(root->getChildrenCount(), 1u);
    ASSERT_NE(wait->getLoading(), nullptr);
    EXPECT_TRUE(wait->getLoading()->isVisible());   // at once, no frame needed
    EXPECT_TRUE(wait->getPanel()->isTouchEnabled());
    WaitRequestLayer::removeWaitRequest(9);
    frame();
    EXPECT_FALSE(wait->getLoading()->isVisible());
    EXPECT_EQ(root->getChildrenCount(), 1u);   // read once
}

// The first screen enters the scene before the overlay; while its request is pending no press
// reaches it, after the answer its buttons work again, and the panel takes only what no widget
// takes.
TEST_F(OverlaysTest, ScreenPollsItsRequestWhileThePanelTakesOnlyStrayTouches)
{
    const std::string file = dir.write("poll_1.json", layoutJson("poll_1.json", {{"Button", "btn_send", 200, 300, 120, 60},
                                                                                  {"Button", "btn_other", 600, 300, 120, 60}}));
    Bystander* bystander = Bystander::create();
    scene->addChild(bystander);
    PollScreen* screen = PollScreen::create(file);
    ASSERT_NE(screen, nullptr);
    scene->addChild(screen, 1);
    frame();
    addWaitOverlay();
    frame();

    const ve::VePoint stray(900, 550);
    tap(stray);
    EXPECT_EQ(bystander->seen, 1);   // no request yet: the panel takes nothing

    tap(screen->m_pSend);
    EXPECT_TRUE(WaitRequestLayer::isRequestInProcess(PollScreen::SEQ));
    EXPECT_FALSE(screen->m_pSend->isEnabled());
    runFor(1.0f);
    EXPECT_FALSE(screen->m_pSend->isEnabled());
    ASSERT_GE(screen->polls.size(), 4u);
    tap(screen->m_pOther);
    EXPECT_EQ(screen->others, 0);   // taken by the overlay while the request is pending
    tap(stray);
    EXPECT_EQ(bystander->seen, 1);

    const size_t pollsBefore = screen->polls.size();
    WaitRequestLayer::removeWaitRequest(PollScreen::SEQ);
    runFor(0.21f);
    ASSERT_EQ(screen->polls.size(), pollsBefore + 1);
    EXPECT_FALSE(screen->polls.back());   // the first poll after the answer
    EXPECT_TRUE(screen->m_pSend->isEnabled());
    tap(screen->m_pOther);
    EXPECT_EQ(screen->others, 1);
    tap(stray);
    EXPECT_EQ(bystander->seen, 1);
}

// A control pressed twice sends once: while the request a press sent is pending the overlay
// takes every new touch before the screen and a pop-up registered after the overlay are asked,
// whether the second press comes in the same frame or later, and only a tip raised since is
// answered over it; once answered, presses act again. Requests a screen sends on its own block
// nothing.
TEST_F(OverlaysTest, APressWhileItsRequestIsPendingReachesNothing)
{
    const std::string file = dir.write("press_1.json", layoutJson("press_1.json", {{"Button", "btn_send", 200, 300, 120, 60}}));
    PollScreen* screen = PollScreen::create(file);
    ASSERT_NE(screen, nullptr);
    scene->addChild(screen, 1);
    SysTipLayer* tips = addSysTips();
    WaitRequestLayer* wait = addWaitOverlay();
    frame();
    // A pop-up that joined after the overlay (asked before it among equal priorities).
    const std::string popupFile =
        dir.write("popup_1.json", layoutJson("popup_1.json", {{"Button", "btn_other", 600, 300, 120, 60}}));
    PollScreen* popup = PollScreen::create(popupFile);
    ASSERT_NE(popup, nullptr);
    popup->m_pGroup->getRootWidget()->setTouchEnabled(false);   // only its button takes touches
    screen->addChild(popup, 100);
    frame();

    // Sent by the screen itself, not by a press: the player goes on pressing.
    WaitRequestLayer::addWaitRequest(PollScreen::SEQ + 1);
    tap(popup->m_pOther);
    EXPECT_EQ(popup->others, 1);
    EXPECT_FALSE(wait->isBlockingTouches());

    int sends = 0;
    screen->onSend = [&] { ++sends; };
    screen->keepEnabled = true;   // nothing of the screen's own stops a second press
    tap(screen->m_pSend);
    tap(screen->m_pSend);   // in the same frame
    EXPECT_EQ(sends, 1);
    EXPECT_TRUE(wait->isBlockingTouches());
    EXPECT_TRUE(logged("a touch while 1 pressed request(s) await their answer is ignored"));
    frame();
    runFor(0.06f);
    tap(screen->m_pSend);   // 60 ms later
    tap(popup->m_pOther);
    EXPECT_EQ(sends, 1);
    EXPECT_EQ(popup->others, 1);

    // A tip raised while the wait stands is answered over it: its dim keeps the press from the
    // screen beneath, its button closes it, and once it is gone the screen is still blocked.
    SysTipLayer::showTipText("Plain words");
    frame();
    ASSERT_EQ(childrenOf<TipLayer>(tips).size(), 1u);
    tap(screen->m_pSend);
    EXPECT_EQ(sends, 1);
    EXPECT_EQ(childrenOf<TipLayer>(tips).size(), 1u);
    tap(tipButton(childrenOf<TipLayer>(tips).front(), 0));
    EXPECT_TRUE(childrenOf<TipLayer>(tips).empty());
    frame();
    tap(screen->m_pSend);
    tap(popup->m_pOther);
    EXPECT_EQ(sends, 1);
    EXPECT_EQ(popup->others, 1);

    WaitRequestLayer::removeWaitRequest(PollScreen::SEQ);
    EXPECT_FALSE(wait->isBlockingTouches());
    frame();

    // A finger already down when another press sends ends where it began.
    touchDown(centreOf(popup->m_pOther), 1);
    tap(screen->m_pSend);
    EXPECT_EQ(sends, 2);
    touchUp(centreOf(popup->m_pOther), 1);
    EXPECT_EQ(popup->others, 2);
    tap(popup->m_pOther);
    EXPECT_EQ(popup->others, 2);

    // A reset connection empties the pending set: nothing stays blocked.
    WaitRequestLayer::clearWaitRequests();
    tap(screen->m_pSend);
    EXPECT_EQ(sends, 3);
}

TEST_F(OverlaysTest, SystemTipsByKeyTextAndNumberStackAndAnswerTopFirst)
{
    SysTipLayer::showTip("suo_xv_jin_bi_bu_zu");   // no layer yet: logged only
    EXPECT_TRUE(logged("system tip not shown (no tip layer): Not_enough_coins"));

    SysTipLayer* tips = addSysTips();
    frame();
    SysTipLayer::showTip("suo_xv_jin_bi_bu_zu");
    SysTipLayer::showTipText("Plain words");
    SysTipLayer::showTipById(13);   // no row: the undefined tip with the number
    SysTipLayer::showTipById(16);
    EXPECT_EQ(tipTexts(tips), (std::vector<std::string>{"Not_enough_coins", "Plain words", "Undefined_tip_13",
                                                        "Your_friend_list_is_full"}));
    std::vector<TipLayer*> stack = childrenOf<TipLayer>(tips);
    ASSERT_EQ(childrenOf<MenuItemBtn>(tipButtons(stack.back())).size(), 1u);   // confirm only
    frame();
    tap(tipButton(stack.back(), 0));
    EXPECT_EQ(tipTexts(tips), (std::vector<std::string>{"Not_enough_coins", "Plain words", "Undefined_tip_13"}));
    EXPECT_EQ(quits, 0);
}

// The modules reach the tip layer through the registration of the screens.
TEST_F(OverlaysTest, ServerTipsAndLoginTipsReachTheTipLayer)
{
    SysTipLayer* tips = addSysTips();
    frame();
    SCTip tip;
    tip.set_tip(13);
    SCTipWraper byId;
    byId.init(tip);
    PlayerModule::instance().msgTip(byId);
    EXPECT_EQ(tipTexts(tips), std::vector<std::string>{"Undefined_tip_13"});

    // Logged in elsewhere: the tip's confirmation ends the game.
    SCLoginFailed failed;
    failed.set_reason(3);
    SCLoginFailedWraper reason;
    reason.init(failed);
    LoginModule::instance().msgLoginFailed(reason);
    std::vector<TipLayer*> stack = childrenOf<TipLayer>(tips);
    ASSERT_EQ(stack.size(), 2u);
    EXPECT_EQ(tipText(stack.back()), "Logged_in_elsewhere");
    frame();
    tap(tipButton(stack.back(), 0));
    EXPECT_EQ(quits, 1);
    tap(tipButton(stack.front(), 0));
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(childrenOf<TipLayer>(tips).empty());
}

TEST_F(OverlaysTest, EscapeAsksOnceWhetherToQuit)
{
    QuitLayer* quit = QuitLayer::create();
    scene->addChild(quit, 8);
    frame();
    // Escape arrives as the window delivers it and goes to the keypad's back key.
    ve::platform::InputPump pump{ve::veEngineInputCallbacks()};
    EXPECT_TRUE(pump.handleEvent(escapeKey()));
    ASSERT_EQ(childrenOf<TipLayer>(quit).size(), 1u);
    TipLayer* question = childrenOf<TipLayer>(quit).front();
    EXPECT_EQ(tipText(question), "Leave_the_game?");
    EXPECT_TRUE(pump.handleEvent(escapeKey()));   // already asked
    EXPECT_EQ(childrenOf<TipLayer>(quit).size(), 1u);
    frame();

    tap(tipButton(question, 1));   // cancel
    EXPECT_TRUE(childrenOf<TipLayer>(quit).empty());
    EXPECT_FALSE(quit->isQuitTipShown());
    EXPECT_EQ(quits, 0);
    frame();

    director->getKeypadDispatcher()->dispatchKeypadEvent(ve::kVeKeypadBack);
    ASSERT_EQ(childrenOf<TipLayer>(quit).size(), 1u);
    frame();
    tap(tipButton(childrenOf<TipLayer>(quit).front(), 0));   // confirm
    EXPECT_EQ(quits, 1);
}

TEST_F(OverlaysTest, LevelUpNoticeShowsTheLevelReached)
{
    LogicPlayer& player = LogicPlayer::instance();
    QuitLayer* quit = QuitLayer::create();   // before login: level 0
    scene->addChild(quit, 8);
    frame();
    player.setBaseLevel(4);
    runFor(0.6f);
    EXPECT_EQ(quit->getKnownLevel(), 4);   // learnt at the first check
    EXPECT_TRUE(childrenOf<UITipLayer>(quit).empty());

    player.setBaseLevel(6);   // two levels between checks: one notice, of level 6
    runFor(0.6f);
    std::vector<UITipLayer*> notices = childrenOf<UITipLayer>(quit);
    ASSERT_EQ(notices.size(), 1u);
    UITipLayer* notice = notices.front();
    EXPECT_EQ(notice->getZOrder(), QuitLayer::Z_LEVEL_TIP);
    auto text = [](UITipLayer* tip, const char* name) {
        return std::string(static_cast<ve::ui::Label*>(tip->getWidgetByName(name))->getStringValue());
    };
    EXPECT_EQ(text(notice, "Label_theme"), "");
    EXPECT_EQ(text(notice, "label_center"), "Level_6_opens_the_arena");   // the last row of level 6
    EXPECT_EQ(text(notice, "Label_end"), "Reward_6");

    player.setBaseLevel(7);   // while a notice is open nothing more is shown
    runFor(1.0f);
    EXPECT_EQ(childrenOf<UITipLayer>(quit).size(), 1u);
    tap(notice->getWidgetByName("Button_queding_1"));
    EXPECT_TRUE(childrenOf<UITipLayer>(quit).empty());
    runFor(0.6f);
    notices = childrenOf<UITipLayer>(quit);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(text(notices.front(), "label_center"), "Level_7_opens_the_tower");
    EXPECT_EQ(text(notices.front(), "Label_end"), "");   // TEXT2 "nil"
    tap(notices.front()->getWidgetByName("Button_queding_1"));

    player.setBaseLevel(9);   // no row for it: logged, no notice
    runFor(0.6f);
    EXPECT_TRUE(childrenOf<UITipLayer>(quit).empty());
    EXPECT_TRUE(logged("level 9 reached: playerlvup has no row for it"));
}

TEST_F(OverlaysTest, EachLevelIsAnnouncedOnceWhateverOrderItsSyncsArriveIn)
{
    // The base level as syncs set it, one value per check (each notice closed before the next);
    // the notices that must come, by level.
    struct Case {
        const char* what;
        std::vector<int> levels;
        std::vector<int> announced;
    };
    const Case cases[] = {
        {"a stale level between two rises", {5, 6, 5, 6, 7}, {6, 7}},
        {"the level read as 0 and back", {5, 6, 0, 6, 0, 7}, {6, 7}},
        {"a negative level before login", {-1, 5, 6}, {6}},
        {"a negative level after login", {5, -3, 5, 6}, {6}},
        {"the same level twice", {5, 6, 6, 7, 7}, {6, 7}},
        {"a jump, then the levels passed", {5, 7, 6, 7}, {7}},
    };
    LogicPlayer& player = LogicPlayer::instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        player.setBaseLevel(0);
        QuitLayer* quit = QuitLayer::create();
        scene->addChild(quit, 8);
        frame();
        std::vector<int> announced;
        for (int level : c.levels) {
            player.setBaseLevel(level);
            runFor(0.6f);
            std::vector<UITipLayer*> notices = childrenOf<UITipLayer>(quit);
            ASSERT_LE(notices.size(), 1u);
            if (notices.empty())
                continue;
            announced.push_back(level);
            tap(notices.front()->getWidgetByName("Button_queding_1"));
            ASSERT_FALSE(quit->isLevelTipShown());
        }
        EXPECT_EQ(announced, c.announced);
        scene->removeChild(quit, true);
    }
}

// The notice is drawn over every screen: a screen that opens after it (and so joined the touch
// handlers later) must not take the touch meant for the notice's OK.
TEST_F(OverlaysTest, TheLevelNoticeTakesItsTouchesBeforeAScreenThatOpensAfterIt)
{
    LogicPlayer& player = LogicPlayer::instance();
    player.setBaseLevel(5);
    QuitLayer* quit = QuitLayer::create();
    scene->addChild(quit, 8);
    frame();
    runFor(0.6f);
    player.setBaseLevel(6);
    runFor(0.6f);
    std::vector<UITipLayer*> notices = childrenOf<UITipLayer>(quit);
    ASSERT_EQ(notices.size(), 1u);

    const std::string file =
        dir.write("under_1.json", layoutJson("under_1.json", {{"Button", "btn_other", 512, 307, 1024, 614}}));
    PollScreen* screen = PollScreen::create(file);
    ASSERT_NE(screen, nullptr);
    scene->addChild(screen, 1);
    frame();
    tap(notices.front()->getWidgetByName("Button_queding_1"));
    EXPECT_TRUE(childrenOf<UITipLayer>(quit).empty());
    EXPECT_FALSE(quit->isLevelTipShown());
    EXPECT_EQ(screen->others, 0);
    tap(screen->m_pOther);   // with the notice gone the screen takes its touches
    EXPECT_EQ(screen->others, 1);
}

// The quit question and the system tips are drawn over every screen as the level notice is: a
// menu screen that opens after them must not take the touch meant for their buttons.
TEST_F(OverlaysTest, TipsOverEveryScreenTakeTheirTouchesBeforeAScreenThatOpensAfterThem)
{
    SysTipLayer* tips = addSysTips();
    QuitLayer* quit = QuitLayer::create();
    scene->addChild(quit, 8);
    frame();
    SysTipLayer::showTipText("Plain words");
    director->getKeypadDispatcher()->dispatchKeypadEvent(ve::kVeKeypadBack);
    ASSERT_EQ(childrenOf<TipLayer>(tips).size(), 1u);
    ASSERT_EQ(childrenOf<TipLayer>(quit).size(), 1u);
    frame();

    MenuScreen* screen = MenuScreen::create();
    ASSERT_NE(screen, nullptr);
    scene->addChild(screen, 1);
    frame();
    tap(tipButton(childrenOf<TipLayer>(quit).front(), 1));   // cancel the quit question
    EXPECT_TRUE(childrenOf<TipLayer>(quit).empty());
    EXPECT_EQ(screen->presses, 0);
    tap(tipButton(childrenOf<TipLayer>(tips).front(), 0));
    EXPECT_TRUE(childrenOf<TipLayer>(tips).empty());
    EXPECT_EQ(screen->presses, 0);
    EXPECT_EQ(quits, 0);
    frame();
    tap(ve::VePoint(100, 100));   // with the tips gone the screen takes its touches
    EXPECT_EQ(screen->presses, 1);
}

// The quit question, a system tip and the level notice arrive in every order; however they
// arrived, the one drawn on top answers first, and the ones below answer after it. Of the quit
// question and the level notice the one asked last is on top (Escape pressed under a level
// notice asks over it); both lie over the system tips. Their buttons overlap, so a touch that
// reached a dialog under the top one would answer the wrong dialog.
TEST_F(OverlaysTest, OverlayDialogsAnswerTopFirstWhateverOrderTheyArrivedIn)
{
    const std::vector<std::vector<std::string>> orders = {
        {"quit", "tip", "level"}, {"quit", "level", "tip"}, {"tip", "quit", "level"},
        {"tip", "level", "quit"}, {"level", "quit", "tip"}, {"level", "tip", "quit"},
    };
    LogicPlayer& player = LogicPlayer::instance();
    for (const std::vector<std::string>& order : orders) {
        SCOPED_TRACE(order[0] + ", " + order[1] + ", " + order[2]);
        player.setBaseLevel(5);
        SysTipLayer* tips = addSysTips();
        QuitLayer* quit = QuitLayer::create();
        scene->addChild(quit, 8);
        frame();
        for (const std::string& dialog : order) {
            if (dialog == "quit") {
                director->getKeypadDispatcher()->dispatchKeypadEvent(ve::kVeKeypadBack);
                frame();
            } else if (dialog == "tip") {
                SysTipLayer::showTipText("Plain words");
                frame();
            } else {
                player.setBaseLevel(6);
                runFor(0.6f);   // the next level check
            }
        }
        ASSERT_EQ(childrenOf<UITipLayer>(quit).size(), 1u);
        ASSERT_EQ(childrenOf<TipLayer>(quit).size(), 1u);
        ASSERT_EQ(childrenOf<TipLayer>(tips).size(), 1u);

        auto answerNotice = [&] {
            tap(childrenOf<UITipLayer>(quit).front()->getWidgetByName("Button_queding_1"));
            EXPECT_TRUE(childrenOf<UITipLayer>(quit).empty());
            frame();
        };
        auto cancelQuestion = [&] {
            tap(tipButton(childrenOf<TipLayer>(quit).front(), 1));
            EXPECT_TRUE(childrenOf<TipLayer>(quit).empty());
            frame();
        };
        const bool questionOnTop = std::find(order.begin(), order.end(), "quit") >
                                   std::find(order.begin(), order.end(), "level");
        if (questionOnTop) {
            cancelQuestion();
            EXPECT_EQ(childrenOf<UITipLayer>(quit).size(), 1u) << "the notice stays under the question";
            answerNotice();
        } else {
            answerNotice();
            EXPECT_EQ(childrenOf<TipLayer>(quit).size(), 1u) << "the question stays under the notice";
            cancelQuestion();
        }
        EXPECT_EQ(childrenOf<TipLayer>(tips).size(), 1u);
        tap(tipButton(childrenOf<TipLayer>(tips).front(), 0));
        EXPECT_TRUE(childrenOf<TipLayer>(tips).empty());
        EXPECT_EQ(quits, 0);
        scene->removeChild(quit, true);
        scene->removeChild(tips, true);
        frame();
    }
}

// A server that sends tips faster than anyone reads them: the stack keeps the newest within its
// bound (a tip that ends the game is kept over the plain ones), each tip costs the nodes of one
// tip, the screen beneath is dimmed as under one tip, and the top tip answers at the first touch.
TEST_F(OverlaysTest, AFloodOfServerTipsKeepsABoundedStackUnderOneDim)
{
    // Floods are said by the network log, once per flood.
    qx::reportAllFaults();
    struct NetLogCapture {
        explicit NetLogCapture(std::vector<std::string>& lines)
        {
            net::setLogSink([&lines](const std::string& line) { lines.push_back(line); });
        }
        ~NetLogCapture() { net::setLogSink(nullptr); }
    } capture(logLines);
    SysTipLayer* tips = addSysTips();
    frame();
    SysTipLayer::showTipText("One tip");
    frame();
    const ve::test::Rgba underOne = readBack().at(20, 20);
    const size_t nodesOfOne = nodesUnder(tips);
    tap(tipButton(childrenOf<TipLayer>(tips).front(), 0));
    ASSERT_TRUE(childrenOf<TipLayer>(tips).empty());

    SysTipLayer::showTipAndQuit("chong_fu_deng_lu");
    size_t heapWhenFull = 0;
    for (int i = 0; i < 400; ++i) {
        if (i == 8)
            heapBytesInUse(heapWhenFull);
        SCTip tip;
        tip.set_tip(100 + i);
        SCTipWraper byId;
        byId.init(tip);
        PlayerModule::instance().msgTip(byId);
        if (i % 50 == 0)
            frame();
    }
    frame();
    const std::vector<TipLayer*> stack = childrenOf<TipLayer>(tips);
    ASSERT_EQ(stack.size(), SysTipLayer::MAX_TIPS);
    std::vector<std::string> expected = {"Logged_in_elsewhere"};
    for (int id = 500 - static_cast<int>(SysTipLayer::MAX_TIPS) + 1; id < 500; ++id)
        expected.push_back("Undefined_tip_" + std::to_string(id));
    EXPECT_EQ(tipTexts(tips), expected);
    for (TipLayer* tip : stack)
        EXPECT_EQ(tip->isDimShown(), tip == stack.back()) << tipText(tip);
    EXPECT_LE(nodesUnder(tips), 1 + SysTipLayer::MAX_TIPS * (nodesOfOne - 1));
    size_t heapAfter = 0;
    // What stays allocated does not grow with the tips dropped (the bound leaves room for the
    // GL driver's own swings; a dialog each would hold tens of megabytes).
    if (heapBytesInUse(heapAfter)) {
        EXPECT_LT(heapAfter, heapWhenFull + (size_t{8} << 20)) << (heapAfter - heapWhenFull) / 1024 << " KB more";
    }
    const ve::test::Rgba underMany = readBack().at(20, 20);
    EXPECT_NEAR(underMany.r, underOne.r, 2);
    EXPECT_NEAR(underMany.g, underOne.g, 2);
    EXPECT_NEAR(underMany.b, underOne.b, 2);

    // The top tip answers at once; the one beneath takes over the dim.
    tap(tipButton(stack.back(), 0));
    const std::vector<TipLayer*> left = childrenOf<TipLayer>(tips);
    ASSERT_EQ(left.size(), SysTipLayer::MAX_TIPS - 1);
    EXPECT_TRUE(left.back()->isDimShown());
    EXPECT_EQ(quits, 0);
    qx::reportAllFaults();
    // The game-ending tip stays: every one of the 400 but the seven beside it went unanswered.
    EXPECT_TRUE(logged("system tips: " + std::to_string(400 - (SysTipLayer::MAX_TIPS - 1)) + " dropped unanswered"));
}
