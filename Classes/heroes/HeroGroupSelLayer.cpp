/*
 * Shared base of the starter and alternate pickers, shaped by a Shape record that gives the
 * layout, slot widgets, group entries and cell mode. init loads the layout and reads the player's
 * limit. It also sets up a placeholder group, the notice and the loading animation. setArrayIndex
 * then rebuilds the group from the battle array, shows the slot portraits and builds the offered
 * hero list. It defers the first page of cells to a later frame. Cells are created page by page
 * and retained in list order. Their taps come back as addHero or removeHero, which change m_pGroup
 * and the portraits together. Confirm and close share one path, which checkConfirm decides: send
 * the array and runes, then switch to a new formation screen on the same array.
 */
#include "Classes/heroes/HeroGroupSelLayer.h"

#include "Classes/common/ScreenLayout.h"
#include "Classes/common/UITipLayer.h"
#include "Classes/core/GameLogLayer.h"
#include "Classes/core/GameMainScene.h"
#include "Classes/core/LogicPlayer.h"
#include "Classes/core/Screens.h"
#include "Classes/heroes/BattleArrayEntries.h"
#include "Classes/heroes/HeroBagElement.h"
#include "Classes/heroes/HeroImageView.h"
#include "Classes/heroes/HeroServantShowTipLayer.h"
#include "Classes/heroes/TeamSelLayer.h"
#include "Classes/modules/PlayerModule.h"
#include "cscommon/table/HeroTable.h"
#include "cscommon/table/MasterTable.h"
#include "cscommon/table/ModelTable.h"
#include "cscommon/table/UITextTableUtil.h"
#include "engine/armature/VeArmature.h"
#include "engine/armature/VeArmatureAnimation.h"
#include "engine/armature/VeArmatureDataManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/TouchGroup.h"

#include <cstdint>

namespace {
// setArrayIndex accepts indices 0 to 4 and edits array 0 for anything else.
constexpr int kArrays = 5;
// The loading animation sits above children added at lower z.
constexpr int kZLoading = 10000;
// Cell x in a row is 127 + 284 * j, so j 0 gives 127 and j 1 gives 411.
constexpr float kCellX = 127;
constexpr float kCellStep = 284;
constexpr float kCellY = 56;

bool isEnded(ve::ui::TouchEventType type) { return type == ve::ui::TOUCH_EVENT_ENDED; }
} // namespace

HeroGroupSelLayer::HeroGroupSelLayer(const Shape& shape) : m_shape(shape) {}

HeroGroupSelLayer::~HeroGroupSelLayer()
{
    // Drops the retain taken in addHeroCell; empty places are skipped.
    for (HeroBagElement* cell : m_vCells)
        if (cell)
            cell->release();
}

