/*
 * Runs the summon entry screen, from the tap on a summon button to the switch into the single or
 * ten summon screen. init loads the layout, wires the two summon images and the three egg tabs to
 * menuSummonEvent, and paints the chosen egg through refreshEggType. While the screen is on stage,
 * updateTime runs every TIME_INTERVAL seconds to refresh the friend points, the free countdown and
 * the pool counts, and it is also the clock of a pending summon. A press goes through startSummon,
 * which either shows a price tip or plays the summon animation and sets m_bSummonPending; once the
 * animation's length has passed, sendSummon sends the request and opens the next screen.
 */
#include "Classes/summons/YingLingDianTypeLayerNew.h"

#include "Classes/common/ScreenLayout.h"
#include "Classes/core/CreateNode.h"
#include "Classes/common/UITipLayer.h"
#include "Classes/core/GameLogLayer.h"
#include "Classes/core/GameMainScene.h"
#include "Classes/core/LogicPlayer.h"
#include "Classes/core/Screens.h"
#include "Classes/modules/EggModule.h"
#include "Classes/summons/SummonRules.h"
#include "Classes/summons/YingLingDianOneLayer.h"
#include "Classes/summons/YingLingDianTenLayer.h"
#include "cscommon/table/EggTable.h"
#include "cscommon/table/UITextTableUtil.h"
#include "engine/studio/ActionManagerEx.h"
#include "engine/studio/ActionObject.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Label.h"
#include "engine/ui/LabelAtlas.h"
#include "engine/ui/TouchGroup.h"

#include <vector>

using namespace summonrules;

YingLingDianTypeLayerNew* YingLingDianTypeLayerNew::create(int type)
{
    return createNode<YingLingDianTypeLayerNew>(type);
}

bool YingLingDianTypeLayerNew::init(int type)
{
    if (!VeLayer::init())
        return false;
    // A type outside EGG_COIN..EGG_FRIEND is logged and shown as the coin egg rather than failing,
    // so init fails only on the layout.
    if (type < EGG_COIN || type > EGG_FRIEND) {
        GAME_LOG("summon screen asked for egg type %d; showing the coin egg", type);
        type = EGG_COIN;
    }
    m_nEggType = type;
    ScreenLayout layout;
    uiLayer = layout.loadIntoNewGroup(this, LAYOUT_FILE);
    if (!uiLayer)
        return false;
    m_pImgOne = layout.find<ve::ui::ImageView>("img_one");
    m_pImgTen = layout.find<ve::ui::ImageView>("img_ten");
    m_pImgConsumeOne = layout.find<ve::ui::ImageView>("img_consume_one");
    m_pImgConsumeTen = layout.find<ve::ui::ImageView>("img_consume_ten");
    m_pLabConsumeOne = layout.find<ve::ui::Label>("lab_consume_one");
    m_pLabConsumeTen = layout.find<ve::ui::Label>("lab_consume_ten");
    m_pLabTime = layout.find<ve::ui::Label>("Lab_time");
    m_pLabHou = layout.find<ve::ui::Widget>("Lab_hou");
    m_pLabXian = layout.find<ve::ui::Widget>("Lab_xian");
    m_pLabMianfei = layout.find<ve::ui::Widget>("Lab_mianfei");
    m_pPanelFriend = layout.find<ve::ui::Widget>("Panel_friend");
    m_pAtlasFriend = layout.find<ve::ui::LabelAtlas>("AtlasLabel_friend");
    m_pBtnClose = layout.find<ve::ui::Widget>("btn_close");
    m_tabs.find(layout);
    // Checked once after every lookup, including the tabs' own, so no widget above is used unless
    // all were found.
    if (!layout.ok())
        return false;
    // The name startSummon looks up the summon animation under (ROOT_NAME) in the action manager.
    uiLayer->getRootWidget()->setName(ROOT_NAME);

    // All five widgets share one handler; menuSummonEvent tells the summon images from the tabs by
    // the sender.
    for (ve::ui::Widget* w : std::vector<ve::ui::Widget*>{m_pImgOne, m_pImgTen, m_tabs.tab(EGG_FRIEND),
                                                          m_tabs.tab(EGG_COIN), m_tabs.tab(EGG_DIAMOND)}) {
        w->setTouchEnabled(true);
        w->addTouchEventListener(this, toucheventselector(YingLingDianTypeLayerNew::menuSummonEvent));
    }
    m_pBtnClose->setTouchEnabled(true);
    m_pBtnClose->addTouchEventListener(this, toucheventselector(YingLingDianTypeLayerNew::menuCloseEvent));

    refreshEggType();
    showCurrentGuideStep();
    updateTime(0);
    return true;
}

