/*
 * Builds the hero picker for one training slot. init loads the layout and a loading figure.
 * setTrainSlot then lists every pack hero whose id type is neither 0 nor -1 and who is in no
 * training slot, sorts them, and lays out the first page on the next tick; later pages are added
 * as the list bounces at its bottom. A cell calls upDateUI to select its hero, which fills the
 * details and enables the train button. menuEventTrain stores the hero's skills for the slot,
 * sends the request and polls until it stops waiting, then switches to a new HeroSkillTrain.
 */
#include "Classes/training/SelSkillHero.h"

#include "Classes/common/ScreenLayout.h"
#include "Classes/core/CreateNode.h"
#include "Classes/core/GameLogLayer.h"
#include "Classes/core/GameMainScene.h"
#include "Classes/core/LogicPlayer.h"
#include "Classes/core/Screens.h"
#include "Classes/core/WaitRequestLayer.h"
#include "Classes/modules/TrainModule.h"
#include "Classes/training/HeroSkillTrain.h"
#include "Classes/training/TrainHeroElement.h"
#include "Classes/training/TrainingLook.h"
#include "Classes/training/TrainingRules.h"
#include "cscommon/table/HeroTable.h"
#include "cscommon/table/ModelTable.h"
#include "cscommon/table/ServantUtil.h"
#include "cscommon/table/TableUtil.h"
#include "engine/armature/VeArmature.h"
#include "engine/armature/VeArmatureAnimation.h"
#include "engine/armature/VeArmatureDataManager.h"
#include "engine/particles/VeParticleSystemQuad.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/TouchGroup.h"

#include <algorithm>

namespace {
// Every touch handler below returns early unless the touch has ended.
bool isEnded(ve::ui::TouchEventType type) { return type == ve::ui::TOUCH_EVENT_ENDED; }
} // namespace

SelSkillHero* SelSkillHero::create() { return createNode<SelSkillHero>(); }

bool SelSkillHero::init()
{
    if (!VeLayer::init())
        return false;
    m_pTouchGroup = ve::ui::TouchGroup::create();
    if (!m_pTouchGroup)
        return false;
    addChild(m_pTouchGroup);
    ScreenLayout layout;
    if (!layout.loadInto(m_pTouchGroup, LAYOUT_FILE))
        return false;
    m_pRootWidget = layout.root();
    m_pNameLabel = layout.find<ve::ui::Label>("namelabel");
    m_pExpBar = layout.find<ve::ui::LoadingBar>("ProgressBar_11");
    m_pLevelLabel = layout.find<ve::ui::Label>("levelnum");
    m_pNextLevelLabel = layout.find<ve::ui::Label>("nextnum");
    m_pListView = layout.find<ve::ui::ListView>("mylistview");
    m_pTrainBtn = layout.find<ve::ui::ImageView>("trains");
    m_vSkillImages.clear();
    for (int i = 1; i <= 4; ++i)
        m_vSkillImages.push_back(layout.find<ve::ui::ImageView>(("skill" + std::to_string(i)).c_str()));
    auto* upLevel = layout.find<ve::ui::ImageView>("shengjibtn");
    auto* forget = layout.find<ve::ui::ImageView>("yiwangbtn");
    auto* close = layout.find<ve::ui::Button>("closebtn");
    // The finds above are checked together here, and every widget pointer used afterwards is
    // dereferenced without its own null check, so this check must come after the last find.
    if (!layout.ok())
        return false;
    // These stay hidden until upDateUI fills and shows them for a selected hero.
    for (ve::ui::Widget* w : {static_cast<ve::ui::Widget*>(m_pNameLabel), static_cast<ve::ui::Widget*>(m_pExpBar),
                              static_cast<ve::ui::Widget*>(m_pLevelLabel),
                              static_cast<ve::ui::Widget*>(m_pNextLevelLabel)})
        w->setVisible(false);
    m_pTrainBtn->addTouchEventListener(this, toucheventselector(SelSkillHero::menuEventTrain));
    // Only upDateUI enables the train button, so it cannot be pressed before a hero is selected.
    m_pTrainBtn->setTouchEnabled(false);
    upLevel->setTouchEnabled(true);
    forget->setTouchEnabled(true);
    upLevel->addTouchEventListener(this, toucheventselector(SelSkillHero::menuEventUpLevel));
    forget->addTouchEventListener(this, toucheventselector(SelSkillHero::menuEventForget));
    close->addTouchEventListener(this, toucheventselector(SelSkillHero::menuEventClose));
    // -1 means nothing is selected; getSelectedPackIndex then returns -1 and menuEventTrain does
    // nothing.
    m_nPrevSelected = -1;
    m_nSelected = -1;
    // The wait overlay registers the loading figure too; a picker built on its own must not
    // depend on that.
    ve::extension::VeArmatureDataManager::instance()->addArmatureFile(WaitRequestLayer::ARMATURE_FILE);
    // Creation may fail; showLoading and hideLoading check for null, so the picker still works
    // without the figure. Z order 10000 keeps it above the figure and particles added at 2 and 3.
    m_pLoading = ve::extension::VeArmature::create("loading");
    if (m_pLoading) {
        m_pLoading->getAnimation()->playWithIndex(0);
        m_pLoading->setVisible(false);
        m_pLoading->setPosition(ve::VePoint(512, 307));
        addChild(m_pLoading, 10000);
    }
    return true;
}