bool HeroGroupSelLayer::init()
{
    if (!VeLayer::init())
        return false;
    ScreenLayout layout;
    uiLayer = layout.loadIntoNewGroup(this, m_shape.layoutFile);
    if (!uiLayer)
        return false;
    uiLayer->setPositionX(30);
    auto* number = layout.find<ve::ui::Label>("numlabel");
    auto* close = layout.find<ve::ui::Button>("closebtn");
    m_pClearBtn = layout.find<ve::ui::Button>("clearbtn");
    auto* sure = layout.find<ve::ui::Button>("surebtn");
    m_pListView = layout.find<ve::ui::ListView>("mylistview");
    m_vSlots.clear();
    for (int k = 1; k <= m_shape.slots; ++k)
        m_vSlots.push_back(layout.find<ve::ui::Widget>((m_shape.slotPrefix + std::to_string(k)).c_str()));
    // Any slot or button missing from the layout fails init.
    if (!layout.ok())
        return false;
    uiLayer->getRootWidget()->setName(m_shape.rootName);

    // The subclass picks the limit from the master row of the player's base level, and numlabel
    // shows it.
    m_nMaximum = maximumOf(MasterTable::instance()->getMasterElement(LogicPlayer::instance().getBaseLevel()));
    number->setText(std::to_string(m_nMaximum));
    close->addTouchEventListener(this, toucheventselector(HeroGroupSelLayer::menuCloseEvent));
    m_pClearBtn->addTouchEventListener(this, toucheventselector(HeroGroupSelLayer::menuClearEvent));
    sure->addTouchEventListener(this, toucheventselector(HeroGroupSelLayer::menuSureEvent));
    // Clear stays disabled until loadFirstPage has run.
    m_pClearBtn->setEnabled(false);
    m_paging.reset(0);
    // A placeholder group with all entries -1 and no captain, so m_pGroup is never null before
    // setArrayIndex replaces it.
    m_pGroup = std::make_unique<TeamGroupEdit>(std::vector<int>(TeamGroupEdit::ENTRIES, -1), -1, m_shape.first,
                                               m_shape.slots, m_nMaximum, m_shape.captain);
    m_vPortraits.assign(static_cast<size_t>(m_shape.slots), nullptr);
    if (!m_notice.build(this))
        return false;

    // The wait overlay loads the animation at start; a picker made on its own still has it.
    ve::extension::VeArmatureDataManager::instance()->addArmatureFile(LOADING_FILE);
    m_pLoading = ve::extension::VeArmature::create("loading");
    if (m_pLoading) {
        m_pLoading->getAnimation()->playWithIndex(0, -1, -1, -1, 10000);
        m_pLoading->setVisible(false);
        m_pLoading->setPosition(ve::VePoint(512, 307));
        addChild(m_pLoading, kZLoading);
    }
    showCurrentGuideStep();
    return true;
}

void HeroGroupSelLayer::onEnter() { UIBaseGuideLayer::onEnter(); }

void HeroGroupSelLayer::onExit() { UIBaseGuideLayer::onExit(); }

void HeroGroupSelLayer::setArrayIndex(int index)
{
    // Out-of-range indices are logged and replaced by 0. The order matters: showSlots builds the
    // group that initHeroList and showCaptain read.
    if (index < 0 || index >= kArrays) {
        GAME_LOG("%s: battle array %d out of range; editing array 0", m_shape.rootName, index);
        index = 0;
    }
    m_nArrayIndex = index;
    showSlots();
    initHeroList();
    showCaptain();
    // A delay of 0 runs the first page on a later frame, after this call returns.
    scheduleOnce(schedule_selector(HeroGroupSelLayer::loadFirstPage), 0);
}

void HeroGroupSelLayer::showSlots()
{
    LogicPlayer& player = LogicPlayer::instance();
    // Old portraits are removed before the group is replaced, so no portrait outlives its entry.
    for (int slot = 0; slot < m_shape.slots; ++slot)
        removePortrait(slot);
    // Entries that name no hero, or a hero named already, are shown and sent empty.
    std::vector<int> entries = battlearray::heroEntries(player.getBattleArray(m_nArrayIndex), m_shape.rootName);
    m_pGroup = std::make_unique<TeamGroupEdit>(std::move(entries), player.getBattleArrayCaptainIndex(m_nArrayIndex),
                                               m_shape.first, m_shape.slots, m_nMaximum, m_shape.captain);
    m_vRunes = player.getBattleRune(m_nArrayIndex);
    // Runes are padded with -1, or cut, to four, and send() returns them unchanged.
    m_vRunes.resize(4, -1);
    for (int slot = 0; slot < m_shape.slots; ++slot) {
        // The group's entries start at m_shape.first, so slot 0 is entry first and slot 2 is entry
        // first + 2.
        const int entry = m_pGroup->entries()[static_cast<size_t>(m_shape.first + slot)];
        if (entry != -1)
            showPortrait(slot, entry);
    }
    for (int slot = 0; slot < m_shape.slots; ++slot) {
        ve::ui::Widget* widget = m_vSlots[static_cast<size_t>(slot)];
        // Each slot widget carries its own slot number, which menuSlotEvent reads back.
        widget->setUserData(reinterpret_cast<void*>(static_cast<intptr_t>(slot)));
        widget->addTouchEventListener(this, toucheventselector(HeroGroupSelLayer::menuSlotEvent));
    }
}

