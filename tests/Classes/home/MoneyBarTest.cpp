// The money bar on a screen of the running game: a tip opened on the screen dims and covers it,
// and so does every pop-up the hero, summon and training screens open; its three figures stay
// inside their boxes however long they grow, and the friends panel and its title start below it.
#include "tests/Classes/common/ScreenTestSupport.h"

#include "Classes/common/UITipLayer.h"
#include "Classes/core/GameMainScene.h"
#include "Classes/core/LogicPlayer.h"
#include "Classes/core/Screens.h"
#include "Classes/heroes/BuyDiamondLayer.h"
#include "Classes/heroes/HeroServantShowTipLayer.h"
#include "Classes/heroes/StarterSelLayer.h"
#include "Classes/home/MainMenuMoney.h"
#include "Classes/summons/YingLingDianTypeLayerNew.h"
#include "Classes/training/HeroSkillTrain.h"
#include "cscommon/msg/dbsync.pb.h"
#include "engine/ui/Label.h"
#include "engine/ui/TouchGroup.h"

#include <cstdint>
#include <functional>

using namespace screentest;

namespace {

// The fixture runs the game scene with the player at level 5. Its teardown puts the level,
// stamina, coins and diamonds that the tests change back to zero, then runs the base teardown
// last.
class MoneyBarTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // A fatal failure in the base setup leaves no scene to run, so setup stops here instead of
        // asserting on top of it.
        if (HasFatalFailure())
            return;
        ASSERT_NE(runGameScene(), nullptr);
        LogicPlayer::instance().setBaseLevel(5);
    }
    void TearDown() override
    {
        LogicPlayer& player = LogicPlayer::instance();
        player.setBaseLevel(0);
        player.setBasePhysical(0);
        player.setMoneyCoin(0);
        player.setMoneyDiamond(0);
        ScreenTest::TearDown();
    }

    // A bare screen switched in with the money bar, as every screen but the login road's is.
    MainMenuMoney* openScreenWithBar()
    {
        // The bar is not added by this layer; it is expected to appear after the switch and one
        // frame. A count other than one records a failure. If no bar is found, null is returned.
        ve::VeLayer* screen = ve::VeLayer::create();
        GameMainScene::switchActiveLayer(screen, true);
        frame();
        const auto bars = childrenOf<MainMenuMoney>(screen);
        EXPECT_EQ(bars.size(), 1u);
        return bars.empty() ? nullptr : bars.front();
    }

    static ve::ui::Widget* widget(MainMenuMoney* bar, const char* name)
    {
        // The bar's widgets are looked up in its first touch group only. A bar without a touch
        // group gives null.
        const auto groups = childrenOf<ve::ui::TouchGroup>(bar);
        return groups.empty() ? nullptr : groups.front()->getWidgetByName(name);
    }

    static MainMenuMoney* barOf(ve::VeNode* screen)
    {
        const auto bars = childrenOf<MainMenuMoney>(screen);
        // Unlike openScreenWithBar this records nothing itself; it gives null unless exactly one
        // bar is found, so two bars also fail the caller's assert.
        return bars.size() == 1 ? bars.front() : nullptr;
    }

    // The widget of a name in the first touch group of a screen that has it.
    static ve::ui::Widget* screenWidget(ve::VeNode* screen, const char* name)
    {
        // Touch groups among the screen's children are searched first. Only when none has the name
        // is the screen itself tried, and only if it is a touch group.
        for (ve::ui::TouchGroup* group : childrenOf<ve::ui::TouchGroup>(screen)) {
            if (ve::ui::Widget* w = group->getWidgetByName(name))
                return w;
        }
        auto* self = dynamic_cast<ve::ui::TouchGroup*>(screen);
        return self ? self->getWidgetByName(name) : nullptr;
    }

    // The player's first pack slot holds a hero of the id, with two skills.
    static void heroInFirstSlot(int id)
    {
        PBPlayerServantCore hero;
        hero.set_idtype(id);
        hero.set_level(3);
        // Six skill entries are set: two real ids, two 0 entries and two -1 entries.
        for (int skill : {1001, 1002, 0, 0, -1, -1})
            hero.add_skillid(skill);
        PBPlayerServantCoreWraper record;
        record.init(hero);
        LogicPlayer::instance().setServantPack(0, record);
    }

    int brightnessAt(const ve::VePoint& p)
    {
        // Readback rows count down from the top of a 614-high screen, so the y-up point is
        // flipped. For example, y 600 reads row 14. Brightness is the plain sum of the three
        // channels.
        const ve::test::Rgba c = readBack().at(static_cast<int>(p.x), static_cast<int>(614 - p.y));
        return c.r + c.g + c.b;
    }
};

} // namespace