void SelSkillHero::setTrainSlot(int slot)
{
    // An out-of-range slot is pulled into range: a negative slot becomes 0 and one past the end
    // becomes the last slot.
    m_nTrainSlot = std::clamp(slot, 0, training::kSlotCount - 1);
    initHeroList();
    // The first page is laid out on the next scheduler tick, not inside this call.
    scheduleOnce(schedule_selector(SelSkillHero::loadFirstPage), 0.0f);
}

// Example: grade 3 level 10 comes before grade 3 level 5, which comes before grade 2 level 40;
// pack index breaks the remaining ties.
bool SelSkillHero::compareServant(const servantInfo& a, const servantInfo& b)
{
    if (a.grade != b.grade)
        return a.grade > b.grade;
    if (a.level != b.level)
        return a.level > b.level;
    return a.packIndex < b.packIndex;
}

// Compares the pack index against the hero of each training slot in turn.
bool SelSkillHero::isTraining(int packIndex) const
{
    const LogicPlayer& player = LogicPlayer::instance();
    for (int slot = 0; slot < training::kSlotCount; ++slot) {
        if (player.getTrain(slot).getTrainServantIndex() == packIndex)
            return true;
    }
    return false;
}

// Both lists are cleared, so each call rebuilds the hero list and the cell list from the player's
// current pack.
void SelSkillHero::initHeroList()
{
    m_vServantInfo.clear();
    m_vCells.clear();
    m_pListView->addScrollEventListener(this, scrollvieweventselector(SelSkillHero::listViewEvent));
    const LogicPlayer& player = LogicPlayer::instance();
    for (int i = 0; i < LogicPlayer::getMaxServantNum(); ++i) {
        const LogicServant servant = player.getLogicServant(i);
        if (servant.getIdType() == 0 || servant.getIdType() == -1 || isTraining(i))
            continue;
        m_vServantInfo.push_back({i, servant.getGrade(), servant.getLevel()});
    }
    std::sort(m_vServantInfo.begin(), m_vServantInfo.end(), compareServant);
    // The paging counts over the sorted list, so page positions are indexes into m_vServantInfo.
    m_paging.reset(static_cast<int>(m_vServantInfo.size()));
}

void SelSkillHero::loadFirstPage(float)
{
    PageRange page;
    if (m_paging.takeFirstPage(page))
        layoutPage(page);
}

void SelSkillHero::loadNextPage()
{
    PageRange page;
    if (m_paging.takeNextPage(page))
        layoutPage(page);
}

// Past the last page takeNextPage yields nothing, so further bounces add no rows.
void SelSkillHero::listViewEvent(ve::VeObject*, ve::ui::ScrollviewEventType type)
{
    if (type == ve::ui::SCROLLVIEW_EVENT_BOUNCE_BOTTOM)
        loadNextPage();
}

