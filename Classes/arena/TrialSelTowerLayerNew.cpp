/*
 * Shows the trial towers as two cells per list row and the selected tower's details. init loads
 * the layout, six enemy slots and a floating lock tip, then CreateTrialLevelLayer fills the list
 * from the tower display table and selects the first tower. Selecting a tower, by tapping its
 * picture or through createWithTowerId, stores m_nTowerIndex and shows its resets, floor reward,
 * name, background and enemies. It then flashes the lock tip when the player's level is below the
 * tower's opening level. Enter takes the player into the tower's current floor map. Reset uses a
 * free reset, or else offers to buy one with diamonds at a growing price capped by VIP level.
 * Leaving the map asks the server to finish the tower and rebuilds this screen.
 */
#include "Classes/arena/TrialSelTowerLayerNew.h"

#include "Classes/arena/ArenaRules.h"
#include "Classes/common/BuyTipLayer.h"
#include "Classes/common/ScreenLayout.h"
#include "Classes/common/ScreenTables.h"
#include "Classes/common/UITipLayer.h"
#include "Classes/core/CreateNode.h"
#include "Classes/core/GameLogLayer.h"
#include "Classes/core/GameMainScene.h"
#include "Classes/core/LogicPlayer.h"
#include "Classes/core/Screens.h"
#include "Classes/modules/TradeModule.h"
#include "Classes/modules/TrialTowerModule.h"
#include "cscommon/table/CellMapTable.h"
#include "cscommon/table/CellMapTableUtil.h"
#include "cscommon/table/ModelTable.h"
#include "cscommon/table/MonsterTable.h"
#include "cscommon/table/SysRandom.h"
#include "cscommon/table/TableUtil.h"
#include "cscommon/table/UITextTableUtil.h"
#include "engine/actions/VeActionInstant.h"
#include "engine/actions/VeActionInterval.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/TouchGroup.h"

#include <string>

namespace {

// Option ids whose TableUtil optional values give the reset price's base, step and cap.
constexpr int kPriceBase = 13, kPriceStep = 14, kPriceCap = 15;
// The lock tip's label and background share this centre point.
const ve::VePoint kTipPosition(512, 307);
// Each list row is 570 by 210 and holds two cells, the left at x 0 and the right at x 290.
const ve::VeSize kRowSize(570, 210);
const ve::VePoint kCellPositions[] = {{0, 0}, {290, 0}};
const ve::VeColor3B kGrey{125, 125, 125};
const ve::VeColor3B kWhite{255, 255, 255};

bool isEnded(ve::ui::TouchEventType type) { return type == ve::ui::TOUCH_EVENT_ENDED; }
std::string text(const char* key) { return UITextTableUtil::instance()->getText(key); }

// The tower's six enemy ids in column order, with each -1 dropped.
std::vector<int> enemiesOf(const TowerDisplayElement& tower)
{
    std::vector<int> out;
    for (int id : {tower.ENEMY1, tower.ENEMY2, tower.ENEMY3, tower.ENEMY4, tower.ENEMY5, tower.ENEMY6})
        if (id != -1)
            out.push_back(id);
    return out;
}

// The map.csv rows of tower `index`'s floors, in order; none for a tower map.csv does not have.
std::vector<CellMapElement> floorsOf(int index)
{
    // Copies the map groups on every call; an index outside them gives no floors.
    const std::vector<std::vector<CellMapElement>> groups = CellMapTableUtil::instance()->getCellMapGroups();
    if (index < 0 || index >= static_cast<int>(groups.size()))
        return {};
    return groups[static_cast<size_t>(index)];
}

// The map.csv row of tower `index`'s floor `level`; a row with ID -1 when the tower has no such
// floor.
CellMapElement floorOf(int index, int level)
{
    // For a tower with 10 floors, level 3 gives the fourth row and level 10 gives the default row.
    const std::vector<CellMapElement> floors = floorsOf(index);
    if (level < 0 || level >= static_cast<int>(floors.size()))
        return CellMapElement();
    return floors[static_cast<size_t>(level)];
}

// Sends the finish request with the ID of the CellMapTable row looked up by towerIndex, or -1 when
// that row is not valid, then replaces the active layer with a new selection screen.
void finishTower(int towerIndex)
{
    const CellMapElement row = CellMapTable::instance()->getCellMapElement(towerIndex);
    TrialTowerModule::instance().requestFinishTower(row.isValidate() ? row.ID : -1);
    GameMainScene::switchActiveLayer(TrialSelTowerLayerNew::create(), true);
}

} // namespace

