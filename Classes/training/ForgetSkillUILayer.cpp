/*
 * Lists the player's held heroes as cards, lets one be chosen, and opens the forget question for
 * that hero. Tapping a card runs menuEventServant, which stores the card's pack index in
 * m_nSelectedServant, marks that card alone, and replaces the hero figure, name, glow and
 * particles. The menuEventRandom and menuEventFix buttons both go through openTip, which checks
 * that the chosen hero has a skill to forget before adding a ForgetSkillTipLayer. The card list
 * grows by one page each time the list view bounces at its bottom. The three tab buttons replace
 * this screen through GameMainScene.
 */
#include "Classes/training/ForgetSkillUILayer.h"

#include "Classes/common/ScreenLayout.h"
#include "Classes/core/CreateNode.h"
#include "Classes/core/GameMainScene.h"
#include "Classes/core/LogicPlayer.h"
#include "Classes/core/Screens.h"
#include "Classes/training/ForgetSkillTipLayer.h"
#include "Classes/training/HeroCardRows.h"
#include "Classes/training/HeroServantWidget.h"
#include "Classes/training/TrainingLook.h"
#include "Classes/training/TrainingRules.h"
#include "cscommon/table/HeroTable.h"
#include "cscommon/table/ModelTable.h"
#include "engine/actions/VeActionInstant.h"
#include "engine/actions/VeActionInterval.h"
#include "engine/armature/VeArmature.h"
#include "engine/armature/VeArmatureAnimation.h"
#include "engine/particles/VeParticleSystemQuad.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"

#include <algorithm>

namespace {
// Handlers act only when a touch is released, so a press that is cancelled or dragged away does
// nothing.
bool isEnded(ve::ui::TouchEventType type) { return type == ve::ui::TOUCH_EVENT_ENDED; }
} // namespace

ForgetSkillUILayer* ForgetSkillUILayer::create() { return createNode<ForgetSkillUILayer>(); }

bool ForgetSkillUILayer::init()
{
    if (!TouchGroup::init())
        return false;
    ScreenLayout layout;
    if (!layout.loadInto(this, LAYOUT_FILE))
        return false;
    // Every widget is looked up first and layout.ok() is checked once before any of them is used,
    // so a layout that lacks one fails init instead of reaching a null pointer below.
    m_pListView = layout.find<ve::ui::ListView>("ListView_55");
    auto* random = layout.find<ve::ui::Button>("Button_random");
    auto* fix = layout.find<ve::ui::Button>("Button_fix");
    m_pWarnLabel = layout.find<ve::ui::Label>("Label_warn");
    auto* close = layout.find<ve::ui::Button>("Button_28");
    auto* train = layout.find<ve::ui::ImageView>("train_0");
    auto* upLevel = layout.find<ve::ui::ImageView>("shengji_0");
    m_pNameLabel = layout.find<ve::ui::Label>("Label_name");
    m_pGlow = layout.find<ve::ui::ImageView>("Image_27");
    if (!layout.ok())
        return false;
    m_pListView->setDirection(ve::ui::SCROLLVIEW_DIR_VERTICAL);
    m_pListView->addScrollEventListener(this, scrollvieweventselector(ForgetSkillUILayer::listViewEvent));
    random->addTouchEventListener(this, toucheventselector(ForgetSkillUILayer::menuEventRandom));
    fix->addTouchEventListener(this, toucheventselector(ForgetSkillUILayer::menuEventFix));
    // The warning is drawn at order 10000, above the hero figure, which is added at order 10.
    m_pWarnLabel->setZOrder(10000);
    for (ve::ui::Widget* w : {static_cast<ve::ui::Widget*>(close), static_cast<ve::ui::Widget*>(train),
                              static_cast<ve::ui::Widget*>(upLevel)})
        w->setTouchEnabled(true);
    close->addTouchEventListener(this, toucheventselector(ForgetSkillUILayer::menuEventClose));
    train->addTouchEventListener(this, toucheventselector(ForgetSkillUILayer::menuEventTrain));
    upLevel->addTouchEventListener(this, toucheventselector(ForgetSkillUILayer::menuEventUpLevel));
    m_pWarnLabel->setVisible(false);

    // The particle is optional: if the plist does not load it stays null, and every later use
    // checks for that.
    m_pParticle = ve::VeParticleSystemQuad::create("gameui/yingling.plist");
    if (m_pParticle) {
        m_pParticle->setPosition(ve::VePoint(170, 150));
        m_pParticle->setVisible(false);
        addChild(m_pParticle, 10002);
    }
    m_pGlow->setVisible(false);
    // -1 means no hero is chosen yet; until a card is tapped, openTip returns without doing
    // anything.
    m_nSelectedServant = -1;
    m_pHeroArmature = nullptr;
    initServantList();
    return true;
}

// Example: heroes (grade 3, pack 4), (grade 5, pack 7) and (grade 5, pack 2) sort to (5, 2), (5,
// 7), (3, 4).
bool ForgetSkillUILayer::compareServant(const LogicServant& a, const LogicServant& b)
{
    if (a.getGrade() != b.getGrade())
        return a.getGrade() > b.getGrade();
    return a.getPackIndex() < b.getPackIndex();
}

void ForgetSkillUILayer::initServantList()
{
    // Rows are 520 wide, with the first card at x 0 and the second at x 255. Passing false means
    // the cards' selection marks are not cleared as they are built.
    m_cardList.setUp(m_pListView, training::CardRowLook{520, 0, 255}, this,
                     toucheventselector(ForgetSkillUILayer::menuEventServant), false);
    m_cardList.fill(compareServant);
}

