// The wait the diamond shop shows while the store works on a purchase, in the running game
// scene: the kit's purchase-wait layout over the active screen, dimming it and taking its
// touches, with the loading animation playing in the middle; hiding it takes it away.
#include "tests/Classes/common/ScreenTestSupport.h"

#include "Classes/core/GameMainScene.h"
#include "Classes/core/Purchase.h"
#include "engine/armature/VeArmature.h"
#include "engine/armature/VeArmatureAnimation.h"
#include "engine/core/VeArray.h"
#include "engine/ui/Button.h"
#include "engine/ui/TouchGroup.h"

using namespace screentest;

namespace {
int brightness(const ve::test::Rgba& p) { return p.r + p.g + p.b; }
} // namespace

class PurchaseWaitTest : public ScreenTest {};

TEST_F(PurchaseWaitTest, ShowsTheWaitLayoutWithItsLoadingAnimation)
{
    ASSERT_NE(runGameScene(), nullptr);
    ve::VeLayer* screen = GameMainScene::getActiveLayer();
    ASSERT_NE(screen, nullptr);
    // A button of the screen below, to see that the wait takes the touch.
    int pressed = 0;
    struct Counter : ve::VeObject {
        int* count = nullptr;
        void onTouch(ve::VeObject*, ve::ui::TouchEventType type)
        {
            if (type == ve::ui::TOUCH_EVENT_ENDED)
                ++*count;
        }
    } counter;
    counter.count = &pressed;
    ve::ui::TouchGroup* below = ve::ui::TouchGroup::create();
    ve::ui::Button* button = ve::ui::Button::create();
    button->loadTextures("gameui/button.png", "", "");
    button->setPosition(ve::VePoint(200, 100));
    button->setTouchEnabled(true);
    button->addTouchEventListener(&counter, toucheventselector(Counter::onTouch));
    below->addWidget(button);
    screen->addChild(below, 10);
    frame();
    tap(ve::VePoint(200, 100));
    ASSERT_EQ(pressed, 1);
    const ve::test::Frame before = readBack();

    Purchase::instance().showWait();
    auto* wait = dynamic_cast<ve::ui::TouchGroup*>(Purchase::instance().getWaitPanel());
    ASSERT_NE(wait, nullptr);
    EXPECT_EQ(wait->getParent(), screen);
    EXPECT_EQ(wait->getZOrder(), Purchase::Z_WAIT);
    ve::ui::Widget* panel = wait->getWidgetByName("Panel");
    ASSERT_NE(panel, nullptr) << "the root of " << Purchase::WAIT_LAYOUT;
    ve::extension::VeArmature* loading = nullptr;
    ve::VeArray* nodes = panel->getNodes();
    for (unsigned i = 0; nodes && i < nodes->count(); ++i) {
        if (auto* armature = dynamic_cast<ve::extension::VeArmature*>(nodes->objectAtIndex(i)))
            loading = armature;
    }
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->getName(), "loading");
    EXPECT_TRUE(loading->isVisible());
    EXPECT_TRUE(loading->getAnimation()->isPlaying());
    EXPECT_EQ(loading->getPosition().x, 512);
    EXPECT_EQ(loading->getPosition().y, 307);

    frame();
    const ve::test::Frame shown = readBack();
    // Dimmed all over, away from the animation.
    for (const auto& [x, y] : {std::pair{8, 8}, std::pair{1000, 600}, std::pair{200, 514}})
        EXPECT_LT(brightness(shown.at(x, y)), brightness(before.at(x, y))) << x << "," << y;
    tap(ve::VePoint(200, 100));
    EXPECT_EQ(pressed, 1) << "the wait takes the touches of the screen below";

    wait->retain();
    Purchase::instance().hideWait();
    EXPECT_FALSE(Purchase::instance().isWaitShown());
    EXPECT_EQ(wait->getParent(), nullptr);
    wait->release();
    frame();
    tap(ve::VePoint(200, 100));
    EXPECT_EQ(pressed, 2);
}

// The wait goes over the pop-up that asked for the payment, whatever lies above the active
// screen; and a payment whose receipt awaits its answer lets no other start.
TEST_F(PurchaseWaitTest, CoversTheAskerAndStartsOnePaymentAtATime)
{
    ASSERT_NE(runGameScene(), nullptr);
    ve::VeLayer* screen = GameMainScene::getActiveLayer();
    ASSERT_NE(screen, nullptr);
    ve::ui::TouchGroup* shop = ve::ui::TouchGroup::create();
    screen->addChild(shop, 3000);
    Purchase& purchase = Purchase::instance();
    purchase.showWait(shop);
    ASSERT_NE(purchase.getWaitPanel(), nullptr);
    EXPECT_EQ(purchase.getWaitPanel()->getParent(), shop);
    purchase.hideWait();

    purchase.setReceiptSent(5);
    EXPECT_TRUE(purchase.isBusy());
    EXPECT_FALSE(purchase.buy(1));
    EXPECT_TRUE(logged("a payment is in progress; product 1 is not bought again"));
    purchase.setState(2);   // the answer was read: the next pack may be bought
    EXPECT_FALSE(purchase.isBusy());
    purchase.forgetRequest();
    EXPECT_EQ(purchase.getState(), 0);
}