TrialSelTowerLayerNew* TrialSelTowerLayerNew::create() { return createNode<TrialSelTowerLayerNew>(); }

// An id of 0 picks 500000 + randRange(0, max tower) as the id. towerIndexFromId then turns the id
// into an index; with no towers, the layer comes back with nothing selected.
TrialSelTowerLayerNew* TrialSelTowerLayerNew::createWithTowerId(int towerId)
{
    TrialSelTowerLayerNew* layer = create();
    if (!layer)
        return nullptr;
    if (towerId == 0 && layer->getMaxTower() > 0)
        towerId = 500000 + randRange(0, layer->getMaxTower());
    // The task names a tower by its id; the screen works on tower indexes.
    if (layer->getMaxTower() > 0)
        layer->showSelectedInfo(arenarules::towerIndexFromId(towerId, layer->getMaxTower()));
    return layer;
}

bool TrialSelTowerLayerNew::init()
{
    if (!VeLayer::init())
        return false;
    // -1 means no tower is selected; enter and reset ignore touches until showSelectedInfo sets
    // one.
    m_nTowerIndex = -1;
    m_nPrice = 0;
    auto* group = ve::ui::TouchGroup::create();
    if (!group)
        return false;
    addChild(group);
    ScreenLayout layout;
    if (!layout.loadInto(group, LAYOUT_FILE))
        return false;
    auto* close = layout.find<ve::ui::Button>("btn_close");
    auto* enter = layout.find<ve::ui::Button>("btn_enter");
    auto* reset = layout.find<ve::ui::Button>("btn_reset");
    m_pListView = layout.find<ve::ui::ListView>("ListView_13");
    m_pLevelLabel = layout.find<ve::ui::Label>("Label_TrialLevel");
    m_pBgImage = layout.find<ve::ui::ImageView>("Image_TrialBG");
    m_pCountLabel = layout.find<ve::ui::Label>("lab_value_count");
    m_pRewardLabel = layout.find<ve::ui::Label>("lab_value_reward");
    // Six enemy slots of three images each; layout.ok() below fails init if any is missing.
    for (int n = 1; n <= 6; ++n) {
        Monster monster;
        monster.m_pOpponent = layout.find<ve::ui::ImageView>(("img_opponent" + std::to_string(n)).c_str());
        monster.m_pIcon = layout.find<ve::ui::ImageView>(("img_icon" + std::to_string(n)).c_str());
        monster.m_pKuang = layout.find<ve::ui::ImageView>(("Image_kuang" + std::to_string(n)).c_str());
        m_vMonster.push_back(monster);
    }
    if (!layout.ok())
        return false;
    close->setTouchEnabled(true);
    close->addTouchEventListener(this, toucheventselector(TrialSelTowerLayerNew::menuCloseEvent));
    enter->setTouchEnabled(true);
    enter->addTouchEventListener(this, toucheventselector(TrialSelTowerLayerNew::menuEnterEvent));
    reset->setTouchEnabled(true);
    reset->addTouchEventListener(this, toucheventselector(TrialSelTowerLayerNew::menuResetEvent));

    // The lock tip is built in code, not taken from the layout. The label sits at z 10000, above
    // its background at 9000, and both stay hidden until checkTowerOpen needs them.
    m_pTipLabel = ve::ui::Label::create();
    m_pTipBg = ve::ui::ImageView::create();
    if (!m_pTipLabel || !m_pTipBg)
        return false;
    m_pTipLabel->setFontName(FONT_FILE);
    m_pTipLabel->setFontSize(24);
    m_pTipLabel->setColor(ve::VeColor3B{54, 244, 45});
    m_pTipLabel->setAnchorPoint(ve::VePoint(0.5f, 0.5f));
    m_pTipLabel->setPosition(kTipPosition);
    m_pTipLabel->setVisible(false);
    m_pTipBg->loadTexture("gameui/bottom_info_24.png");
    m_pTipBg->setScale9Enabled(true);
    m_pTipBg->setAnchorPoint(ve::VePoint(0.5f, 0.5f));
    m_pTipBg->setPosition(kTipPosition);
    m_pTipBg->setVisible(false);
    addChild(m_pTipLabel, 10000);
    addChild(m_pTipBg, 9000);

    // The list is built after the tip because showSelectedInfo(0) uses both m_vTowerImage and the
    // tip.
    if (!CreateTrialLevelLayer())
        return false;
    if (m_nMaxTower > 0)
        showSelectedInfo(0);
    return true;
}

