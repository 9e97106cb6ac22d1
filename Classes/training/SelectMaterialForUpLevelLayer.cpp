/*
 * Builds the material picker of the level-up screen. It lists the pack's heroes that are not
 * empty, not busy and not the chosen hero, sorted lowest grade first, and shows them in pages of
 * cells laid out two to a row. Cells are the only record of what is ticked. A scheduled poll, and
 * each tick, refresh the count label and lock untouched cells once training::kMaxMaterials are
 * ticked. Confirm hands the ticked pack indexes to the owning screen through setMaterials and then
 * closes. Both confirm and close re-enable the owner's hero button through setPickerOpen(false).
 */
#include "Classes/training/SelectMaterialForUpLevelLayer.h"

#include "Classes/common/ScreenLayout.h"
#include "Classes/core/CreateNode.h"
#include "Classes/core/LogicPlayer.h"
#include "Classes/training/SelectMaterialForUpLevelWidget.h"
#include "Classes/training/ServantUpLevelUILayer.h"
#include "Classes/training/TrainingRules.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"

#include <algorithm>
#include <set>

namespace {
bool isEnded(ve::ui::TouchEventType type) { return type == ve::ui::TOUCH_EVENT_ENDED; }
} // namespace

SelectMaterialForUpLevelLayer* SelectMaterialForUpLevelLayer::create(ServantUpLevelUILayer* owner) { return createNode<SelectMaterialForUpLevelLayer>(owner); }

// Fails without an owner or when any named widget is missing from the layout, so every pointer
// used later is known to be set.
bool SelectMaterialForUpLevelLayer::init(ServantUpLevelUILayer* owner)
{
    if (!TouchGroup::init() || !owner)
        return false;
    m_pOwner = owner;
    ScreenLayout layout;
    if (!layout.loadInto(this, LAYOUT_FILE))
        return false;
    m_pListView = layout.find<ve::ui::ListView>("ListView_18");
    auto* confirm = layout.find<ve::ui::Button>("Button_20");
    auto* close = layout.find<ve::ui::Button>("Button_19");
    m_pCountLabel = layout.find<ve::ui::Label>("Label_11_0_2_3_4_5_0_2_1_2");
    if (!layout.ok())
        return false;
    m_pListView->addScrollEventListener(this, scrollvieweventselector(SelectMaterialForUpLevelLayer::listViewEvent));
    confirm->addTouchEventListener(this, toucheventselector(SelectMaterialForUpLevelLayer::menuEventConfirm));
    close->addTouchEventListener(this, toucheventselector(SelectMaterialForUpLevelLayer::menuEventClose));
    m_emptyNote.build(m_pListView, EMPTY_KEY);
    // Cells start unticked, so the count starts at zero; the owner's current materials are not
    // pre-ticked, and confirming without ticks hands over an empty set.
    initMaterialList();
    updateSelectCount(0);
    return true;
}

void SelectMaterialForUpLevelLayer::onEnter()
{
    TouchGroup::onEnter();
    // Polls the tick count every COUNT_INTERVAL seconds as well as on each tick; onExit stops it
    // before the base class exits, so no poll runs on a layer that has left the scene.
    schedule(schedule_selector(SelectMaterialForUpLevelLayer::updateSelectCount), COUNT_INTERVAL);
}

void SelectMaterialForUpLevelLayer::onExit()
{
    unschedule(schedule_selector(SelectMaterialForUpLevelLayer::updateSelectCount));
    TouchGroup::onExit();
}

bool SelectMaterialForUpLevelLayer::compareServant(const LogicServant& a, const LogicServant& b)
{
    // Unlike the hero picker, the weakest heroes come first here, since they are the likely
    // materials.
    if (a.getGrade() != b.getGrade())
        return a.getGrade() < b.getGrade();
    return a.getPackIndex() < b.getPackIndex();
}

