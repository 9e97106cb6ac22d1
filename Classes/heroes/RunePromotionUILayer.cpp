/*
 * Runs the rune upgrade screen. refreshRuneList scans the rune pack, skips empty slots (-1) and
 * ids missing from the rune table, and passes the rest to runerules::promotableSlots, which gives
 * the rune ids with their slot lists. Each listed row carries its rune id as user data. Selecting
 * a row shows the rune, its next level, the material, the stone and coin costs and the chance of
 * success. Each need is coloured green or red by runerules::promotionNeeds, and the button is
 * enabled only when every need is met. The button sends the first two slots of the selected id to
 * RuneModule. update then takes the result, clears the selection, plays the flash or shows the
 * failure tip, and rebuilds the list.
 */
#include "Classes/heroes/RunePromotionUILayer.h"

#include "Classes/common/ScreenLayout.h"
#include "Classes/common/UITipLayer.h"
#include "Classes/core/CreateNode.h"
#include "Classes/core/GameLogLayer.h"
#include "Classes/core/GameMainScene.h"
#include "Classes/core/LogicPlayer.h"
#include "Classes/core/Screens.h"
#include "Classes/core/SoundMgr.h"
#include "Classes/heroes/HeroPictures.h"
#include "Classes/heroes/RuneCompoundUILayer.h"
#include "Classes/heroes/RuneRules.h"
#include "Classes/heroes/RuneWidget.h"
#include "Classes/modules/RuneModule.h"
#include "cscommon/table/ItemTable.h"
#include "cscommon/table/MagicTrainTable.h"
#include "cscommon/table/RuneTable.h"
#include "cscommon/table/ServantUtil.h"
#include "cscommon/table/TableUtil.h"
#include "cscommon/table/UITextTableUtil.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Label.h"
#include "engine/ui/ListView.h"

#include <cstdint>
#include <cstring>

namespace {
constexpr int kZTip = 100;
// Green marks a need that is met, red one that is not.
constexpr ve::VeColor3B kMet{0, 255, 0};
constexpr ve::VeColor3B kUnmet{255, 0, 0};

bool isEnded(ve::ui::TouchEventType type) { return type == ve::ui::TOUCH_EVENT_ENDED; }
} // namespace

RunePromotionUILayer* RunePromotionUILayer::create() { return createNode<RunePromotionUILayer>(); }

bool RunePromotionUILayer::init()
{
    if (!TouchGroup::init())
        return false;
    ScreenLayout layout;
    if (!layout.loadInto(this, LAYOUT_FILE))
        return false;
    m_pRuneList = layout.find<ve::ui::ListView>("ListView_13");
    m_pTopRune = layout.find<ve::ui::ImageView>("toprune");
    m_pLeftRune = layout.find<ve::ui::ImageView>("leftrune");
    m_pLabelNum1 = layout.find<ve::ui::Label>("Label_num_1");
    m_pRightRune = layout.find<ve::ui::ImageView>("rightrune");
    m_pLabelNum2 = layout.find<ve::ui::Label>("Label_num_2");
    m_pJewer = layout.find<ve::ui::ImageView>("jewer");
    m_pJewerNum = layout.find<ve::ui::Label>("jewernum");
    m_pDesLabel = layout.find<ve::ui::Label>("deslabel");
    m_pCoinImage = layout.find<ve::ui::ImageView>("Image_106");
    m_pCoinNum = layout.find<ve::ui::Label>("coinnum");
    m_pJilv = layout.find<ve::ui::Label>("jilv");
    m_pPromoteBtn = layout.find<ve::ui::Button>("promotebtn");
    m_pRuneName = layout.find<ve::ui::Label>("runename");
    auto* compoundTab = layout.find<ve::ui::ImageView>("hechengimage");
    auto* close = layout.find<ve::ui::Button>("closebtn");
    if (!layout.ok())
        return false;
    compoundTab->setTouchEnabled(true);
    compoundTab->addTouchEventListener(this, toucheventselector(RunePromotionUILayer::menuCompoundTabEvent));
    close->addTouchEventListener(this, toucheventselector(RunePromotionUILayer::menuCloseEvent));
    m_pPromoteBtn->addTouchEventListener(this, toucheventselector(RunePromotionUILayer::menuRunePromotionEvent));
    // With no selection, showPromotionInfo hides the details and dims the button.
    m_nSelectionRuneID = -1;
    m_nNextRuneID = -1;
    m_bCanPromote = false;
    refreshRuneList();
    showPromotionInfo();
    return true;
}

void RunePromotionUILayer::onEnter()
{
    TouchGroup::onEnter();
    scheduleUpdateWithPriority(0);
}

void RunePromotionUILayer::onExit()
{
    unscheduleUpdate();
    TouchGroup::onExit();
}