void HeroGroupSelLayer::initHeroList()
{
    // Releases the cells of an earlier list before building a new one.
    for (HeroBagElement* cell : m_vCells)
        if (cell)
            cell->release();
    m_vCells.clear();
    m_vHeroList.clear();
    m_pListView->addScrollEventListener(this, scrollvieweventselector(HeroGroupSelLayer::listViewEvent));
    LogicPlayer& player = LogicPlayer::instance();
    // Heroes of the array's other group are not offered; this group's own are, with the mark.
    const int otherFirst = m_shape.first == TeamGroupEdit::STARTER_FIRST ? TeamGroupEdit::ALTERNATE_FIRST
                                                                          : TeamGroupEdit::STARTER_FIRST;
    const int otherSlots = m_shape.first == TeamGroupEdit::STARTER_FIRST ? TeamGroupEdit::ALTERNATE_SLOTS
                                                                          : TeamGroupEdit::STARTER_SLOTS;
    const std::vector<int>& entries = m_pGroup->entries();
    for (int p = 0; p < LogicPlayer::getMaxServantNum(); ++p) {
        const LogicServant servant = player.getLogicServant(p);
        // A pack place whose id type is 0 or -1 holds no hero and is not offered.
        if (servant.getIdType() == 0 || servant.getIdType() == -1)
            continue;
        bool other = false;
        // A hero is left out when any entry of the other group names its pack index.
        for (int i = otherFirst; i < otherFirst + otherSlots; ++i)
            other = other || entries[static_cast<size_t>(i)] == p;
        if (!other)
            m_vHeroList.push_back({p, servant.getGrade(), servant.getLevel()});
    }
    sortHeroOffers(m_vHeroList);
    // Paging counts the sorted list, so page ranges index m_vHeroList.
    m_paging.reset(static_cast<int>(m_vHeroList.size()));
}

void HeroGroupSelLayer::loadFirstPage(float)
{
    PageRange page;
    if (m_paging.takeFirstPage(page))
        loadPage(page);
    // Clear is enabled even when there was no first page to take.
    m_pClearBtn->setEnabled(true);
}

void HeroGroupSelLayer::loadNextPage()
{
    PageRange page;
    if (m_paging.takeNextPage(page))
        loadPage(page);
}

void HeroGroupSelLayer::listViewEvent(ve::VeObject*, ve::ui::ScrollviewEventType type)
{
    if (type == ve::ui::SCROLLVIEW_EVENT_BOUNCE_BOTTOM)
        loadNextPage();
}

void HeroGroupSelLayer::loadPage(const PageRange& page)
{
    // Cells are appended in list order, so the nth cell matches the nth offer.
    for (int i = page.first; i < page.first + page.count; ++i)
        addHeroCell(m_vHeroList[static_cast<size_t>(i)].packIndex);
    layoutPage(page);
}

void HeroGroupSelLayer::addHeroCell(int packIndex)
{
    LogicPlayer& player = LogicPlayer::instance();
    const LogicServant servant = player.getLogicServant(packIndex);
    const PBPlayerServantCoreWraper record = player.getServantPack(packIndex);
    // The hero row comes from the record's id type, and the job comes from that hero's model.
    const HeroElement hero = HeroTable::instance()->getHeroElement(record.getIdType());
    const ModelElement model = ModelTable::instance()->getModelElement(hero.MODEL);
    HeroBagElement* cell = HeroBagElement::create();
    if (!cell) {
        // The place is kept so that the cells stay in step with the list.
        m_vCells.push_back(nullptr);
        return;
    }
    cell->setPackIndex(packIndex);
    cell->setLevel(servant.getLevel());
    cell->setGrade(servant.getGrade());
    cell->setStone(servant.getStone());
    // The cell starts marked when the group already holds this hero.
    cell->setSelected(m_pGroup->holds(packIndex));
    cell->setSkills(servant.getSkillIds());
    cell->setJob(model.JOB);
    cell->setName(hero.NAME);
    cell->setMode(m_shape.cellMode);
    // Retained so that a cell whose layout fails, and so joins no row, still lives until release.
    cell->retain();
    m_vCells.push_back(cell);
}