void SelSkillHero::addHeroCell(int packIndex, int listIndex)
{
    TrainHeroElement* cell = TrainHeroElement::create(TrainHeroElement::LAYOUT_FILE);
    // A cell that cannot be created leaves this hero out of m_vCells; layoutPage detects this by
    // comparing sizes.
    if (!cell)
        return;
    const LogicPlayer& player = LogicPlayer::instance();
    const LogicServant servant = player.getLogicServant(packIndex);
    const HeroElement hero = HeroTable::instance()->getHeroElement(player.getServantPack(packIndex).getIdType());
    const ModelElement model = ModelTable::instance()->getModelElement(hero.MODEL);
    cell->setPackIndex(packIndex);
    cell->setLevel(servant.getLevel());
    cell->setGrade(servant.getGrade());
    cell->setStone(servant.getStone());
    cell->setSkills(servant.getSkillIds());
    cell->setListIndex(listIndex);
    // An invalid model gives job 0 and an invalid hero gives an empty name, so the cell is still
    // built.
    cell->setJob(model.isValidate() ? model.JOB : 0);
    cell->setName(hero.isValidate() ? hero.NAME : std::string());
    cell->setParentLayer(this);
    m_vCells.push_back(cell);
}

void SelSkillHero::layoutPage(const PageRange& page)
{
    showLoading();
    std::vector<TrainHeroElement*> pageCells;
    // i is the hero's position in the sorted list, and it becomes the cell's list index that
    // upDateUI and getSelectedPackIndex look up.
    for (int i = page.first; i < page.first + page.count; ++i) {
        const size_t before = m_vCells.size();
        addHeroCell(m_vServantInfo[static_cast<size_t>(i)].packIndex, i);
        // Only cells actually created go into pageCells, so a failed cell leaves no gap in a row;
        // the next hero takes its place.
        if (m_vCells.size() > before)
            pageCells.push_back(m_vCells.back());
    }
    // Cells are paired into rows: five cells give rows (0,1), (2,3) and (4).
    for (size_t first = 0; first < pageCells.size(); first += 2) {
        ve::ui::Layout* row = ve::ui::Layout::create();
        if (!row)
            break;
        row->setSize(ve::VeSize(567, 115));
        for (size_t j = 0; j < 2 && first + j < pageCells.size(); ++j) {
            TrainHeroElement* cell = pageCells[first + j];
            cell->initTipBtn();
            cell->showHero();
            // The two columns sit at x 127 and 401 and are vertically centred at y 56 in the
            // 567×115 row.
            cell->setPosition(ve::VePoint(127.0f + 274.0f * static_cast<float>(j), 56));
            row->addChild(cell);
        }
        m_pListView->appendItem(row);
    }
    // Show and hide happen within this one synchronous call.
    hideLoading();
}

void SelSkillHero::showLoading()
{
    if (m_pLoading)
        m_pLoading->setVisible(true);
}

void SelSkillHero::hideLoading()
{
    if (m_pLoading)
        m_pLoading->setVisible(false);
}

