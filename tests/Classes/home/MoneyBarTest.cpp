// The money bar on a screen of the running game: a tip opened on the screen dims and covers it,
// its three figures stay inside their boxes however long they grow, and the friends panel and
// its title start below it.
#include "tests/Classes/common/ScreenTestSupport.h"

#include "Classes/common/UITipLayer.h"
#include "Classes/core/GameMainScene.h"
#include "Classes/core/LogicPlayer.h"
#include "Classes/core/Screens.h"
#include "Classes/home/MainMenuMoney.h"
#include "engine/ui/Label.h"
#include "engine/ui/TouchGroup.h"

#include <cstdint>

using namespace screentest;

namespace {

class MoneyBarTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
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
        ve::VeLayer* screen = ve::VeLayer::create();
        GameMainScene::switchActiveLayer(screen, true);
        frame();
        const auto bars = childrenOf<MainMenuMoney>(screen);
        EXPECT_EQ(bars.size(), 1u);
        return bars.empty() ? nullptr : bars.front();
    }

    static ve::ui::Widget* widget(MainMenuMoney* bar, const char* name)
    {
        const auto groups = childrenOf<ve::ui::TouchGroup>(bar);
        return groups.empty() ? nullptr : groups.front()->getWidgetByName(name);
    }

    int brightnessAt(const ve::VePoint& p)
    {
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
    EXPECT_LT(brightnessAt(at), clear * 3 / 4) << "the bar's buy button is drawn under the tip's dimming";

    tap(at);
    frame();
    EXPECT_EQ(GameMainScene::getActiveLayer()->getChildrenCount(), 2u) << "the tip takes the touch, no shop opens";
}

TEST_F(MoneyBarTest, FiguresOfSevenAndTenDigitsStayInTheirBoxes)
{
    LogicPlayer& player = LogicPlayer::instance();
    player.setBasePhysical(INT32_MAX);
    player.setMoneyCoin(1234567);
    player.setMoneyDiamond(INT32_MAX);
    MainMenuMoney* bar = openScreenWithBar();
    ASSERT_NE(bar, nullptr);
    for (const char* name : {"lab_Physical", "lab_MoneyCoin", "lab_MoneyDiamond"}) {
        auto* label = dynamic_cast<ve::ui::Label*>(widget(bar, name));
        ASSERT_NE(label, nullptr) << name;
        EXPECT_LE(label->getContentSize().width * label->getScaleX(), label->getCustomSize().width + 0.01f)
            << name << " shows " << label->getStringValue();
    }
    EXPECT_STREQ(dynamic_cast<ve::ui::Label*>(widget(bar, "lab_MoneyCoin"))->getStringValue(), "1234567");

    // Negative amounts from the server are shown as none, and said so in the log.
    player.setMoneyCoin(INT32_MIN);
    runFor(MainMenuMoney::MONEY_INTERVAL + 0.05f);
    EXPECT_STREQ(dynamic_cast<ve::ui::Label*>(widget(bar, "lab_MoneyCoin"))->getStringValue(), "0");
    EXPECT_TRUE(logged("money bar: coins: -2147483648"));
}

TEST_F(MoneyBarTest, TheFriendsPanelAndItsTitleStartBelowTheBar)
{
    GameMainScene::switchActiveLayer(screens::FriendListUILayer.create(), true);
    frame();
    ve::VeLayer* screen = GameMainScene::getActiveLayer();
    const auto bars = childrenOf<MainMenuMoney>(screen);
    ASSERT_EQ(bars.size(), 1u);
    const float barBottom = bars.front()->getPositionY();
    auto* friends = dynamic_cast<ve::ui::TouchGroup*>(screen);
    ASSERT_NE(friends, nullptr);
    for (const char* name : {"deco_panel", "deco_title"}) {
        ve::ui::Widget* w = friends->getWidgetByName(name);
        ASSERT_NE(w, nullptr) << name;
        const ve::VeRect box = w->boundingBox();
        const float top = w->getParent()->convertToWorldSpace(ve::VePoint(0, box.getMaxY())).y;
        EXPECT_LE(top, barBottom) << name;
    }
}