void HeroGroupSelLayer::layoutPage(const PageRange& page)
{
    showLoading();
    // The page's cells arrive split into rows; if a row cannot be made, the remaining rows are not
    // shown.
    for (const std::vector<HeroBagElement*>& cells : m_paging.groupRows(m_vCells, page)) {
        ve::ui::Layout* row = ve::ui::Layout::create();
        if (!row)
            break;
        row->setSize(ve::VeSize(ROW_WIDTH, ROW_HEIGHT));
        for (size_t j = 0; j < cells.size(); ++j) {
            HeroBagElement* cell = cells[j];
            // Skipped cells still advance j, so their place stays as a gap. For example, if j 0
            // fails, the cell at j 1 still sits at x 411.
            if (!cell || !cell->loadLayout(CELL_LAYOUT))
                continue;
            // The order matters: the layout must exist before it is filled, showHero clears the
            // mark before updateSelectMark, and adoptCell gives the cell its owner for taps.
            cell->initTipBtn();
            cell->showHero();
            cell->updateSelectMark();
            adoptCell(cell);
            cell->setPosition(ve::VePoint(kCellX + kCellStep * static_cast<float>(j), kCellY));
            row->addChild(cell);
        }
        m_pListView->appendItem(row);
    }
    hideLoading();
}

void HeroGroupSelLayer::showLoading()
{
    if (m_pLoading)
        m_pLoading->setVisible(true);
    // Clear ignores touches while a page is being laid out.
    m_pClearBtn->setTouchEnabled(false);
}

void HeroGroupSelLayer::hideLoading()
{
    if (m_pLoading)
        m_pLoading->setVisible(false);
    m_pClearBtn->setTouchEnabled(true);
}

HeroImageView* HeroGroupSelLayer::getPortrait(int slot) const
{
    // Out-of-range slots, including a captain of -1, give null.
    if (slot < 0 || slot >= static_cast<int>(m_vPortraits.size()))
        return nullptr;
    return m_vPortraits[static_cast<size_t>(slot)];
}

void HeroGroupSelLayer::showPortrait(int slot, int packIndex)
{
    removePortrait(slot);
    const LogicServant servant = LogicPlayer::instance().getLogicServant(packIndex);
    HeroImageView* portrait = HeroImageView::create(servant.getHead());
    if (!portrait)
        return;
    portrait->setPackIndex(packIndex);
    ve::ui::Widget* widget = m_vSlots[static_cast<size_t>(slot)];
    widget->addChild(portrait);
    portrait->setScale(m_shape.portraitScale);
    m_vPortraits[static_cast<size_t>(slot)] = portrait;
}

void HeroGroupSelLayer::removePortrait(int slot)
{
    // A reference, so nulling it clears the slot in m_vPortraits. A captain mark on this portrait
    // is forgotten because it is removed along with it.
    HeroImageView*& portrait = m_vPortraits[static_cast<size_t>(slot)];
    if (!portrait)
        return;
    if (m_pCaptainMark && m_pCaptainMark->getParent() == portrait)
        m_pCaptainMark = nullptr;
    portrait->removeFromParentAndCleanup(true);
    portrait = nullptr;
}

void HeroGroupSelLayer::showCaptain()
{
    // Groups without a captain never show a mark.
    if (!m_shape.captain)
        return;
    if (m_pCaptainMark) {
        m_pCaptainMark->removeFromParentAndCleanup(true);
        m_pCaptainMark = nullptr;
    }
    // captain() is used as a slot index; an empty or unset slot leaves no mark.
    HeroImageView* portrait = getPortrait(m_pGroup->captain());
    if (!portrait)
        return;
    m_pCaptainMark = ve::ui::ImageView::create();
    if (!m_pCaptainMark)
        return;
    m_pCaptainMark->loadTexture(CAPTAIN_IMAGE);
    m_pCaptainMark->setPosition(ve::VePoint(-28, 28));
    portrait->addChild(m_pCaptainMark);
}

bool HeroGroupSelLayer::canAddHero() const { return m_pGroup->canAdd(); }

bool HeroGroupSelLayer::addHero(int packIndex)
{
    // The captain is remembered so the mark is redrawn only when this add changes it.
    const int captain = m_pGroup->captain();
    const int entry = m_pGroup->add(packIndex);
    if (entry == -1)
        return false;
    // add returns the array entry it filled, or -1; subtracting first gives the slot.
    showPortrait(entry - m_shape.first, packIndex);
    if (m_pGroup->captain() != captain)
        showCaptain();
    return true;
}

