/*
 * Screen for a hero just summoned by a single summon. init loads the layout, finds every widget
 * and wires buttons and tabs, then shows the hero from its pack slot. While the screen is on
 * stage, a timer refreshes the tab counts every TIME_INTERVAL. Every button or tab press leaves,
 * either for the summon entry of an egg or for the main map.
 */
#include "Classes/summons/YingLingDianInfoLayer.h"

#include "Classes/common/ScreenLayout.h"
#include "Classes/core/CreateNode.h"
#include "Classes/core/GameMainScene.h"
#include "Classes/core/Screens.h"
#include "Classes/summons/SummonRules.h"
#include "Classes/summons/YingLingDianTypeLayerNew.h"
#include "engine/armature/VeArmature.h"
#include "engine/armature/VeArmatureAnimation.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/TouchGroup.h"

using namespace summonrules;

YingLingDianInfoLayer* YingLingDianInfoLayer::create(int type, int servantIndex)
{
    return createNode<YingLingDianInfoLayer>(type, servantIndex);
}

bool YingLingDianInfoLayer::init(int type, int servantIndex)
{
    if (!VeLayer::init())
        return false;
    m_nServantIndex = servantIndex;
    // The free summon types 4 and 5 map to the coin and diamond eggs. Anything outside 1..3 falls
    // back to the coin egg, so m_tabs always gets a known type.
    m_nEggType = eggTypeOf(type);
    if (m_nEggType < EGG_COIN || m_nEggType > EGG_FRIEND)
        m_nEggType = EGG_COIN;
    ScreenLayout layout;
    uiLayer = layout.loadIntoNewGroup(this, LAYOUT_FILE);
    if (!uiLayer)
        return false;
    m_pFigureBg = layout.find<ve::ui::Widget>("img_yinglingButBg");
    m_pBtnClose = layout.find<ve::ui::Widget>("btn_close");
    m_pBtnSummonClose = layout.find<ve::ui::Widget>("btn_summon_close");
    m_pBtnSummonContinue = layout.find<ve::ui::Widget>("btn_summon_continue");
    m_tabs.find(layout);
    m_details.find(layout);
    // find leaves a null pointer for a missing widget, and ok() catches that before the loops
    // below call through the pointers.
    if (!layout.ok())
        return false;
    uiLayer->getRootWidget()->setName(ROOT_NAME);

    // Both close buttons share one handler with the continue button; menuEvent tells them apart by
    // sender.
    for (ve::ui::Widget* w : {m_pBtnClose, m_pBtnSummonClose, m_pBtnSummonContinue}) {
        w->setTouchEnabled(true);
        w->addTouchEventListener(this, toucheventselector(YingLingDianInfoLayer::menuEvent));
    }
    for (int t : {EGG_FRIEND, EGG_COIN, EGG_DIAMOND}) {
        m_tabs.tab(t)->setTouchEnabled(true);
        m_tabs.tab(t)->addTouchEventListener(this, toucheventselector(YingLingDianInfoLayer::menuTabEvent));
    }
    // The hero is shown before the tabs and guide step, so the figure and details are in place
    // when the guide looks at the screen.
    showServantInfo();
    refreshEggType();
    showCurrentGuideStep();
    return true;
}

void YingLingDianInfoLayer::onEnter()
{
    UIBaseGuideLayer::onEnter();
    // Summon notices are switched on only while the screen is on stage; onExit switches them off
    // again in reverse order.
    sendSummonNotices(true);
    schedule(schedule_selector(YingLingDianInfoLayer::updateTime), TIME_INTERVAL);
}

void YingLingDianInfoLayer::onExit()
{
    // The timer is stopped before the notices go off and before the base class leaves the stage,
    // so no tick runs on a screen that is leaving.
    unschedule(schedule_selector(YingLingDianInfoLayer::updateTime));
    sendSummonNotices(false);
    UIBaseGuideLayer::onExit();
}

void YingLingDianInfoLayer::showServantInfo()
{
    SummonedHero hero;
    // A negative slot or a slot with no hero leaves the figure area and details as the layout has
    // them.
    if (m_nServantIndex < 0 || !loadSummonedHero(static_cast<unsigned int>(m_nServantIndex), hero))
        return;
    if (ve::extension::VeArmature* figure = createHeroFigure(hero)) {
        figure->getAnimation()->playWithIndex(0);
        figure->setScale(1.0f);
        figure->setPosition(ve::VePoint(0, 0));
        // The figure sits at the origin of the background widget and plays its first movement at
        // full scale.
        m_pFigureBg->addNode(figure);
    }
    m_details.show(hero, false);
}

void YingLingDianInfoLayer::refreshEggType() { m_tabs.showEggType(m_nEggType); }

// Runs every TIME_INTERVAL to keep the tab counts, such as the free-summon countdown, current for
// the egg shown.
void YingLingDianInfoLayer::updateTime(float) { m_tabs.showCounts(m_nEggType); }

void YingLingDianInfoLayer::menuEvent(ve::VeObject* sender, ve::ui::TouchEventType type)
{
    if (type != ve::ui::TOUCH_EVENT_ENDED)
        return;
    onGuideWidgetTouched();
    // Only continue goes back to the summon entry of the same egg. Both close buttons lead to the
    // main map.
    if (sender == m_pBtnSummonContinue)
        GameMainScene::switchActiveLayer(YingLingDianTypeLayerNew::create(m_nEggType), true);
    else
        GameMainScene::switchActiveLayer(screens::MainMapLayer.create(), true);
}

void YingLingDianInfoLayer::menuTabEvent(ve::VeObject* sender, ve::ui::TouchEventType type)
{
    if (type != ve::ui::TOUCH_EVENT_ENDED)
        return;
    onGuideWidgetTouched();
    const int tabType = m_tabs.eggTypeOfTab(sender);
    // 0 means the sender is not one of the egg tabs.
    if (tabType == 0)
        return;
    m_nEggType = tabType;
    // Changing egg leaves this page for that egg's summon entry instead of redrawing in place.
    GameMainScene::switchActiveLayer(YingLingDianTypeLayerNew::create(m_nEggType), true);
}