void RunePromotionUILayer::refreshRuneList()
{
    // The list and both maps are emptied before rebuilding, so runes used up by an upgrade leave
    // no stale rows or slot lists.
    m_pRuneList->removeAllItems();
    m_runeIDMap.clear();
    m_mapRuneWidget.clear();
    std::vector<runerules::RuneSlot> pack;
    // Walks every pack slot from 0 to getMaxRuneNum() - 1 and reads the rune id stored in each.
    for (int i = 0; i < LogicPlayer::getMaxRuneNum(); ++i) {
        const int id = LogicPlayer::instance().getRunePack(i).getId();
        if (id == -1)
            continue;
        // An id the rune table lacks has no level to raise and no row to show.
        const RuneElement rune = RuneTable::instance()->getRuneElement(id);
        if (!rune.isValidate()) {
            GAME_LOG("rune upgrade: rune slot %d holds unknown rune %d; not listed", i, id);
            continue;
        }
        // Each entry records its slot index, rune id, level and sign, and promotableSlots decides
        // from these which ids can be listed.
        pack.push_back({i, id, rune.Level, rune.SIGN});
    }
    m_runeIDMap = runerules::promotableSlots(pack);
    for (const auto& [id, slots] : m_runeIDMap) {
        RuneWidget* row = RuneWidget::create(id);
        if (!row)
            continue;
        // A row's number is how many slots hold that rune id. Example: slots 2, 5 and 9 holding
        // the same id show 3.
        row->setNum(static_cast<int>(slots.size()));
        m_mapRuneWidget[id] = row;
    }
    for (const auto& [id, row] : m_mapRuneWidget) {
        ve::ui::ImageView* background = row->getImageBg();
        background->setTouchEnabled(true);
        background->addTouchEventListener(this, toucheventselector(RunePromotionUILayer::menuRuneSelectEvent));
        // Rows are keyed by rune id rather than by index. menuRuneSelectEvent looks the id up in
        // m_mapRuneWidget.
        background->setUserData(reinterpret_cast<void*>(static_cast<intptr_t>(id)));
        m_pRuneList->appendItem(row);
    }
}

void RunePromotionUILayer::menuRuneSelectEvent(ve::VeObject* sender, ve::ui::TouchEventType type)
{
    if (!isEnded(type))
        return;
    auto* background = dynamic_cast<ve::ui::Widget*>(sender);
    if (!background)
        return;
    const auto id = static_cast<int>(reinterpret_cast<intptr_t>(background->getUserData()));
    const auto row = m_mapRuneWidget.find(id);
    if (row == m_mapRuneWidget.end())
        return;
    for (const auto& entry : m_mapRuneWidget)
        entry.second->setSelected(false);
    row->second->setSelected(true);
    m_nSelectionRuneID = id;
    showPromotionInfo();
}

void RunePromotionUILayer::showPromotionInfo()
{
    // A selection counts only while its id is still in m_runeIDMap, so after a rebuild an id that
    // has vanished hides the details.
    const bool selected = m_nSelectionRuneID != -1 && m_runeIDMap.count(m_nSelectionRuneID) != 0;
    for (ve::ui::Widget* widget :
         {static_cast<ve::ui::Widget*>(m_pTopRune), static_cast<ve::ui::Widget*>(m_pLeftRune),
          static_cast<ve::ui::Widget*>(m_pRightRune), static_cast<ve::ui::Widget*>(m_pJewer),
          static_cast<ve::ui::Widget*>(m_pCoinImage), static_cast<ve::ui::Widget*>(m_pDesLabel),
          static_cast<ve::ui::Widget*>(m_pRuneName), static_cast<ve::ui::Widget*>(m_pJilv)})
        widget->setVisible(selected);
    if (!selected) {
        m_bCanPromote = false;
        m_pPromoteBtn->setTouchEnabled(false);
        m_pPromoteBtn->setBright(false);
        return;
    }
    const RuneElement rune = RuneTable::instance()->getRuneElement(m_nSelectionRuneID);
    m_nNextRuneID = TableUtil::instance()->getNextLevelRuneId(m_nSelectionRuneID);
    const RuneElement next = RuneTable::instance()->getRuneElement(m_nNextRuneID);
    // Without a rune of the next level the table has nothing to show as the result.
    if (next.isValidate())
        m_pTopRune->loadTexture(runeImage(next.SIGN).c_str());
    else
        m_pTopRune->setVisible(false);
    m_pLeftRune->loadTexture(runeImage(rune.SIGN).c_str());

    // The find check above guarantees the id is present, so operator[] inserts nothing here.
    const int copies = static_cast<int>(m_runeIDMap[m_nSelectionRuneID].size());
    // Always "x2": an upgrade consumes the two slots that menuRunePromotionEvent sends.
    m_pLabelNum1->setText("x2");

    // materialNeeded stays -1 when the rune has no matching training row. The material label's
    // colour is then left alone.
    int materialNeeded = -1;
    int materialHeld = 0;
    const MagicTrainElement train = MagicTrainTable::instance()->getMagicTrainElement(m_nSelectionRuneID);
    // The material row applies only when its MAGIC matches this rune's ID.
    if (train.isValidate() && train.MAGIC == rune.ID) {
        const ItemElement item = ItemTable::instance()->getItemElement(train.ITEMID);
        m_pRightRune->loadTexture(item.RESOURCES.c_str());
        materialNeeded = train.COUNT;
        materialHeld = getItemCount(LogicPlayer::instance().getItemPack(), train.ITEMID);
        // Written as needed/held. Example: 3 needed and 5 held shows "3/5".
        m_pLabelNum2->setText(std::to_string(train.COUNT) + "/" + std::to_string(materialHeld));
    } else {
        m_pRightRune->setVisible(false);
    }

    // A CONSUME1 outside 1..3 keeps whatever jewel the widget showed before.
    if (rune.CONSUME1 >= 1 && rune.CONSUME1 <= 3)
        m_pJewer->loadTexture(stoneJewelImage(rune.CONSUME1).c_str());
    m_pJewerNum->setText("x" + std::to_string(rune.CONSUME2));
    m_pCoinNum->setText("x" + std::to_string(rune.MONEY2));

    const runerules::PromotionNeeds needs = runerules::promotionNeeds(
        copies, materialHeld, materialNeeded, LogicPlayer::instance().getMoneyCoin(), rune.MONEY2);
    m_pLabelNum1->setColor(needs.copies ? kMet : kUnmet);
    if (materialNeeded >= 0)
        m_pLabelNum2->setColor(needs.material ? kMet : kUnmet);
    m_pCoinNum->setColor(needs.coins ? kMet : kUnmet);
    // The button is enabled only when every need in promotionNeeds is met.
    m_bCanPromote = needs.all();
    m_pPromoteBtn->setTouchEnabled(m_bCanPromote);
    m_pPromoteBtn->setBright(m_bCanPromote);

    // The chance comes from runerules::chancePercent of the rune's CHANCE.
    m_pJilv->setText(std::to_string(runerules::chancePercent(rune.CHANCE)) + "%");
    m_pRuneName->setText(rune.NAME);
    m_pDesLabel->setVisible(true);
    m_pDesLabel->setText(rune.SCRIPT);
}