// The PlayerLvUp row whose LV opens the tower and whose TEXT3 is the lock message.
PlayerLvUpElement TrialSelTowerLayerNew::towerOpenRow(int index) const
{
    return PlayerLvUpTable::instance()->getPlayerLvUpElement(arenarules::towerOpenRow(index));
}

bool TrialSelTowerLayerNew::CreateTrialLevelLayer()
{
    m_vTowerDisplay = TowerDisplayTable::instance()->getAllTowerDisplayElement();
    // Rows past MAX_TOWERS are cut off and logged, so every tower index stays below that limit.
    if (static_cast<int>(m_vTowerDisplay.size()) > arenarules::MAX_TOWERS) {
        GAME_LOG("towerdisplay has %zu towers; the screen shows the first %d", m_vTowerDisplay.size(),
                 arenarules::MAX_TOWERS);
        m_vTowerDisplay.resize(arenarules::MAX_TOWERS);
    }
    m_nMaxTower = static_cast<int>(m_vTowerDisplay.size());
    const int level = LogicPlayer::instance().getBaseLevel();
    std::vector<ve::ui::Layout*> rows;
    // An even i starts a new row and i % 2 picks the cell's position, so rows.back() always
    // exists; 5 towers give 3 rows, the last holding one cell.
    for (int i = 0; i < m_nMaxTower; ++i) {
        const TowerDisplayElement& tower = m_vTowerDisplay[static_cast<size_t>(i)];
        ScreenLayout cell;
        if (!cell.load(CELL_FILE))
            return false;
        auto* picture = cell.find<ve::ui::ImageView>("img_bg");
        auto* lock = cell.find<ve::ui::ImageView>("icon_lock");
        auto* name = cell.find<ve::ui::Label>("lab_Trial");
        if (!cell.ok())
            return false;
        picture->loadTexture(tower.LITTLESCENCE.c_str());
        picture->setTouchEnabled(true);
        // The tag carries the tower index, which menuSelectTowerEvent reads back.
        picture->setTag(i);
        picture->addTouchEventListener(this, toucheventselector(TrialSelTowerLayerNew::menuSelectTowerEvent));
        m_vTowerImage.push_back(picture);
        // The lock icon shows while the player's level is below the tower's opening LV.
        lock->setVisible(level < towerOpenRow(i).LV);
        name->setText(CellMapTable::instance()->getCellMapElement(tower.MAPID).TEXT);
        if (i % 2 == 0) {
            ve::ui::Layout* row = ve::ui::Layout::create();
            if (!row)
                return false;
            row->setSize(kRowSize);
            rows.push_back(row);
        }
        cell.root()->setPosition(kCellPositions[i % 2]);
        rows.back()->addChild(cell.root());
    }
    // Rows join the list only after every cell loads, so a failure partway leaves the list empty.
    for (ve::ui::Layout* row : rows)
        m_pListView->appendItem(row);
    return true;
}

