/*
 * Builds the money bar from its layout, shows stamina against the level's cap, coins and diamonds,
 * and refreshes them every 0.3 s while the bar is on stage. Each buy button, on release, creates a
 * purchase dialog and hands it to openOnScreen, which adds it to the screen that holds the bar
 * rather than to the bar itself.
 */
#include "Classes/home/MainMenuMoney.h"

#include "Classes/common/NumberText.h"
#include "Classes/common/ScreenLayout.h"
#include "Classes/core/CreateNode.h"
#include "Classes/core/LogicPlayer.h"
#include "Classes/core/Screens.h"
#include "cscommon/table/MasterTable.h"
#include "engine/core/VeDirector.h"
#include "engine/input/VeTouchDispatcher.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/TouchGroup.h"

MainMenuMoney* MainMenuMoney::create() { return createNode<MainMenuMoney>(); }

bool MainMenuMoney::init()
{
    if (!VeLayer::init())
        return false;
    ScreenLayout layout;
    m_pUILayer = layout.loadIntoNewGroup(this, LAYOUT_FILE);
    if (!m_pUILayer)
        return false;
    m_pLabPhysical = layout.find<ve::ui::Label>("lab_Physical");
    m_pLabMoneyCoin = layout.find<ve::ui::Label>("lab_MoneyCoin");
    m_pLabMoneyDiamond = layout.find<ve::ui::Label>("lab_MoneyDiamond");
    auto* buyDiamond = layout.find<ve::ui::Button>("btn_buyDiamond");
    auto* buyCoin = layout.find<ve::ui::Button>("btn_buyCoin");
    auto* buyPhysical = layout.find<ve::ui::Button>("btn_buyPhysical");
    // The three buttons are only used after every lookup has been checked here.
    if (!layout.ok())
        return false;
    buyDiamond->addTouchEventListener(this, toucheventselector(MainMenuMoney::menuEventBuyDiamond));
    buyCoin->addTouchEventListener(this, toucheventselector(MainMenuMoney::menuEventBuyCoin));
    buyPhysical->addTouchEventListener(this, toucheventselector(MainMenuMoney::menuEventBuyPhysical));
    // Fills the labels at once instead of waiting for the first scheduled tick.
    updateMoney(0);
    return true;
}

void MainMenuMoney::onEnter()
{
    VeLayer::onEnter();
    schedule(schedule_selector(MainMenuMoney::updateMoney), MONEY_INTERVAL);
}

void MainMenuMoney::onExit()
{
    // Unregisters this layer from the director's touch dispatcher before it leaves the stage.
    ve::VeDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
    unschedule(schedule_selector(MainMenuMoney::updateMoney));
    VeLayer::onExit();
}

void MainMenuMoney::updateMoney(float)
{
    LogicPlayer& player = LogicPlayer::instance();
    // The master row is looked up on every tick, so after a level-up the stamina cap follows the
    // new level.
    const MasterElement master = MasterTable::instance()->getMasterElement(player.getBaseLevel());
    setNumberPairLabel(m_pLabPhysical, player.getBasePhysical(), master.PHY, "money bar: stamina");
    setNumberLabel(m_pLabMoneyCoin, player.getMoneyCoin(), "money bar: coins");
    setNumberLabel(m_pLabMoneyDiamond, player.getMoneyDiamond(), "money bar: diamonds");
}

void MainMenuMoney::openOnScreen(ve::VeLayer* dialog, int zOrder)
{
    ve::VeNode* screen = getParent();
    // Nothing is added when the bar has no parent yet or the dialog could not be created.
    if (dialog && screen)
        screen->addChild(dialog, zOrder);
}

// Every VIP function is open, so the coin and stamina dialogs need no VIP check.
void MainMenuMoney::menuEventBuyDiamond(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (type == ve::ui::TOUCH_EVENT_ENDED)
        openOnScreen(screens::BuyDiamondLayer.create(), Z_SHOP);
}

void MainMenuMoney::menuEventBuyCoin(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (type == ve::ui::TOUCH_EVENT_ENDED)
        openOnScreen(screens::BuyCoinTipLayer.create(), Z_SHOP);
}

void MainMenuMoney::menuEventBuyPhysical(ve::VeObject*, ve::ui::TouchEventType type)
{
    // The stamina dialog goes at z 10000, above the shop dialogs at 3000.
    if (type == ve::ui::TOUCH_EVENT_ENDED)
        openOnScreen(screens::BuyPhysicalTipLayer.create(), Z_BUY_STAMINA);
}
