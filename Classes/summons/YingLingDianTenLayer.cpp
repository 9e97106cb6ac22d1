/*
 * Screen for a ten summon's outcome. After the opening animation, the 0.1 s timer takes the result
 * once and deals up to ten dark hero cards along an ellipse around the finish button. Tapping a
 * card tints its figure, then onCardRevealed raises it and plays its "_on" timeline; a background
 * tap plays "_off". The timer ends each timeline and gives input back. m_bCanTouch, m_nShowCard,
 * m_nRevealingCard, m_bActionRunning and m_bCardsLanded together decide when cards, background and
 * the finish button respond. Card numbers run 2..11, and m_pCard[number - 2] is the widget.
 */
#include "Classes/summons/YingLingDianTenLayer.h"

#include "Classes/common/ScreenLayout.h"
#include "Classes/core/CreateNode.h"
#include "Classes/core/GameLogLayer.h"
#include "Classes/core/GameMainScene.h"
#include "Classes/core/Screens.h"
#include "Classes/summons/SummonRules.h"
#include "Classes/summons/YingLingDianTypeLayerNew.h"
#include "engine/actions/LRTuoyuanBy.h"
#include "engine/actions/VeActionManager.h"
#include "engine/actions/VeActionInstant.h"
#include "engine/actions/VeActionInterval.h"
#include "engine/actions/VeActionProperty.h"
#include "engine/armature/VeArmature.h"
#include "engine/armature/VeArmatureAnimation.h"
#include "engine/armature/VeArmatureDataManager.h"
#include "engine/studio/ActionManagerEx.h"
#include "engine/studio/ActionObject.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/TouchGroup.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>

using namespace summonrules;

namespace {
// One factor per card, indexed by the card's position in m_pCard and copied into m_fAngleFactor;
// each becomes its card's orbit angleFactor.
constexpr float kAngleFactors[YingLingDianTenLayer::CARD_NUM] = {0.27f, 0.43f, 0.57f, 0.71f, 1.0f,
                                                                  1.27f, 1.43f, 1.57f, 1.71f, 2.0f};
constexpr int Z_FIGURE = 100;
// Added to a shown card's z order so it draws above the other cards.
constexpr int Z_SHOWN_CARD = 1000;

// A card moves only by its actions: flying out along the ellipse, coming forward, going back.
bool inFlight(ve::VeNode* card) { return card->getActionManager()->numberOfRunningActionsInTarget(card) > 0; }
} // namespace

YingLingDianTenLayer* YingLingDianTenLayer::create(int type) { return createNode<YingLingDianTenLayer>(type); }

bool YingLingDianTenLayer::init(int type)
{
    if (!VeLayer::init())
        return false;
    m_nEggType = eggTypeOf(type);
    if (m_nEggType < EGG_COIN || m_nEggType > EGG_FRIEND)
        m_nEggType = EGG_COIN;
    ScreenLayout layout;
    m_pGroup = layout.loadIntoNewGroup(this, LAYOUT_FILE);
    if (!m_pGroup)
        return false;
    m_pImgBg = layout.find<ve::ui::Widget>("img_yinglingbg");
    for (int i = 1; i <= CARD_NUM; ++i)
        m_pCard[i - 1] = layout.find<ve::ui::ImageView>(("img_yingling" + std::to_string(i + 1)).c_str());
    m_pBtnFinish = layout.find<ve::ui::Widget>("btn_finish");
    m_pBtnClose = layout.find<ve::ui::Widget>("btn_close");
    m_pPanelDonghua = layout.find<ve::ui::Widget>("Panel_Donghua");
    m_tabs.find(layout);
    m_details.find(layout);
    if (!layout.ok())
        return false;

    m_pImgBg->setTouchEnabled(true);
    m_pImgBg->addTouchEventListener(this, toucheventselector(YingLingDianTenLayer::menuEvent));
    for (ve::ui::Widget* card : m_pCard) {
        card->setTouchEnabled(true);
        card->addTouchEventListener(this, toucheventselector(YingLingDianTenLayer::menuEvent));
        // Every card starts invisible at scale 0, stacked on the last card's position, until its
        // fly action moves it out.
        card->setScale(0.0f);
        card->setPosition(m_pCard[CARD_NUM - 1]->getPosition());
    }
    m_pBtnFinish->setTouchEnabled(true);
    m_pBtnFinish->addTouchEventListener(this, toucheventselector(YingLingDianTenLayer::menuEvent));
    // Finish stays disabled until the last dealt card lands and calls enableFinishButton.
    m_pBtnFinish->setEnabled(false);
    m_pBtnClose->setTouchEnabled(true);
    m_pBtnClose->addTouchEventListener(this, toucheventselector(YingLingDianTenLayer::menuEvent));
    std::copy(std::begin(kAngleFactors), std::end(kAngleFactors), m_fAngleFactor);
    for (int t : {EGG_FRIEND, EGG_COIN, EGG_DIAMOND}) {
        m_tabs.tab(t)->setTouchEnabled(true);
        m_tabs.tab(t)->addTouchEventListener(this, toucheventselector(YingLingDianTenLayer::menuTabEvent));
    }

    ve::extension::VeArmatureDataManager::instance()->addArmatureFile(INTRO_FILE);
    m_pIntroArmature = ve::extension::VeArmature::create(INTRO_ARMATURE);
    if (m_pIntroArmature) {
        // The callback is set before play starts, so completion cannot be missed.
        m_pIntroArmature->getAnimation()->setMovementEventCallFunc(
            this, movementEvent_selector(YingLingDianTenLayer::onIntroMovementEvent));
        m_pIntroArmature->getAnimation()->playWithIndex(0);
        const ve::VeSize panel = m_pPanelDonghua->getSize();
        m_pIntroArmature->setPosition(ve::VePoint(panel.width / 2, panel.height / 2));
        m_pPanelDonghua->addNode(m_pIntroArmature);
    } else {
        GAME_LOG("summon opening animation %s missing", INTRO_FILE);
        m_pPanelDonghua->removeFromParent();
        m_pPanelDonghua = nullptr;
        // With no opening, the result may show on the first tick.
        m_bIntroDone = true;
    }
    refreshEggType();
    return true;
}