void ForgetSkillUILayer::listViewEvent(ve::VeObject*, ve::ui::ScrollviewEventType type)
{
    // Only a bounce at the bottom asks for the next page; other scroll events are ignored.
    if (type == ve::ui::SCROLLVIEW_EVENT_BOUNCE_BOTTOM)
        m_cardList.loadNextPage();
}

void ForgetSkillUILayer::menuEventServant(ve::VeObject* sender, ve::ui::TouchEventType type)
{
    if (!isEnded(type))
        return;
    // The tag is the card's index in m_cardList.cards(), set by layoutPage, so this check drops
    // any tag outside the cards built so far.
    const int tag = static_cast<ve::ui::Widget*>(sender)->getTag();
    if (tag < 0 || tag >= static_cast<int>(m_cardList.cards().size()))
        return;
    m_pWarnLabel->setVisible(false);
    m_pGlow->setVisible(true);
    if (m_pParticle)
        m_pParticle->setVisible(true);
    HeroServantWidget* card = m_cardList.cards()[static_cast<size_t>(tag)];
    // The selection is kept as a pack index, not a list position, because openTip and the tip
    // layer look the hero up in LogicPlayer by pack index.
    m_nSelectedServant = card->getPackIndex();
    // Every mark is cleared first, so exactly one card shows as selected.
    for (HeroServantWidget* other : m_cardList.cards())
        other->setSelected(false);
    card->setSelected(true);

    const PBPlayerServantCoreWraper core = LogicPlayer::instance().getServantPack(m_nSelectedServant);
    const HeroElement hero = HeroTable::instance()->getHeroElement(core.getIdType());
    const ModelElement model = ModelTable::instance()->getModelElement(hero.MODEL);
    // The previous hero's figure is removed before the new one is added, so at most one figure
    // stands on the layer.
    if (m_pHeroArmature) {
        m_pHeroArmature->removeFromParentAndCleanup(true);
        m_pHeroArmature = nullptr;
    }
    // An invalid model passes an empty name; if that gives a null figure, no figure is added.
    m_pHeroArmature = training::createFigure(model.isValidate() ? model.MODEL : std::string());
    if (m_pHeroArmature) {
        m_pHeroArmature->setPosition(ve::VePoint(175, 124));
        m_pHeroArmature->setScale(0.8f);
        addChild(m_pHeroArmature, 10);
    }
    m_pNameLabel->setText(model.isValidate() ? model.NAME : std::string());
    ve::VeColor3B colour;
    // If gradeColour returns false, for example for an invalid model's grade of -1, the name keeps
    // its previous colour.
    if (training::gradeColour(model.isValidate() ? model.TONE : -1, colour))
        m_pNameLabel->setColor(colour);
}

void ForgetSkillUILayer::menuEventRandom(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (isEnded(type))
        openTip(ForgetSkillTipLayer::KIND_RANDOM);
}

void ForgetSkillUILayer::menuEventFix(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (isEnded(type))
        openTip(ForgetSkillTipLayer::KIND_FIX);
}

void ForgetSkillUILayer::openTip(int kind)
{
    // With no hero chosen, both question buttons do nothing.
    if (m_nSelectedServant < 0)
        return;
    const std::vector<int> skills = LogicPlayer::instance().getLogicServant(m_nSelectedServant).getSkillIds();
    int learnt = 0;
    // Only positions 2 up to kSkillCount - 1 are counted, and an id of 1 or more counts as learnt.
    // Example: ids {7, 9, 0, 12, 0, 0} give learnt 1 and the tip opens; ids {7, 9, 0, 0, 0, 0}
    // give 0 and the warning shows.
    for (size_t i = 2; i < skills.size() && i < static_cast<size_t>(training::kSkillCount); ++i)
        learnt += skills[i] >= 1 ? 1 : 0;
    if (learnt == 0) {
        // Stopping earlier actions restarts the hide timer, so repeated taps keep the warning up
        // until WARNING_TIME after the last tap.
        m_pWarnLabel->stopAllActions();
        m_pWarnLabel->setVisible(true);
        m_pWarnLabel->runAction(ve::VeSequence::create(
            ve::VeDelayTime::create(WARNING_TIME),
            ve::VeCallFuncN::create(this, callfuncN_selector(ForgetSkillUILayer::hideNode)), nullptr));
        return;
    }
    // If create returns null, no question opens and the press changes nothing.
    if (ForgetSkillTipLayer* tip = ForgetSkillTipLayer::create(this, m_nSelectedServant, kind))
        addChild(tip, kind == ForgetSkillTipLayer::KIND_RANDOM ? 1000000 : 10000);
}

// Used as the end of the warning's action sequence; node is the warning label.
void ForgetSkillUILayer::hideNode(ve::VeNode* node) { node->setVisible(false); }

void ForgetSkillUILayer::menuEventClose(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (isEnded(type))
        GameMainScene::switchActiveLayer(screens::MainMapLayer.create(), true);
}

void ForgetSkillUILayer::menuEventTrain(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (isEnded(type))
        GameMainScene::switchActiveLayer(screens::HeroSkillTrain.create(), true);
}

void ForgetSkillUILayer::menuEventUpLevel(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (isEnded(type))
        GameMainScene::switchActiveLayer(screens::ServantUpLevelUILayer.create(), true);
}
