/*
 * Screen for a single summon's outcome. init wires the layout and starts an opening animation. A
 * 0.1 s timer polls SummonResultWatch until a result gives a hero, which is drawn paused, near
 * black and with sparkles. A tap on the hero panel tints it to full colour, adds a second burst,
 * shakes the screen and sets m_bRevealed. After REVEAL_DELAY the timer switches to the hero's info
 * page. m_nServantIndex is -1 until a hero is shown, and that gates both the polling and the
 * reveal tap.
 */
#include "Classes/summons/YingLingDianOneLayer.h"

#include "Classes/common/ScreenLayout.h"
#include "Classes/core/CreateNode.h"
#include "Classes/common/UIUtil.h"
#include "Classes/core/GameLogLayer.h"
#include "Classes/core/GameMainScene.h"
#include "Classes/core/Screens.h"
#include "Classes/summons/SummonRules.h"
#include "Classes/summons/YingLingDianInfoLayer.h"
#include "Classes/summons/YingLingDianTypeLayerNew.h"
#include "engine/actions/VeActionInterval.h"
#include "engine/actions/VeActionProperty.h"
#include "engine/armature/VeArmature.h"
#include "engine/armature/VeArmatureAnimation.h"
#include "engine/armature/VeArmatureDataManager.h"
#include "engine/particles/VeParticleSystemQuad.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/TouchGroup.h"

using namespace summonrules;

namespace {
// Puts the particles in front of any other child of the figure.
constexpr int Z_PARTICLES = 10000;

void addParticles(ve::extension::VeArmature* figure, const char* file)
{
    if (ve::VeParticleSystemQuad* sparks = ve::VeParticleSystemQuad::create(file)) {
        // The sparks are centred halfway up the figure.
        sparks->setPosition(ve::VePoint(0, figure->getContentSize().height / 2));
        figure->addChild(sparks, Z_PARTICLES);
    }
}
} // namespace

YingLingDianOneLayer* YingLingDianOneLayer::create(int type) { return createNode<YingLingDianOneLayer>(type); }

bool YingLingDianOneLayer::init(int type)
{
    if (!VeLayer::init())
        return false;
    m_nEggType = eggTypeOf(type);
    // Free summon types 4 and 5 become the coin and diamond eggs; anything outside 1..3 becomes
    // the coin egg.
    if (m_nEggType < EGG_COIN || m_nEggType > EGG_FRIEND)
        m_nEggType = EGG_COIN;
    ScreenLayout layout;
    uiLayer = layout.loadIntoNewGroup(this, LAYOUT_FILE);
    if (!uiLayer)
        return false;
    m_pBtnClose = layout.find<ve::ui::Widget>("btn_close");
    m_pLabInfo = layout.find<ve::ui::Widget>("lab_info");
    m_pImgBg = layout.find<ve::ui::Widget>("img_yinglingbg");
    m_pHeroPanel = layout.find<ve::ui::Widget>("pl_yingling");
    m_pPanelDonghua = layout.find<ve::ui::Widget>("Panel_Donghua");
    m_tabs.find(layout);
    if (!layout.ok())
        return false;
    uiLayer->getRootWidget()->setName(ROOT_NAME);

    // The background, close button and hero panel all go to menuEvent, but only close and the hero
    // panel act there; a background tap does nothing.
    for (ve::ui::Widget* w : {m_pBtnClose, m_pImgBg, m_pHeroPanel}) {
        w->setTouchEnabled(true);
        w->addTouchEventListener(this, toucheventselector(YingLingDianOneLayer::menuEvent));
    }
    for (int t : {EGG_FRIEND, EGG_COIN, EGG_DIAMOND}) {
        m_tabs.tab(t)->setTouchEnabled(true);
        m_tabs.tab(t)->addTouchEventListener(this, toucheventselector(YingLingDianOneLayer::menuTabEvent));
    }
    // The info label fades in over 1 s and back out, repeating as long as it is on screen.
    ve::VeFadeIn* fadeIn = ve::VeFadeIn::create(1.0f);
    m_pLabInfo->runAction(ve::VeRepeatForever::create(
        ve::VeSequence::create(fadeIn, fadeIn->reverse(), nullptr)));

    // -1 means no hero yet; updateTime keeps polling the watch while it stays -1.
    m_nServantIndex = -1;
    ve::extension::VeArmatureDataManager::instance()->addArmatureFile(INTRO_FILE);
    m_pIntroArmature = ve::extension::VeArmature::create(INTRO_ARMATURE);
    // The movement callback is set after the armature is on the panel; it removes the panel once
    // the opening completes.
    if (m_pIntroArmature) {
        m_pIntroArmature->getAnimation()->playWithIndex(0);
        const ve::VeSize panel = m_pPanelDonghua->getSize();
        m_pIntroArmature->setPosition(ve::VePoint(panel.width / 2, panel.height / 2));
        m_pPanelDonghua->addNode(m_pIntroArmature);
        m_pIntroArmature->getAnimation()->setMovementEventCallFunc(
            this, movementEvent_selector(YingLingDianOneLayer::onIntroMovementEvent));
    } else {
        GAME_LOG("summon opening animation %s missing", INTRO_FILE);
        // With no opening, the panel goes at once. A null m_pPanelDonghua is what makes
        // onIntroMovementEvent do nothing.
        m_pPanelDonghua->removeFromParent();
        m_pPanelDonghua = nullptr;
    }
    refreshEggType();
    showCurrentGuideStep();
    return true;
}