void YingLingDianTenLayer::onEnter()
{
    VeLayer::onEnter();
    schedule(schedule_selector(YingLingDianTenLayer::updateTime), TIME_INTERVAL);
}

void YingLingDianTenLayer::onExit()
{
    unschedule(schedule_selector(YingLingDianTenLayer::updateTime));
    VeLayer::onExit();
}

void YingLingDianTenLayer::refreshEggType() { m_tabs.showEggType(m_nEggType); }

void YingLingDianTenLayer::onIntroMovementEvent(ve::extension::VeArmature* armature,
                                                ve::extension::MovementEventType type, const char*)
{
    if (type != ve::extension::COMPLETE || !m_pPanelDonghua)
        return;
    armature->getAnimation()->setFrameEventCallFunc(nullptr, nullptr);
    armature->getAnimation()->setMovementEventCallFunc(nullptr, nullptr);
    m_pPanelDonghua->removeFromParent();
    m_pPanelDonghua = nullptr;
    m_pIntroArmature = nullptr;
    m_bIntroDone = true;
}

void YingLingDianTenLayer::updateTime(float dt)
{
    m_tabs.showCounts(m_nEggType);
    // After the opening, every tick looks for the result until it is here.
    std::vector<unsigned int> picked;
    // m_bResultShown makes the result be taken and dealt only once. Results that come later are
    // not popped by this screen.
    if (m_bIntroDone && !m_bResultShown && m_watch.take(picked)) {
        m_bResultShown = true;
        showPickServants(picked);
    }
    if (m_bActionRunning) {
        // While a card's timeline runs and a card is shown, the details are refreshed each tick
        // from the pack index stored in that card's user data.
        if (m_nShowCard != -1)
            showServantInfo(static_cast<int>(reinterpret_cast<intptr_t>(m_pCard[m_nShowCard - 2]->getUserData())));
        m_fActionElapsed += dt;
        // A missing timeline leaves m_fActionTime at 0, so the action ends on the next tick.
        if (m_fActionElapsed >= m_fActionTime) {
            m_bActionRunning = false;
            m_fActionTime = 0.0f;
            m_fActionElapsed = 0.0f;
            m_bCanTouch = true;
            if (m_nShowCard != -1) {
                // After "_on" a card is still forward, and finish stays off until it goes back.
                m_pBtnFinish->setEnabled(false);
            } else {
                if (m_nRaisedCard != -1) {
                    // After "_off", the raised card gets back the z order it had before
                    // onCardRevealed.
                    m_pCard[m_nRaisedCard - 2]->setZOrder(m_nRaisedZOrder);
                    m_nRaisedCard = -1;
                }
                // The card is back in its place: only now may a tap there reach the button.
                if (m_bCardsLanded)
                    m_pBtnFinish->setEnabled(true);
            }
        }
    }
}