void HeroGroupSelLayer::removeHero(int packIndex)
{
    const int captain = m_pGroup->captain();
    const int entry = m_pGroup->remove(packIndex);
    // -1 means the group did not hold this hero.
    if (entry == -1)
        return;
    removePortrait(entry - m_shape.first);
    if (m_pGroup->captain() != captain)
        showCaptain();
}

void HeroGroupSelLayer::showCannotAddTip()
{
    // A text table without the key's row shows nothing, as the older tables did.
    const std::string text = UITextTableUtil::instance()->getText(fullKey(m_nMaximum));
    if (!text.empty())
        m_notice.show(text, this, callfunc_selector(HeroGroupSelLayer::hideCannotAddTip));
}

void HeroGroupSelLayer::hideCannotAddTip() { m_notice.hide(); }

void HeroGroupSelLayer::menuSlotEvent(ve::VeObject* sender, ve::ui::TouchEventType type)
{
    if (!isEnded(type))
        return;
    auto* widget = dynamic_cast<ve::ui::Widget*>(sender);
    if (!widget)
        return;
    // The slot number that showSlots stored in the widget.
    const int slot = static_cast<int>(reinterpret_cast<intptr_t>(widget->getUserData()));
    HeroImageView* portrait = getPortrait(slot);
    // Tapping an empty slot does nothing.
    if (!portrait)
        return;
    const PBPlayerServantCoreWraper record = LogicPlayer::instance().getServantPack(portrait->getPackIndex());
    if (HeroServantShowTipLayer* tip = HeroServantShowTipLayer::create(record))
        addChild(tip, tip->getZOrder());
}

void HeroGroupSelLayer::menuClearEvent(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (!isEnded(type))
        return;
    // The guide step is told of the touch before the group changes.
    onGuideWidgetTouched();
    for (int slot = 0; slot < m_shape.slots; ++slot)
        removePortrait(slot);
    m_pGroup->clear();
    // With every portrait gone, this leaves no captain mark.
    showCaptain();
    for (HeroBagElement* cell : m_vCells) {
        if (!cell)
            continue;
        cell->setSelected(false);
        cell->updateSelectMark();
    }
}

void HeroGroupSelLayer::menuCloseEvent(ve::VeObject* sender, ve::ui::TouchEventType type)
{
    // Close follows the same checks and outcomes as confirm.
    menuSureEvent(sender, type);
}

void HeroGroupSelLayer::menuSureEvent(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (!isEnded(type))
        return;
    onGuideWidgetTouched();
    // The default is SEND; subclasses may refuse, or leave without saving.
    switch (checkConfirm()) {
    case Confirm::REFUSE:
        return;
    case Confirm::LEAVE_UNSAVED:
        backToTeam();
        return;
    case Confirm::SEND:
        send();
        return;
    }
}

void HeroGroupSelLayer::showRefusal(const std::string& text)
{
    // Its callback, onEmptyArrayTip, does nothing.
    if (UITipLayer* tip = UITipLayer::createTip(UITipLayer::BUTTONS_CONFIRM_CANCEL, text,
                                                CallbackListener(this, &HeroGroupSelLayer::onEmptyArrayTip)))
        addChild(tip, 100);
}

void HeroGroupSelLayer::onEmptyArrayTip(ve::VeObject*) {}

void HeroGroupSelLayer::send()
{
    // entries() spans the whole array, so the other group's entries are sent back with this
    // group's edits.
    PlayerModule::instance().setBattleArray(m_nArrayIndex, m_pGroup->captain(), m_pGroup->entries());
    PlayerModule::instance().setBattleRune(m_nArrayIndex, m_vRunes);
    backToTeam();
}

void HeroGroupSelLayer::backToTeam()
{
    TeamSelLayer* team = TeamSelLayer::create();
    if (team)
        team->setArrayIndex(m_nArrayIndex);
    GameMainScene::switchActiveLayer(team, true);
}