void YingLingDianOneLayer::onEnter()
{
    UIBaseGuideLayer::onEnter();
    sendSummonNotices(true);
    schedule(schedule_selector(YingLingDianOneLayer::updateTime), TIME_INTERVAL);
}

void YingLingDianOneLayer::onExit()
{
    unschedule(schedule_selector(YingLingDianOneLayer::updateTime));
    sendSummonNotices(false);
    UIBaseGuideLayer::onExit();
}

void YingLingDianOneLayer::refreshEggType() { m_tabs.showEggType(m_nEggType); }

void YingLingDianOneLayer::onIntroMovementEvent(ve::extension::VeArmature* armature,
                                                ve::extension::MovementEventType type, const char*)
{
    // Only the first COMPLETE acts; after it the panel pointer is null, so any later event returns
    // here.
    if (type != ve::extension::COMPLETE || !m_pPanelDonghua)
        return;
    // The callbacks are cleared before the panel, and with it the armature, is removed, so the
    // armature no longer calls this layer.
    armature->getAnimation()->setFrameEventCallFunc(nullptr, nullptr);
    armature->getAnimation()->setMovementEventCallFunc(nullptr, nullptr);
    m_pPanelDonghua->removeFromParent();
    m_pPanelDonghua = nullptr;
    m_pIntroArmature = nullptr;
}

void YingLingDianOneLayer::updateTime(float dt)
{
    m_tabs.showCounts(m_nEggType);
    // Only one hero is shown; a result that came while one is shown is not this screen's.
    std::vector<unsigned int> picked;
    // The watch is asked only until a hero is shown. After that no result is popped, so this
    // screen never replaces its hero.
    if (m_nServantIndex < 0 && m_watch.take(picked))
        showPickServant(picked);
    if (m_bRevealed) {
        m_fRevealElapsed += dt;
        // At 0.1 s ticks, elapsed time passes REVEAL_DELAY after about five ticks. The flag is
        // cleared before the switch so the info page is created only once.
        if (m_fRevealElapsed >= REVEAL_DELAY) {
            m_fRevealElapsed = 0.0f;
            m_bRevealed = false;
            GameMainScene::switchActiveLayer(YingLingDianInfoLayer::create(m_nEggType, m_nServantIndex), true);
        }
    }
}

void YingLingDianOneLayer::showPickServant(const std::vector<unsigned int>& picked)
{
    m_vPickServant = summonedHeroSlots(picked);
    SummonedHero hero;
    // An empty result, or a first slot with no loadable hero, sends the player back with the
    // no-hero notice. m_nServantIndex stays -1.
    if (m_vPickServant.empty() || !loadSummonedHero(m_vPickServant[0], hero)) {
        backWithNoHero(m_nEggType);
        return;
    }
    m_pHeroArmature = createHeroFigure(hero);
    if (m_pHeroArmature) {
        m_pHeroArmature->getAnimation()->playWithIndex(0);
        // The figure holds its first frame, paused, until the player reveals it.
        m_pHeroArmature->getAnimation()->pause();
        m_pHeroArmature->setBlendFunc(ve::kVeBlendFuncStraight);
        // A colour of 1,1,1 makes the figure a near-black silhouette; the reveal tints it back to
        // 255,255,255.
        m_pHeroArmature->setColor(ve::VeColor3B{1, 1, 1});
        // The x position uses the panel width from before the resize below, so the figure sits at
        // the centre of the panel's old size, at the bottom.
        m_pHeroArmature->setPosition(ve::VePoint(m_pHeroPanel->getSize().width / 2, 0));
        m_pHeroPanel->setSize(m_pHeroArmature->getContentSize());
        m_pHeroPanel->addNode(m_pHeroArmature);
        addParticles(m_pHeroArmature, SHOW_PARTICLES);
    }
    // The pack index is set even when no figure could be made. A tap on the panel then still
    // reveals, with only the shake and the delayed switch.
    m_nServantIndex = hero.packIndex;
}

void YingLingDianOneLayer::menuEvent(ve::VeObject* sender, ve::ui::TouchEventType type)
{
    if (type != ve::ui::TOUCH_EVENT_ENDED)
        return;
    onGuideWidgetTouched();
    if (sender == m_pBtnClose) {
        GameMainScene::switchActiveLayer(screens::MainMapLayer.create(), true);
    } else if (sender == m_pHeroPanel && m_nServantIndex != -1) {
        if (m_pHeroArmature) {
            addParticles(m_pHeroArmature, REVEAL_PARTICLES);
            m_pHeroArmature->runAction(ve::VeTintTo::create(0.4f, 255, 255, 255));
        }
        // Shakes the whole layer, with 100 as the last argument.
        runShakeAction(this, 0.0f, ve::VePoint(0, 0), 100);
        m_bRevealed = true;
    }
}

void YingLingDianOneLayer::menuTabEvent(ve::VeObject* sender, ve::ui::TouchEventType type)
{
    if (type != ve::ui::TOUCH_EVENT_ENDED)
        return;
    onGuideWidgetTouched();
    const int tabType = m_tabs.eggTypeOfTab(sender);
    if (tabType == 0)
        return;
    m_nEggType = tabType;
    // Changing egg leaves for that egg's summon entry.
    GameMainScene::switchActiveLayer(YingLingDianTypeLayerNew::create(m_nEggType), true);
}