TEST_F(MoneyBarTest, ATipOnTheScreenDimsAndCoversTheBar)
{
    MainMenuMoney* bar = openScreenWithBar();
    ASSERT_NE(bar, nullptr);
    ve::ui::Widget* buy = widget(bar, "btn_buyDiamond");
    ASSERT_NE(buy, nullptr);
    const ve::VePoint at = centreOf(buy);
    const int clear = brightnessAt(at);

    // As the screens add their questions: on the active layer at z-order 1000.
    UITipLayer* tip = UITipLayer::createTip(UITipLayer::BUTTONS_CONFIRM, "A question", CallbackListener());
    ASSERT_NE(tip, nullptr);
    GameMainScene::getActiveLayer()->addChild(tip, 1000);
    frame();
    // Integer arithmetic: an unmasked sum of 600 must fall below 450 under the tip.
    EXPECT_LT(brightnessAt(at), clear * 3 / 4) << "the bar's buy button is drawn under the tip's dimming";

    tap(at);
    frame();
    // The screen should hold just the bar and the tip; a shop opened by the tap would add a third
    // child.
    EXPECT_EQ(GameMainScene::getActiveLayer()->getChildrenCount(), 2u) << "the tip takes the touch, no shop opens";
}

TEST_F(MoneyBarTest, PopUpsOfTheHeroSummonAndTrainingScreensCoverTheBar)
{
    LogicPlayer& player = LogicPlayer::instance();
    struct Case {
        const char* what;
        std::function<ve::VeLayer*()> open;          // the screen, with its player data set
        std::function<void(ve::VeLayer*)> popUp;     // what the player does to open the pop-up
        std::function<bool(ve::VeLayer*)> isOpen;
    };
    const Case cases[] = {
        {"a summon's price tip",
         [&] {
             // No coins before the img_ten tap; the check below looks only for a UITipLayer child.
             player.setMoneyCoin(0);
             return YingLingDianTypeLayerNew::create(1);
         },
         [&](ve::VeLayer* screen) { tap(centreOf(screenWidget(screen, "img_ten"))); },
         [](ve::VeLayer* screen) { return !childrenOf<UITipLayer>(screen).empty(); }},
        {"the hero page over the starter picker",
         [&] {
             heroInFirstSlot(900001);
             // Battle array 0 gets the pack slot 0 hero in its first place and -1 in the other
             // nine. The picker is pointed at that same array.
             player.setBattleArray(0, 0, {0, -1, -1, -1, -1, -1, -1, -1, -1, -1});
             StarterSelLayer* picker = StarterSelLayer::create();
             if (picker)
                 picker->setArrayIndex(0);
             return picker;
         },
         [&](ve::VeLayer* screen) { tap(centreOf(screenWidget(screen, "starter1"))); },
         [](ve::VeLayer* screen) { return !childrenOf<HeroServantShowTipLayer>(screen).empty(); }},
        {"a training's result",
         [&] {
             heroInFirstSlot(900002);
             // System time 100000 against an end time of 99000 means slot 0's training ended 1000
             // units ago.
             player.setSysTime(100000);
             PBTrainSlot slot;
             slot.set_isopened(1);
             slot.set_trainservantindex(0);
             slot.set_endtime(99000);
             PBTrainSlotWraper done;
             done.init(slot);
             player.setTrain(0, done);
             // Slots 1 to 4 are emptied so that only slot 0 can yield a result.
             for (int i = 1; i < 5; ++i)
                 player.setTrain(i, PBTrainSlotWraper());
             return HeroSkillTrain::create();
         },
         // As the result check's timer does once the server has answered (no server here).
         [&](ve::VeLayer* screen) { static_cast<HeroSkillTrain*>(screen)->checkTrainResult(0); },
         [](ve::VeLayer* screen) { return screenWidget(screen, "explabel") != nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ve::VeLayer* screen = c.open();
        ASSERT_NE(screen, nullptr);
        GameMainScene::switchActiveLayer(screen, true);
        // The 1.2 seconds of frames pass before the unmasked brightness is read for this screen.
        runFor(1.2f);
        MainMenuMoney* bar = barOf(screen);
        ASSERT_NE(bar, nullptr);
        const ve::VePoint at = centreOf(widget(bar, "btn_buyDiamond"));
        const int clear = brightnessAt(at);

        c.popUp(screen);
        frame();
        ASSERT_TRUE(c.isOpen(screen)) << "the pop-up did not open";
        EXPECT_LT(brightnessAt(at), clear * 3 / 4) << "the bar's buy button is drawn under the pop-up's dimming";
        tap(at);
        frame();
        // An empty list of BuyDiamondLayer children shows that the buy button's tap never reached
        // the bar.
        EXPECT_TRUE(childrenOf<BuyDiamondLayer>(screen).empty()) << "the pop-up takes the touch, no shop opens";
    }
}

TEST_F(MoneyBarTest, FiguresOfSevenAndTenDigitsStayInTheirBoxes)
{
    LogicPlayer& player = LogicPlayer::instance();
    // INT32_MAX is ten digits, the longest a 32-bit field gives. The coin amount is seven digits.
    player.setBasePhysical(INT32_MAX);
    player.setMoneyCoin(1234567);
    player.setMoneyDiamond(INT32_MAX);
    MainMenuMoney* bar = openScreenWithBar();
    ASSERT_NE(bar, nullptr);
    for (const char* name : {"lab_Physical", "lab_MoneyCoin", "lab_MoneyDiamond"}) {
        auto* label = dynamic_cast<ve::ui::Label*>(widget(bar, name));
        ASSERT_NE(label, nullptr) << name;
        // The drawn width is the content width times the x scale. It must fit the label's custom
        // box, allowing 0.01 for float rounding.
        EXPECT_LE(label->getContentSize().width * label->getScaleX(), label->getCustomSize().width + 0.01f)
            << name << " shows " << label->getStringValue();
    }
    EXPECT_STREQ(dynamic_cast<ve::ui::Label*>(widget(bar, "lab_MoneyCoin"))->getStringValue(), "1234567");

    // Negative amounts from the server are shown as none, and said so in the log.
    player.setMoneyCoin(INT32_MIN);
    // One full MONEY_INTERVAL plus a margin lets the bar's timer read the new balance at least
    // once.
    runFor(MainMenuMoney::MONEY_INTERVAL + 0.05f);
    EXPECT_STREQ(dynamic_cast<ve::ui::Label*>(widget(bar, "lab_MoneyCoin"))->getStringValue(), "0");
    // The log keeps the raw value even though the label shows 0.
    EXPECT_TRUE(logged("money bar: coins: -2147483648"));
}

TEST_F(MoneyBarTest, TheFriendsPanelAndItsTitleStartBelowTheBar)
{
    GameMainScene::switchActiveLayer(screens::FriendListUILayer.create(), true);
    frame();
    ve::VeLayer* screen = GameMainScene::getActiveLayer();
    const auto bars = childrenOf<MainMenuMoney>(screen);
    ASSERT_EQ(bars.size(), 1u);
    // The bar's y position is taken as its bottom edge.
    const float barBottom = bars.front()->getPositionY();
    auto* friends = dynamic_cast<ve::ui::TouchGroup*>(screen);
    ASSERT_NE(friends, nullptr);
    for (const char* name : {"deco_panel", "deco_title"}) {
        ve::ui::Widget* w = friends->getWidgetByName(name);
        ASSERT_NE(w, nullptr) << name;
        const ve::VeRect box = w->boundingBox();
        // The bounding box is in the parent's space, so its top is converted through the parent
        // before it is compared with the bar's world position.
        const float top = w->getParent()->convertToWorldSpace(ve::VePoint(0, box.getMaxY())).y;
        EXPECT_LE(top, barBottom) << name;
    }
}