void YingLingDianTenLayer::showPickServants(const std::vector<unsigned int>& picked)
{
    // Only slots that hold a hero become cards; a result with none goes back with the notice.
    m_vPickServant = summonedHeroSlots(picked);
    // summonedHeroSlots keeps only slots that hold a hero, and shownCardCount caps them at
    // MAX_CARDS.
    const size_t shown = shownCardCount(m_vPickServant.size());
    if (shown == 0) {
        backWithNoHero(m_nEggType);
        return;
    }
    if (m_vPickServant.size() > shown)
        GAME_LOG("ten summon result holds %zu heroes; showing %zu", m_vPickServant.size(), shown);
    // Cards no hero came for stay out of sight and take no touch.
    for (size_t i = shown; i < CARD_NUM; ++i)
        m_pCard[i]->setVisible(false);
    const float cardHeight = m_pCard[0]->getSize().height;
    // The orbit centre is the finish button's position, so the cards spread around it.
    const ve::VePoint centre = m_pBtnFinish->getPosition();
    for (int i = 1; i <= static_cast<int>(shown); ++i) {
        ve::ui::Widget* card = m_pCard[i - 1];
        SummonedHero hero;
        const bool known = loadSummonedHero(m_vPickServant[static_cast<size_t>(i - 1)], hero);
        // A slot whose hero cannot be loaded gets no figure. menuEvent then finds no TAG_FIGURE
        // node and the card cannot be revealed.
        if (ve::extension::VeArmature* figure = known ? createHeroFigure(hero) : nullptr) {
            figure->getAnimation()->play("stand", -1, -1, 0);
            figure->getAnimation()->playWithIndex(0);
            figure->setScale(0.4f);
            figure->getAnimation()->pause();
            // At 0.4 scale the figure stands 15 units above the card's bottom edge, taking the
            // card's own origin as its centre.
            figure->setPosition(ve::VePoint(0, 15 - cardHeight / 2));
            // Cards start with near-black figures; the tap tints them to full colour.
            figure->setColor(ve::VeColor3B{10, 10, 10});
            card->addNode(figure, Z_FIGURE, TAG_FIGURE);
        }
        card->setUserData(reinterpret_cast<void*>(static_cast<intptr_t>(hero.packIndex)));
        // An unknown hero or an unknown grade keeps the layout's card frame.
        const std::string frame = known ? cardFrame(hero.servant.getGrade()) : std::string();
        if (!frame.empty())
            static_cast<ve::ui::ImageView*>(card)->loadTexture(frame.c_str());

        ve::_lrTuoyuanConfig orbit;
        orbit.centerPosition = centre;
        orbit.aLength = ORBIT_A;
        orbit.cLength = ORBIT_C;
        orbit.angleFactor = m_fAngleFactor[i - 1];
        ve::VeFiniteTimeAction* fly = ve::VeSpawn::create(ve::LRTuoyuanBy::create(0.2f * i, orbit),
                                                          ve::VeScaleTo::create(0.3f, 1.0f), nullptr);
        // Card i waits 1.0 - 0.1·i s, then flies for max(0.2·i, 0.3) s. Card 1 lands at 0.9 + 0.3
        // = 1.2 s, card 2 at 0.8 + 0.4 = 1.2 s and card 10 at 0 + 2.0 = 2.0 s, so no card lands
        // after the last one shown.
        ve::VeFiniteTimeAction* delay = ve::VeDelayTime::create(1.0f - 0.1f * i);
        // The last card shown lands last: it opens the finish button.
        if (i == static_cast<int>(shown)) {
            card->runAction(ve::VeSequence::create(
                delay, fly, ve::VeCallFunc::create(this, callfunc_selector(YingLingDianTenLayer::enableFinishButton)),
                nullptr));
        } else {
            card->runAction(ve::VeSequence::create(delay, fly, nullptr));
        }
    }
}

// Runs when the last shown card lands.
void YingLingDianTenLayer::enableFinishButton()
{
    m_bCardsLanded = true;
    // If a card is forward, being revealed or moving, only the flag is set; updateTime enables
    // finish once that card's "_off" ends.
    if (m_nShowCard == -1 && m_nRevealingCard == -1 && !m_bActionRunning)
        m_pBtnFinish->setEnabled(true);
}

// Maps a card widget to its number: m_pCard[0] gives 2 and m_pCard[9] gives 11. Any other sender
// gives -1.
int YingLingDianTenLayer::cardNumberOf(ve::VeObject* sender) const
{
    for (int i = 1; i <= CARD_NUM; ++i) {
        if (sender == m_pCard[i - 1])
            return i + 1;
    }
    return -1;
}