void SelectMaterialForUpLevelLayer::initMaterialList()
{
    m_vServants.clear();
    m_vCells.clear();
    const LogicPlayer& player = LogicPlayer::instance();
    const std::set<int> busy = player.getBusyServantIndexes();
    const int chosen = m_pOwner->getChosenServant();
    for (int i = 0; i < LogicPlayer::getMaxServantNum(); ++i) {
        const LogicServant servant = player.getLogicServant(i);
        // An id type of 0 or -1 marks an empty slot; busy heroes and the hero being levelled are
        // never offered.
        if (servant.getIdType() == 0 || servant.getIdType() == -1 || busy.count(i) > 0 || i == chosen)
            continue;
        m_vServants.push_back(servant);
    }
    std::sort(m_vServants.begin(), m_vServants.end(), compareServant);
    // The paging only counts entries; each page it hands out is a start and count into
    // m_vServants, which must not change until the list is rebuilt.
    m_paging.reset(static_cast<int>(m_vServants.size()));
    PageRange page;
    if (m_paging.takeFirstPage(page))
        layoutPage(page);
    // The empty note is decided once, on the whole filtered list, not per page.
    m_emptyNote.show(m_vServants.empty());
}

void SelectMaterialForUpLevelLayer::loadNextPage()
{
    PageRange page;
    if (m_paging.takeNextPage(page))
        layoutPage(page);
    // Re-applies the lock so cells of a new page cannot be touched when the limit was already
    // reached.
    updateSelectCount(0);
}

void SelectMaterialForUpLevelLayer::layoutPage(const PageRange& page)
{
    std::vector<SelectMaterialForUpLevelWidget*> built;
    for (int i = page.first; i < page.first + page.count; ++i) {
        if (auto* cell = SelectMaterialForUpLevelWidget::create(m_vServants[static_cast<size_t>(i)])) {
            cell->setOwner(this);
            m_vCells.push_back(cell);
            built.push_back(cell);
        }
    }
    // Pairs cells into rows: a page of 5 cells gives rows {0,1}, {2,3} and {4}, the last with one
    // cell at the left position.
    for (size_t first = 0; first < built.size(); first += 2) {
        ve::ui::Layout* row = ve::ui::Layout::create();
        if (!row)
            break;
        row->setSize(ve::VeSize(550, 130));
        for (size_t j = 0; j < 2 && first + j < built.size(); ++j) {
            built[first + j]->setPosition(ve::VePoint(j == 0 ? 10.0f : 280.0f, 0));
            row->addChild(built[first + j]);
        }
        m_pListView->appendItem(row);
    }
}

void SelectMaterialForUpLevelLayer::listViewEvent(ve::VeObject*, ve::ui::ScrollviewEventType type)
{
    if (type == ve::ui::SCROLLVIEW_EVENT_BOUNCE_BOTTOM)
        loadNextPage();
}

int SelectMaterialForUpLevelLayer::tickedCount() const
{
    int ticked = 0;
    // Counts over every loaded cell, across all pages, so the limit holds for the whole list.
    for (SelectMaterialForUpLevelWidget* cell : m_vCells)
        ticked += cell->isSelected() ? 1 : 0;
    return ticked;
}

bool SelectMaterialForUpLevelLayer::canTickMore() const { return tickedCount() < training::kMaxMaterials; }

void SelectMaterialForUpLevelLayer::updateSelectCount(float)
{
    const int ticked = tickedCount();
    m_pCountLabel->setText(std::to_string(ticked));
    // Once full, only ticked cells keep a touchable background, so a choice can still be undone
    // but not extended.
    const bool full = ticked >= training::kMaxMaterials;
    for (SelectMaterialForUpLevelWidget* cell : m_vCells)
        cell->setBgTouchEnabled(!full || cell->isSelected());
}

void SelectMaterialForUpLevelLayer::close()
{
    ServantUpLevelUILayer* owner = m_pOwner;
    // Removal can drop the last reference while this handler still runs; the retain keeps the
    // layer alive until autorelease hands it back later. The owner was copied first for the same
    // reason.
    retain();
    removeFromParentAndCleanup(true);
    owner->setPickerOpen(false);
    autorelease();
}

void SelectMaterialForUpLevelLayer::menuEventConfirm(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (!isEnded(type))
        return;
    std::vector<int> ticked;
    // Pack indexes are sent in list order, lowest grade first.
    for (SelectMaterialForUpLevelWidget* cell : m_vCells) {
        if (cell->isSelected())
            ticked.push_back(cell->getPackIndex());
    }
    m_pOwner->setMaterials(ticked);
    close();
}

void SelectMaterialForUpLevelLayer::menuEventClose(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (isEnded(type))
        close();
}