void SelSkillHero::upDateUI(int index)
{
    // Linear search by list index; it returns null for an index whose page has not been laid out
    // yet.
    auto cellAt = [this](int i) -> TrainHeroElement* {
        for (TrainHeroElement* cell : m_vCells) {
            if (cell->getListIndex() == i)
                return cell;
        }
        return nullptr;
    };
    TrainHeroElement* cell = cellAt(index);
    if (!cell)
        return;
    m_nPrevSelected = m_nSelected;
    m_nSelected = index;
    // The previous mark is hidden only when a different cell was chosen; reselecting the same hero
    // leaves its mark alone.
    if (m_nPrevSelected != -1 && m_nPrevSelected != index) {
        if (TrainHeroElement* previous = cellAt(m_nPrevSelected))
            previous->hideSelectMark();
    }
    m_pNameLabel->setText(cell->getName());
    m_pNameLabel->setVisible(true);

    const std::vector<int> skills = cell->getSkills();
    // The images show the skills from index 2 onward. With four images and five skills, images
    // 0..2 show skills 2..4, and image 3 gets the placeholder because index 5 is past the end.
    for (size_t i = 2; i < 2 + m_vSkillImages.size(); ++i) {
        ve::ui::ImageView* image = m_vSkillImages[i - 2];
        const std::string icon = i < skills.size() ? training::skillIcon(skills[i]) : std::string();
        if (icon.empty()) {
            image->loadTexture("gameui/bottom_list_4.png");
        } else {
            image->loadTexture(icon.c_str());
            image->setScale(0.25f);
        }
    }

    // The old figure and particles are removed first, so only one of each is ever on the layer.
    if (m_pHeroArmature) {
        m_pHeroArmature->removeFromParentAndCleanup(true);
        m_pHeroArmature = nullptr;
    }
    if (m_pParticle) {
        m_pParticle->removeFromParentAndCleanup(true);
        m_pParticle = nullptr;
    }
    const PBPlayerServantCoreWraper core = LogicPlayer::instance().getServantPack(cell->getPackIndex());
    const HeroElement hero = HeroTable::instance()->getHeroElement(core.getIdType());
    const ModelElement model = ModelTable::instance()->getModelElement(hero.MODEL);
    // An invalid model passes an empty name; if no figure is made, it is simply not added.
    m_pHeroArmature = training::createFigure(model.isValidate() ? model.MODEL : std::string());
    if (m_pHeroArmature) {
        m_pHeroArmature->setPosition(ve::VePoint(195, 130));
        m_pHeroArmature->setScale(0.85f);
        addChild(m_pHeroArmature, 2);
    }
    m_pParticle = ve::VeParticleSystemQuad::create("gameui/yingling.plist");
    if (m_pParticle) {
        m_pParticle->setPosition(ve::VePoint(180, 150));
        addChild(m_pParticle, 3);
    }
    // The bar shows the experience gained in the current level as a percentage of what that level
    // needs.
    m_pExpBar->setPercent(training::percentOf(core.getCurLevelExp(), getServantLevelExp(core.getIdType(), core.getLevel())));
    m_pExpBar->setVisible(true);
    // The level is always the selected hero's own; at the top level there is no next one.
    m_pLevelLabel->setText(training::levelText(core.getLevel()));
    m_pLevelLabel->setVisible(true);
    // Example: one level below the maximum, the label shows the maximum; at the maximum, or at a
    // negative level, it is emptied and hidden.
    const bool below = core.getLevel() >= 0 && core.getLevel() < TableUtil::instance()->getMaxMasterLevel();
    m_pNextLevelLabel->setText(below ? std::to_string(core.getLevel() + 1) : std::string());
    m_pNextLevelLabel->setVisible(below);
    m_pTrainBtn->setTouchEnabled(true);
}

int SelSkillHero::getSelectedPackIndex() const
{
    // Maps the selected list index back to the hero's pack index through the laid-out cells.
    for (TrainHeroElement* cell : m_vCells) {
        if (cell->getListIndex() == m_nSelected)
            return cell->getPackIndex();
    }
    return -1;
}

void SelSkillHero::menuEventTrain(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (!isEnded(type))
        return;
    const int packIndex = getSelectedPackIndex();
    if (packIndex < 0)
        return;
    // The hero's skills are stored for the slot before the request goes out, while they are still
    // the pre-training set.
    TrainModule::instance().setTrainSlotSkills(LogicPlayer::instance().getLogicServant(packIndex).getSkillIds(),
                                               m_nTrainSlot);
    const SendResult sent = TrainModule::instance().requestTrainServant(m_nTrainSlot, packIndex);
    // If nothing was sent, the button stays enabled and no poll is scheduled, so the player can
    // try again.
    if (!sent.sent)
        return;
    m_nTrainSeq = sent.seq;
    // Disabling the button keeps a second request from being sent while this one is pending.
    m_pTrainBtn->setTouchEnabled(false);
    schedule(schedule_selector(SelSkillHero::checkTrainServant), TRAIN_CHECK_INTERVAL);
}

void SelSkillHero::checkTrainServant(float)
{
    // The poll runs every TRAIN_CHECK_INTERVAL seconds until the request with this sequence number
    // is no longer waiting.
    if (WaitRequestLayer::isWaiting(m_nTrainSeq))
        return;
    m_pTrainBtn->setTouchEnabled(true);
    unschedule(schedule_selector(SelSkillHero::checkTrainServant));
    // The switch happens whatever the request's outcome was; the new training screen shows the
    // slot as it now stands.
    GameMainScene::switchActiveLayer(HeroSkillTrain::create(), true);
}

void SelSkillHero::menuEventUpLevel(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (isEnded(type))
        GameMainScene::switchActiveLayer(screens::ServantUpLevelUILayer.create(), true);
}

void SelSkillHero::menuEventForget(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (isEnded(type))
        GameMainScene::switchActiveLayer(screens::ForgetSkillUILayer.create(), true);
}

void SelSkillHero::menuEventClose(ve::VeObject*, ve::ui::TouchEventType type)
{
    // Closing sends nothing and goes back to a freshly built training screen.
    if (isEnded(type))
        GameMainScene::switchActiveLayer(HeroSkillTrain::create(), true);
}