void YingLingDianTenLayer::menuEvent(ve::VeObject* sender, ve::ui::TouchEventType type)
{
    if (type != ve::ui::TOUCH_EVENT_ENDED)
        return;
    const int cardNumber = cardNumberOf(sender);
    if (cardNumber != -1) {
        ve::ui::Widget* card = m_pCard[cardNumber - 2];
        // A card is ignored while input waits, while another card is forward, or while it is still
        // moving.
        if (!m_bCanTouch || m_nShowCard != -1 || inFlight(card))
            return;
        ve::VeNode* figure = card->getNodeByTag(TAG_FIGURE);
        // Cards with no hero figure cannot be revealed.
        if (!figure)
            return;
        // Input waits while the figure takes its colours, so only one card comes forward.
        m_bCanTouch = false;
        m_nRevealingCard = cardNumber;
        m_pBtnFinish->setEnabled(false);
        // The 0.5 s tint ends in onRevealTintDone, which brings the card forward.
        figure->runAction(ve::VeSequence::create(
            ve::VeTintTo::create(0.5f, 255, 255, 255),
            ve::VeCallFunc::create(this, callfunc_selector(YingLingDianTenLayer::onRevealTintDone)), nullptr));
    } else if (sender == m_pImgBg) {
        // A background tap acts only when a card is forward, and sends that card back.
        if (!m_bCanTouch || m_nShowCard == -1)
            return;
        startCardAction("_off", m_nShowCard);
        // m_nShowCard is cleared before the timeline ends. updateTime therefore takes the "_off"
        // branch, restores the z order, and may enable finish.
        m_nShowCard = -1;
        m_bCanTouch = false;
    } else if (sender == m_pBtnFinish) {
        GameMainScene::switchActiveLayer(YingLingDianTypeLayerNew::create(m_nEggType), true);
    } else if (sender == m_pBtnClose) {
        GameMainScene::switchActiveLayer(screens::MainMapLayer.create(), true);
    }
}

void YingLingDianTenLayer::onRevealTintDone()
{
    const int card = m_nRevealingCard;
    // The pending number is cleared before use, so a repeated callback does nothing.
    m_nRevealingCard = -1;
    if (card != -1)
        onCardRevealed(card);
}

void YingLingDianTenLayer::onCardRevealed(int cardNumber)
{
    m_nShowCard = cardNumber;
    // The card shown comes in front of the others until it is back in its place.
    ve::ui::Widget* card = m_pCard[cardNumber - 2];
    m_nRaisedCard = cardNumber;
    m_nRaisedZOrder = card->getZOrder();
    // The original z order is saved first, so updateTime can restore it after "_off".
    card->setZOrder(m_nRaisedZOrder + Z_SHOWN_CARD);
    startCardAction("_on", cardNumber);
    // Input and the finish button stay off until the "_on" timeline ends.
    m_bCanTouch = false;
    m_pBtnFinish->setEnabled(false);
}

void YingLingDianTenLayer::startCardAction(const char* suffix, int cardNumber)
{
    // For example, card 3 with "_on" plays the timeline named "click_3_on" in ACTION_FILE.
    const std::string name = "click_" + std::to_string(cardNumber) + suffix;
    m_fActionTime = 0.0f;
    m_fActionElapsed = 0.0f;
    // A missing timeline only skips the movement; input comes back at the next tick.
    ve::extension::ActionManager* actions = ve::extension::ActionManager::instance();
    if (actions->getActionByName(ACTION_FILE, name.c_str())) {
        // The action's total time becomes the span that updateTime waits before giving input back.
        if (ve::extension::ActionObject* action = actions->playActionByName(ACTION_FILE, name.c_str()))
            m_fActionTime = action->getTotalTime();
    } else {
        GAME_LOG("%s has no action %s", LAYOUT_FILE, name.c_str());
    }
    m_bActionRunning = true;
}

void YingLingDianTenLayer::showServantInfo(int packIndex)
{
    SummonedHero hero;
    // A negative pack index, or one with no hero, leaves the details as they are.
    if (packIndex >= 0 && loadSummonedHero(static_cast<unsigned int>(packIndex), hero))
        m_details.show(hero, true);
}

void YingLingDianTenLayer::menuTabEvent(ve::VeObject* sender, ve::ui::TouchEventType type)
{
    if (type != ve::ui::TOUCH_EVENT_ENDED)
        return;
    const int tabType = m_tabs.eggTypeOfTab(sender);
    if (tabType == 0)
        return;
    // Changing egg leaves for that egg's summon entry.
    m_nEggType = tabType;
    GameMainScene::switchActiveLayer(YingLingDianTypeLayerNew::create(m_nEggType), true);
}