void YingLingDianTypeLayerNew::onEnter()
{
    UIBaseGuideLayer::onEnter();
    sendSummonNotices(true);
    schedule(schedule_selector(YingLingDianTypeLayerNew::updateTime), TIME_INTERVAL);
}

void YingLingDianTypeLayerNew::onExit()
{
    unschedule(schedule_selector(YingLingDianTypeLayerNew::updateTime));
    sendSummonNotices(false);
    UIBaseGuideLayer::onExit();
}

// All three countdown labels are shown first; the friend egg hides them below, and for coin and
// diamond the updateTime(0) call at the end picks which of Lab_hou and Lab_xian stays.
void YingLingDianTypeLayerNew::refreshEggType()
{
    m_pLabTime->setVisible(true);
    m_pLabHou->setVisible(true);
    m_pLabMianfei->setVisible(true);
    m_tabs.showEggType(m_nEggType);
    const std::string icon = currencyIcon(m_nEggType);
    m_pImgConsumeOne->loadTexture(icon.c_str());
    m_pImgConsumeTen->loadTexture(icon.c_str());
    m_pImgOne->loadTexture(singleButtonImage(m_nEggType).c_str());
    m_pImgTen->loadTexture(tenButtonImage(m_nEggType).c_str());
    if (m_nEggType == EGG_FRIEND) {
        for (ve::ui::Widget* w : {static_cast<ve::ui::Widget*>(m_pLabTime), m_pLabHou, m_pLabXian, m_pLabMianfei})
            w->setVisible(false);
        m_pPanelFriend->setVisible(true);
        m_pAtlasFriend->setStringValue(std::to_string(LogicPlayer::instance().getMoneyFriendPoint()));
    } else {
        m_pPanelFriend->setVisible(false);
    }
    // MONEY1 is the single price and MONEY2 the ten price, the same pair startSummon passes to
    // decideSummon.
    const EggElement egg = EggTable::instance()->getEggElement(m_nEggType);
    m_pLabConsumeOne->setText(std::to_string(egg.MONEY1));
    m_pLabConsumeTen->setText(std::to_string(egg.MONEY2));
    updateTime(0);
}

void YingLingDianTypeLayerNew::updateTime(float dt)
{
    LogicPlayer& player = LogicPlayer::instance();
    if (m_pAtlasFriend->isVisible())
        m_pAtlasFriend->setStringValue(std::to_string(player.getMoneyFriendPoint()));
    // A negative time left means the free summon is due: Lab_xian replaces Lab_hou and the single
    // price is hidden. For example, left = -1 hides Lab_hou, which startSummon then reads as
    // freeDue.
    if (m_nEggType == EGG_COIN || m_nEggType == EGG_DIAMOND) {
        const int left = LogicPlayer::clampToInt(m_nEggType == EGG_COIN ? player.getPickCardCoinFreeLeftTime()
                                                                          : player.getPickCardDiamondFreeLeftTime());
        m_pLabHou->setVisible(left >= 0);
        m_pLabXian->setVisible(left < 0);
        m_pLabTime->setText(freeCountdownText(left));
        // A due free summon costs nothing: the single price is not shown beside it.
        m_pImgConsumeOne->setVisible(left >= 0);
        m_pLabConsumeOne->setVisible(left >= 0);
    } else {
        m_pLabTime->setVisible(false);
        m_pLabHou->setVisible(false);
        m_pImgConsumeOne->setVisible(true);
        m_pLabConsumeOne->setVisible(true);
    }
    // The pending summon is timed by this scheduler, with dt adding up until it reaches the
    // animation's length. For example, with an animation of 1.5 s and ticks of 0.2 s, the eighth
    // tick (1.6 s) sends it; with no animation (length 0) the first tick does.
    if (m_bSummonPending) {
        m_fActionElapsed += dt;
        if (m_fActionElapsed >= m_fActionTime)
            sendSummon();
    }
    m_tabs.showCounts(m_nEggType);
}

int YingLingDianTypeLayerNew::currencyHeld() const
{
    const LogicPlayer& player = LogicPlayer::instance();
    switch (m_nEggType) {
    case EGG_COIN: return player.getMoneyCoin();
    case EGG_DIAMOND: return player.getMoneyDiamond();
    // Any egg other than coin and diamond is paid in friend points.
    default: return player.getMoneyFriendPoint();
    }
}

