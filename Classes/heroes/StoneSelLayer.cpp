/*
 * The rune picker of one battle array. The array's rune slots show pictures of the chosen pack
 * slots, and a paged list shows one cell per distinct rune. After create, setArrayIndex must be
 * called: it reads the array's runes, builds the rune list and loads the first page on a later
 * tick. Cells call canAddRune, addRune and removeRune; m_vBattleRune (a pack slot per rune slot,
 * -1 when empty), m_nSelectedNum and the slot pictures move together. Sure and close both send the
 * slots to the player module and switch to the team screen.
 */
#include "Classes/heroes/StoneSelLayer.h"

#include "Classes/common/ScreenLayout.h"
#include "Classes/core/CreateNode.h"
#include "Classes/core/GameLogLayer.h"
#include "Classes/core/GameMainScene.h"
#include "Classes/core/LogicPlayer.h"
#include "Classes/heroes/HeroGroupSelLayer.h"
#include "Classes/heroes/HeroPictures.h"
#include "Classes/heroes/StoneBagElement.h"
#include "Classes/heroes/StoneImageView.h"
#include "Classes/heroes/TeamSelLayer.h"
#include "Classes/modules/PlayerModule.h"
#include "cscommon/table/MasterTable.h"
#include "engine/armature/VeArmature.h"
#include "engine/armature/VeArmatureAnimation.h"
#include "engine/armature/VeArmatureDataManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/TouchGroup.h"

#include <algorithm>

namespace {
// Battle arrays are numbered 0 to 4; setArrayIndex turns any other index into 0.
constexpr int kArrays = 5;
constexpr float kSlotScale = 0.75f;

bool isEnded(ve::ui::TouchEventType type) { return type == ve::ui::TOUCH_EVENT_ENDED; }
} // namespace

StoneSelLayer* StoneSelLayer::create() { return createNode<StoneSelLayer>(); }

StoneSelLayer::~StoneSelLayer()
{
    // Each cell was retained when made, so every non-null cell is released here; null places stand
    // for cells that could not be built.
    for (StoneBagElement* cell : m_vBagElements)
        if (cell)
            cell->release();
}

bool StoneSelLayer::init()
{
    if (!VeLayer::init())
        return false;
    ScreenLayout layout;
    uiLayer = layout.loadIntoNewGroup(this, LAYOUT_FILE);
    if (!uiLayer)
        return false;
    auto* number = layout.find<ve::ui::Label>("numlabel");
    auto* close = layout.find<ve::ui::Button>("closebtn");
    m_pClearBtn = layout.find<ve::ui::Button>("clearbtn");
    auto* sure = layout.find<ve::ui::Button>("surebtn");
    m_pListView = layout.find<ve::ui::ListView>("mylistview");
    m_vSlots.clear();
    // Slot widgets are named stone1, stone2, and so on, so m_vSlots[k-1] is rune slot k-1.
    for (int k = 1; k <= SLOTS; ++k)
        m_vSlots.push_back(layout.find<ve::ui::Widget>(("stone" + std::to_string(k)).c_str()));
    if (!layout.ok())
        return false;
    uiLayer->getRootWidget()->setName(ROOT_NAME);
    uiLayer->setPositionX(30);

    // How many runes the array may hold comes from the master row of the player's base level;
    // canAddRune also caps it at SLOTS.
    m_nRuneLimit = MasterTable::instance()->getMasterElement(LogicPlayer::instance().getBaseLevel()).SIGN;
    number->setText(std::to_string(m_nRuneLimit));
    close->addTouchEventListener(this, toucheventselector(StoneSelLayer::menuCloseEvent));
    m_pClearBtn->addTouchEventListener(this, toucheventselector(StoneSelLayer::menuClearEvent));
    sure->addTouchEventListener(this, toucheventselector(StoneSelLayer::menuSureEvent));
    // Clear stays disabled until loadFirstPage has run.
    m_pClearBtn->setEnabled(false);
    m_nSelectedNum = 0;
    // All slots start empty until setArrayIndex reads the array.
    m_vBattleRune.assign(SLOTS, -1);
    m_vStoneImages.assign(SLOTS, nullptr);
    m_paging.reset(0);

    // The wait overlay loads the animation at start; a picker made on its own still has it.
    ve::extension::VeArmatureDataManager::instance()->addArmatureFile(HeroGroupSelLayer::LOADING_FILE);
    m_pLoading = ve::extension::VeArmature::create("loading");
    if (m_pLoading) {
        m_pLoading->getAnimation()->playWithIndex(0, -1, -1, -1, 10000);
        // Kept hidden above the layout (z 10000) until layoutPage shows it while rows are built.
        m_pLoading->setVisible(false);
        m_pLoading->setPosition(ve::VePoint(512, 307));
        addChild(m_pLoading, 10000);
    }
    showCurrentGuideStep();
    return true;
}

void StoneSelLayer::onEnter() { UIBaseGuideLayer::onEnter(); }