void TrialSelTowerLayerNew::showSelectedInfo(int index)
{
    if (index < 0 || index >= m_nMaxTower) {
        GAME_LOG("no tower %d to select (%d towers)", index, m_nMaxTower);
        return;
    }
    // The index is stored even for a locked tower; enter repeats the lock check.
    m_nTowerIndex = index;
    const PBTrialTowerItemWraper state = LogicPlayer::instance().getTrialTower(index);
    const TowerDisplayElement& tower = m_vTowerDisplay[static_cast<size_t>(index)];
    m_pCountLabel->setText(std::to_string(state.getResetLeft()));
    // The current floor's reward text; past the last floor, floorOf returns its default row.
    m_pRewardLabel->setText(floorOf(index, state.getLevel()).DES);
    // Every tower picture turns grey, then only the selected one is set back to white.
    for (ve::ui::ImageView* picture : m_vTowerImage)
        picture->setColor(kGrey);
    m_vTowerImage[static_cast<size_t>(index)]->setColor(kWhite);
    m_pLevelLabel->setText(CellMapTable::instance()->getCellMapElement(tower.MAPID).TEXT);
    m_pBgImage->loadTexture(tower.LONGSCENCE.c_str());

    for (const Monster& slot : m_vMonster) {
        slot.m_pOpponent->setVisible(false);
        slot.m_pIcon->setVisible(false);
        slot.m_pKuang->setVisible(false);
    }
    const std::vector<int> enemies = enemiesOf(tower);
    // Stops at whichever runs out first, the enemies or the six slots.
    for (size_t k = 0; k < enemies.size() && k < m_vMonster.size(); ++k) {
        const Monster& slot = m_vMonster[k];
        const MonsterElement monster = MonsterTable::instance()->getMonsterElement(enemies[k]);
        const ModelElement model = ModelTable::instance()->getModelElement(monster.MODEL);
        if (!model.HEAD.empty())
            slot.m_pIcon->loadTexture(model.HEAD.c_str());
        slot.m_pIcon->setVisible(true);
        slot.m_pOpponent->setVisible(true);
        slot.m_pKuang->setVisible(true);
        // Frames are chosen by the model's grade: 2 for the outer frame, 1 for the inner. An empty
        // outer frame is logged, and the slot keeps the layout's frames while still showing the
        // head.
        const std::string outer = qualityFrameImage(model.TONE, 2);
        const std::string inner = qualityFrameImage(model.TONE, 1);
        if (outer.empty()) {
            GAME_LOG("monster %d: grade %d outside D..S; its frames stay as they are", enemies[k], model.TONE);
            continue;
        }
        slot.m_pOpponent->loadTexture(outer.c_str());
        slot.m_pKuang->loadTexture(inner.c_str());
    }
    // The result is ignored here; only the tip matters while browsing.
    checkTowerOpen(towerOpenRow(index));
}

bool TrialSelTowerLayerNew::checkTowerOpen(const PlayerLvUpElement& row)
{
    // Stopping the pending hide keeps an earlier timer from hiding a newer tip early; hiding first
    // clears the tip when the tower is open.
    m_pTipLabel->stopAllActions();
    hideLockTip();
    if (LogicPlayer::instance().getBaseLevel() >= row.LV)
        return true;
    m_pTipLabel->setText(row.TEXT3);
    m_pTipLabel->setVisible(true);
    m_pTipBg->setVisible(true);
    const ve::VeSize size = m_pTipLabel->getContentSize();
    // The background pads the text by 10 in width and 5 in height.
    m_pTipBg->setSize(ve::VeSize(size.width + 10, size.height + 5));
    // The tip hides itself after LOCK_TIP_TIME.
    m_pTipLabel->runAction(ve::VeSequence::create(ve::VeDelayTime::create(LOCK_TIP_TIME),
                                                  ve::VeCallFunc::create(this, callfunc_selector(TrialSelTowerLayerNew::hideLockTip)),
                                                  nullptr));
    return false;
}

void TrialSelTowerLayerNew::hideLockTip()
{
    m_pTipLabel->setVisible(false);
    m_pTipBg->setVisible(false);
}

void TrialSelTowerLayerNew::menuCloseEvent(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (isEnded(type))
        GameMainScene::switchActiveLayer(screens::MainMapLayer.create(), true);
}