void YingLingDianTypeLayerNew::menuSummonEvent(ve::VeObject* sender, ve::ui::TouchEventType type)
{
    // Only the release of a touch acts, so a press dragged off does nothing.
    if (type != ve::ui::TOUCH_EVENT_ENDED)
        return;
    onGuideWidgetTouched();
    // The summon pressed is under way: nothing changes it until it is sent.
    if (m_bSummonPending)
        return;
    if (sender == m_pImgOne || sender == m_pImgTen) {
        startSummon(sender == m_pImgTen);
        return;
    }
    const int tabType = m_tabs.eggTypeOfTab(sender);
    // eggTypeOfTab gives 0 for a sender that is not a tab, which leaves the egg unchanged.
    if (tabType != 0) {
        m_nEggType = tabType;
        refreshEggType();
    }
}

void YingLingDianTypeLayerNew::startSummon(bool ten)
{
    const EggElement egg = EggTable::instance()->getEggElement(m_nEggType);
    // The free summon counts as due once the countdown shows it ("Lab_hou" hidden).
    const bool freeDue = !m_pLabHou->isVisible();
    const SummonDecision decision =
        decideSummon(m_nEggType, ten, currencyHeld(), ten ? egg.MONEY2 : egg.MONEY1, freeDue);
    // A non-empty tipKey means decideSummon refused the summon: the tip explains why, and nothing
    // is sent, since m_bSummonPending stays false.
    if (!decision.tipKey.empty()) {
        UITipLayer* tip = UITipLayer::createTip(UITipLayer::BUTTONS_CONFIRM,
                                                UITextTableUtil::instance()->getText(decision.tipKey),
                                                CallbackListener(this, &YingLingDianTypeLayerNew::onTipClosed));
        if (tip)
            addChild(tip, Z_TIP);
        return;
    }
    // The type sent comes from decideSummon and may differ from the egg type shown.
    m_nSummonType = decision.summonType;
    m_nDrawType = ten ? 1 : 0;
    m_fActionElapsed = 0.0f;
    m_fActionTime = 0.0f;
    // A missing summon animation only skips the show: the summon still goes out.
    ve::extension::ActionManager* actions = ve::extension::ActionManager::instance();
    // Whichever of the two lookups fails, m_fActionTime stays 0, so the next tick sends the summon
    // at once.
    if (actions->getActionByName(ROOT_NAME, SUMMON_ACTION)) {
        if (ve::extension::ActionObject* action = actions->playActionByName(ROOT_NAME, SUMMON_ACTION))
            m_fActionTime = action->getTotalTime();
    } else {
        GAME_LOG("%s has no action %s; summoning at once", LAYOUT_FILE, SUMMON_ACTION);
    }
    m_bSummonPending = true;
}

void YingLingDianTypeLayerNew::sendSummon()
{
    // Cleared first, so after a failed send the screen is idle and a summon can be pressed again.
    m_bSummonPending = false;
    m_fActionTime = 0.0f;
    m_fActionElapsed = 0.0f;
    // Results still queued belong to earlier summons; the next screen shows only this one.
    std::vector<unsigned int> stale;
    // Each queued result is popped and dropped until popPickServant reports none left.
    while (EggModule::instance().popPickServant(stale)) {}
    const bool ten = m_nDrawType == 1;
    const SendResult sent = EggModule::instance().requestPickEgg(m_nSummonType, ten ? PICK_TEN : PICK_SINGLE);
    // When the send fails the screen stays as it is, with only a log line.
    if (!sent.sent) {
        GAME_LOG("summon type %d could not be sent", m_nSummonType);
        return;
    }
    // The request's number goes to the next screen, so it waits for this answer only.
    if (ten) {
        YingLingDianTenLayer* next = YingLingDianTenLayer::create(m_nSummonType);
        if (next)
            next->setPickRequest(sent.seq);
        GameMainScene::switchActiveLayer(next, true);
    } else {
        YingLingDianOneLayer* next = YingLingDianOneLayer::create(m_nSummonType);
        if (next)
            next->setPickRequest(sent.seq);
        GameMainScene::switchActiveLayer(next, true);
    }
}

void YingLingDianTypeLayerNew::menuCloseEvent(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (type != ve::ui::TOUCH_EVENT_ENDED)
        return;
    onGuideWidgetTouched();
    // Closing always leads to the main map, whatever summon state the screen was in.
    GameMainScene::switchActiveLayer(screens::MainMapLayer.create(), true);
}