void StoneSelLayer::onExit() { UIBaseGuideLayer::onExit(); }

void StoneSelLayer::setArrayIndex(int index)
{
    if (index < 0 || index >= kArrays) {
        GAME_LOG("rune picker: battle array %d out of range; editing array 0", index);
        index = 0;
    }
    m_nArrayIndex = index;
    showSlots();
    initRuneList();
    // A delay of 0 defers the first page to a later scheduler tick, so the list fills after this
    // call returns.
    scheduleOnce(schedule_selector(StoneSelLayer::loadFirstPage), 0);
}

void StoneSelLayer::showSlots()
{
    // Old pictures are removed first, while m_vStoneImages still points at them.
    for (int slot = 0; slot < SLOTS; ++slot)
        removeSlotPicture(slot);
    m_vBattleRune = LogicPlayer::instance().getBattleRune(m_nArrayIndex);
    // A shorter list from the player is padded with empty slots; a longer one is cut to SLOTS.
    m_vBattleRune.resize(SLOTS, -1);
    m_nSelectedNum = 0;
    for (int slot = 0; slot < SLOTS; ++slot) {
        int& entry = m_vBattleRune[static_cast<size_t>(slot)];
        // Entries outside -1 up to the pack size minus one are logged and cleared: with 100 pack
        // slots, both 100 and -2 become -1, so they never reach the pack lookups.
        if (entry < -1 || entry >= LogicPlayer::getMaxRuneNum()) {
            GAME_LOG("rune picker: array %d names rune slot %d; read as empty", m_nArrayIndex, entry);
            entry = -1;
        }
        if (entry == -1)
            continue;
        // Only slots that stay filled count towards the limit.
        ++m_nSelectedNum;
        showSlotPicture(slot, entry);
    }
}

void StoneSelLayer::showSlotPicture(int slot, int packIndex)
{
    removeSlotPicture(slot);
    const RuneElement rune = LogicPlayer::instance().getRunePackElement(packIndex);
    // A rune without picture number leaves the slot blank on screen, though m_vBattleRune and the
    // count still hold it.
    if (rune.SIGN == 0 || rune.SIGN == -1)
        return;
    StoneImageView* picture = StoneImageView::create(runeImage(rune.SIGN));
    if (!picture)
        return;
    picture->setPackIndex(packIndex);
    picture->setLevel(rune.Level);
    ve::ui::Widget* widget = m_vSlots[static_cast<size_t>(slot)];
    picture->setScale(kSlotScale);
    widget->addChild(picture);
    m_vStoneImages[static_cast<size_t>(slot)] = picture;
}

void StoneSelLayer::removeSlotPicture(int slot)
{
    // A reference into the vector, so setting it to null clears the stored entry as well.
    StoneImageView*& picture = m_vStoneImages[static_cast<size_t>(slot)];
    if (picture)
        picture->removeFromParentAndCleanup(true);
    picture = nullptr;
}

void StoneSelLayer::initRuneList()
{
    // Rebuilding for another array releases the previous cells first.
    for (StoneBagElement* cell : m_vBagElements)
        if (cell)
            cell->release();
    m_vBagElements.clear();
    m_pListView->addScrollEventListener(this, scrollvieweventselector(StoneSelLayer::listViewEvent));
    std::vector<runerules::RuneSlot> pack;
    for (int j = 0; j < LogicPlayer::getMaxRuneNum(); ++j) {
        const RuneElement rune = LogicPlayer::instance().getRunePackElement(j);
        // The pack is built in index order, so distinctRunes keeps the lowest slot of each id.
        pack.push_back({j, rune.ID, rune.Level, rune.SIGN});
    }
    m_vRuneInfo = runerules::distinctRunes(pack);
    // Paging counts only the entries; cells are made page by page in loadPage.
    m_paging.reset(static_cast<int>(m_vRuneInfo.size()));
}

void StoneSelLayer::loadFirstPage(float)
{
    PageRange page;
    if (m_paging.takeFirstPage(page))
        loadPage(page);
    // Enabled even when there was no page to load.
    m_pClearBtn->setEnabled(true);
}

void StoneSelLayer::loadNextPage()
{
    PageRange page;
    if (m_paging.takeNextPage(page))
        loadPage(page);
}

void StoneSelLayer::listViewEvent(ve::VeObject*, ve::ui::ScrollviewEventType type)
{
    // Only a bounce at the bottom asks for more; takeNextPage decides whether any entries remain.
    if (type == ve::ui::SCROLLVIEW_EVENT_BOUNCE_BOTTOM)
        loadNextPage();
}

void StoneSelLayer::loadPage(const PageRange& page)
{
    // Cells are appended in list order, and failures keep their places, so cell i stands for
    // m_vRuneInfo entry i.
    for (int i = page.first; i < page.first + page.count; ++i)
        addRuneCell(m_vRuneInfo[static_cast<size_t>(i)].packIndex);
    layoutPage(page);
}