void RunePromotionUILayer::menuRunePromotionEvent(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (!isEnded(type) || !m_bCanPromote)
        return;
    const auto slots = m_runeIDMap.find(m_nSelectionRuneID);
    // Needs at least two slots holding the selected id. The first two are sent, narrowed to short.
    if (slots == m_runeIDMap.end() || slots->second.size() < 2)
        return;
    SoundMgr::instance().playEffect(SOUND_FILE);
    RuneModule::instance().requestRuneUpLevel(static_cast<short>(slots->second[0]), static_cast<short>(slots->second[1]));
}

void RunePromotionUILayer::update(float)
{
    CompondResult result;
    // Every result taken from the queue here is treated as the outcome of this screen's upgrade.
    if (!RuneModule::instance().popCompoundResult(result))
        return;
    // The selection is cleared before the rebuild, so the details stay hidden until the player
    // picks a rune again.
    m_nSelectionRuneID = -1;
    if (result.success)
        playPromotionEffect();
    else
        showTip("ling_zhou_sheng_ji_shi_bai");
    // Rebuilt after each result so the rows and counts match the pack as it now stands.
    refreshRuneList();
    showPromotionInfo();
}

void RunePromotionUILayer::showTip(const char* key)
{
    if (UITipLayer* tip = UITipLayer::createTip(UITipLayer::BUTTONS_CONFIRM, UITextTableUtil::instance()->getText(key),
                                                CallbackListener(this, &RunePromotionUILayer::onTipClosed)))
        addChild(tip, kZTip);
}

void RunePromotionUILayer::playPromotionEffect()
{
    if (!m_effect.play(this, this, frameEvent_selector(RunePromotionUILayer::onEffectFrameEvent)))
        onEffectFrameEvent(nullptr, "end", 0, 0);
}

void RunePromotionUILayer::onEffectFrameEvent(ve::extension::VeBone*, const char* event, int, int)
{
    if (!event || std::strcmp(event, "end") != 0)
        return;
    m_effect.remove();
    // The success tip waits for the flash's "end" event. A failure shows its tip straight from
    // update.
    showTip("ling_zhou_sheng_ji_cheng_gong");
}

void RunePromotionUILayer::onTipClosed(ve::VeObject*) {}

void RunePromotionUILayer::menuCompoundTabEvent(ve::VeObject*, ve::ui::TouchEventType type)
{
    // The forge tab switches screens with no feature check of its own.
    if (isEnded(type))
        GameMainScene::switchActiveLayer(RuneCompoundUILayer::create(), true);
}

void RunePromotionUILayer::menuCloseEvent(ve::VeObject*, ve::ui::TouchEventType type)
{
    // Closing the upgrade screen replaces it with the main map screen.
    if (isEnded(type))
        GameMainScene::switchActiveLayer(screens::MainMapLayer.create(), true);
}