void TrialSelTowerLayerNew::menuEnterEvent(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (!isEnded(type) || m_nTowerIndex < 0 || m_nTowerIndex >= m_nMaxTower)
        return;
    // A locked tower shows its tip and is not entered.
    if (!checkTowerOpen(towerOpenRow(m_nTowerIndex)))
        return;
    const PBTrialTowerItemWraper state = LogicPlayer::instance().getTrialTower(m_nTowerIndex);
    const int floors = static_cast<int>(floorsOf(m_nTowerIndex).size());
    // A level at or past the floor count means every floor is cleared: 10 floors and level 10
    // stops here. A tower with no floors falls through to floorOf, gets ID -1 and is logged.
    if (floors > 0 && state.getLevel() >= floors) {
        // Every floor is behind the player: only a reset opens the tower again. The notice is
        // the game's own; a text table without it leaves the button silent.
        if (!text(CLEARED_TEXT).empty())
            showNotice(CLEARED_TEXT);
        return;
    }
    const CellMapElement floor = floorOf(m_nTowerIndex, state.getLevel());
    if (floor.ID == -1) {
        GAME_LOG("tower %d has no floor %d in map.csv; not entered", m_nTowerIndex, state.getLevel());
        return;
    }
    // The callback captures the index by value and uses no member of this layer.
    const int tower = m_nTowerIndex;
    // Leaving the map by its back button and clearing it both end the tower visit.
    auto finished = [tower](ve::VeNode*) { finishTower(tower); };
    GameMainScene::switchActiveLayer(screens::TmxMapLayer.create(tower, static_cast<unsigned>(floor.ID),
                                                                 static_cast<std::uint16_t>(state.getMonster()),
                                                                 state.getLastMonster(), finished, finished),
                                     true);
}

void TrialSelTowerLayerNew::menuResetEvent(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (!isEnded(type) || m_nTowerIndex < 0 || m_nTowerIndex >= m_nMaxTower)
        return;
    LogicPlayer& player = LogicPlayer::instance();
    const PBTrialTowerItemWraper state = player.getTrialTower(m_nTowerIndex);
    // A free reset lowers the shown count at once and sends the request.
    if (state.getResetLeft() > 0) {
        m_pCountLabel->setText(std::to_string(state.getResetLeft() - 1));
        TrialTowerModule::instance().requestResetTower(static_cast<std::int16_t>(m_nTowerIndex));
        return;
    }
    TableUtil* tables = TableUtil::instance();
    // Without free resets, purchases are capped by the VIP_TOWER value for the player's VIP level.
    const int limit = tables->getVipValue(VIP_TOWER, player.getVipLevel());
    if (state.getBuyTimes() >= limit) {
        showNotice("chong_zhi_ci_shu_da_dao_shang_xian");
        return;
    }
    // The price grows with the buy count up to the cap; m_nPrice keeps it so the answer can check
    // diamonds against it.
    m_nPrice = arenarules::growingPrice(tables->getOptionalValue(kPriceBase), tables->getOptionalValue(kPriceStep),
                                        state.getBuyTimes(), tables->getOptionalValue(kPriceCap));
    showDialog(BuyTipLayer::create(BuyTipLayer::DIAMOND, std::to_string(m_nPrice), text("gou_mai_tiao_zhan_ci_shu"),
                                   CallbackListener(this, &TrialSelTowerLayerNew::onBuyResetResult)));
}

void TrialSelTowerLayerNew::showNotice(const char* key)
{
    showDialog(UITipLayer::createTip(UITipLayer::BUTTONS_CONFIRM, text(key),
                                     CallbackListener(this, &TrialSelTowerLayerNew::onTipClosed)));
}

// A null dialog is ignored. The lock tip sits at z 9000 and 10000, above the dialog's 100, so it
// is stopped and hidden first.
void TrialSelTowerLayerNew::showDialog(ve::VeNode* dialog)
{
    if (!dialog)
        return;
    m_pTipLabel->stopAllActions();
    hideLockTip();
    addChild(dialog, 100);
}

void TrialSelTowerLayerNew::onBuyResetResult(ve::VeObject* sender)
{
    auto* tip = dynamic_cast<BuyTipLayer*>(sender);
    if (!tip || tip->getResult() != BuyTipLayer::RESULT_CONFIRM)
        return;
    // Diamonds are checked against the price computed when the dialog opened.
    if (LogicPlayer::instance().getMoneyDiamond() < m_nPrice) {
        showNotice("suo_xv_zuan_shi_bu_zu");
        return;
    }
    // Buys a reset for the selected tower, passing its index.
    TradeModule::instance().buyItem(ITEM_BUY_RESET, m_nTowerIndex);
}

void TrialSelTowerLayerNew::onTipClosed(ve::VeObject*) {}

void TrialSelTowerLayerNew::menuSelectTowerEvent(ve::VeObject* sender, ve::ui::TouchEventType type)
{
    // The sender's tag is the tower index set in CreateTrialLevelLayer.
    auto* picture = dynamic_cast<ve::ui::Widget*>(sender);
    if (isEnded(type) && picture)
        showSelectedInfo(picture->getTag());
}