void StoneSelLayer::addRuneCell(int packIndex)
{
    const RuneElement rune = LogicPlayer::instance().getRunePackElement(packIndex);
    StoneBagElement* cell = StoneBagElement::create(CELL_LAYOUT);
    if (!cell) {
        // The place is kept so that the cells stay in step with the list.
        m_vBagElements.push_back(nullptr);
        return;
    }
    cell->setPackIndex(packIndex);
    cell->setLevel(rune.Level);
    cell->setImage(runeImage(rune.SIGN));
    // A cell starts selected when its pack slot already sits in one of the array's rune slots.
    cell->setSelected(std::find(m_vBattleRune.begin(), m_vBattleRune.end(), packIndex) != m_vBattleRune.end());
    cell->setConsumeType(rune.CONSUME1);
    cell->setConsumeNum(rune.CONSUME2);
    cell->setName(rune.NAME);
    // Retained so the cell survives its row; the destructor or the next initRuneList releases it.
    cell->retain();
    m_vBagElements.push_back(cell);
}

void StoneSelLayer::layoutPage(const PageRange& page)
{
    // While rows are built, the wait animation shows and clear takes no touches; both are restored
    // at the end.
    if (m_pLoading)
        m_pLoading->setVisible(true);
    m_pClearBtn->setTouchEnabled(false);
    for (const std::vector<StoneBagElement*>& cells : m_paging.groupRows(m_vBagElements, page)) {
        ve::ui::Layout* row = ve::ui::Layout::create();
        // A row that cannot be made ends the page, and the cells not yet placed stay off the list.
        if (!row)
            break;
        row->setSize(ve::VeSize(HeroGroupSelLayer::ROW_WIDTH, HeroGroupSelLayer::ROW_HEIGHT));
        for (size_t k = 0; k < cells.size(); ++k) {
            StoneBagElement* cell = cells[k];
            if (!cell)
                continue;
            cell->showContents();
            cell->showPicture();
            cell->updateSelectMark();
            cell->setOwner(this);
            // Cells sit 284 apart starting at x 127: the first at 127, the second at 411.
            cell->setPosition(ve::VePoint(127 + 284 * static_cast<float>(k), 56));
            row->addChild(cell);
        }
        m_pListView->appendItem(row);
    }
    if (m_pLoading)
        m_pLoading->setVisible(false);
    m_pClearBtn->setTouchEnabled(true);
}

// With a limit of 3 and two runes chosen, 3 <= min(3, SLOTS) allows one more; with three chosen,
// adds stop.
bool StoneSelLayer::canAddRune() const { return m_nSelectedNum + 1 <= std::min(m_nRuneLimit, SLOTS); }

bool StoneSelLayer::addRune(int packIndex)
{
    // The first free slot takes the rune, so slots fill from the left and reuse gaps left by
    // removals.
    const auto free = std::find(m_vBattleRune.begin(), m_vBattleRune.end(), -1);
    if (free == m_vBattleRune.end())
        return false;
    const int slot = static_cast<int>(free - m_vBattleRune.begin());
    *free = packIndex;
    ++m_nSelectedNum;
    showSlotPicture(slot, packIndex);
    return true;
}

void StoneSelLayer::removeRune(int packIndex)
{
    const auto held = std::find(m_vBattleRune.begin(), m_vBattleRune.end(), packIndex);
    // -1 is refused because empty slots hold -1; without this check, removing -1 would match an
    // empty slot.
    if (packIndex == -1 || held == m_vBattleRune.end())
        return;
    const int slot = static_cast<int>(held - m_vBattleRune.begin());
    *held = -1;
    removeSlotPicture(slot);
    // Reached only after a filled slot was found, so the count stays in step with m_vBattleRune.
    --m_nSelectedNum;
}

void StoneSelLayer::menuClearEvent(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (!isEnded(type))
        return;
    onGuideWidgetTouched();
    // Clear resets only the local choice; nothing is sent until sure or close.
    m_vBattleRune.assign(SLOTS, -1);
    for (int slot = 0; slot < SLOTS; ++slot)
        removeSlotPicture(slot);
    m_nSelectedNum = 0;
    for (StoneBagElement* cell : m_vBagElements) {
        if (!cell)
            continue;
        cell->setSelected(false);
        cell->updateSelectMark();
    }
}

// Closing saves just as sure does.
void StoneSelLayer::menuCloseEvent(ve::VeObject* sender, ve::ui::TouchEventType type) { menuSureEvent(sender, type); }

void StoneSelLayer::menuSureEvent(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (!isEnded(type))
        return;
    onGuideWidgetTouched();
    // The slots are sent as they stand, empty ones as -1, before the team screen takes over with
    // the same array.
    PlayerModule::instance().setBattleRune(m_nArrayIndex, m_vBattleRune);
    TeamSelLayer* team = TeamSelLayer::create();
    if (team)
        team->setArrayIndex(m_nArrayIndex);
    GameMainScene::switchActiveLayer(team, true);
}
