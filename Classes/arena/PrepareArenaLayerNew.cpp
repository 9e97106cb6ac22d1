/*
 * Drives the arena preparation screen. Three panels (info, score prizes and ring hold) share one
 * place: the shown panel sits at kShownPanel and the others are parked far off screen. init loads
 * the layout, checks every widget the panels use, builds all three panels and draws the current
 * array's heads, runes and fight power. The panels' buttons feed menuEvent, which dispatches on
 * the widget name. Each score row's prize button feeds GetItemPrize instead. Purchases, inspires,
 * prize fetches and challenges go out as requests to the arena and trade modules. updateState,
 * scheduled while the layer is on the scene, refreshes only the visible panel from the player
 * model. After a challenge it also polls for the report and switches to the pre-challenge screen
 * with it.
 */
#include "Classes/arena/PrepareArenaLayerNew.h"

#include "Classes/arena/ArenaPreChallengeLayerNew.h"
#include "Classes/arena/ArenaRules.h"
#include "Classes/common/ScreenLayout.h"
#include "Classes/common/SysTipLayer.h"
#include "Classes/common/TableTextFormat.h"
#include "Classes/common/UITipLayer.h"
#include "Classes/core/CreateNode.h"
#include "Classes/core/GameLogLayer.h"
#include "Classes/core/GameMainScene.h"
#include "Classes/core/LogicPlayer.h"
#include "Classes/core/Screens.h"
#include "Classes/heroes/BuyPhysicalTipLayer.h"
#include "Classes/modules/ArenaModule.h"
#include "Classes/modules/TradeModule.h"
#include "cscommon/table/ArenaTable.h"
#include "cscommon/table/DanTable.h"
#include "cscommon/table/FightTableUtil.h"
#include "cscommon/table/PriceTable.h"
#include "cscommon/table/TableUtil.h"
#include "cscommon/table/UITextTableUtil.h"
#include "engine/render/VeSprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/WidgetSearch.h"

#include <cstdint>
#include <string>

namespace {

// showPanel swaps panels by moving them between these two points, not by changing their
// visibility.
const ve::VePoint kShownPanel(51, 0);
const ve::VePoint kHiddenPanel(100000, 100000);
// Item id passed to TradeModule::buyItem when a challenge purchase is confirmed.
constexpr int kBuyChallengeItem = 2;
// Keys of the optional table values that give the challenge price's base, step and cap.
constexpr int kPriceBase = 10, kPriceStep = 11, kPriceCap = 12;
constexpr float kHeadScale = 0.75f;
constexpr float kRuneScale = 0.8f;

bool isEnded(ve::ui::TouchEventType type) { return type == ve::ui::TOUCH_EVENT_ENDED; }
std::string text(const char* key) { return UITextTableUtil::instance()->getText(key); }

// Searches the whole subtree under a row. A widget of another type gives null through the cast.
template <class W>
W* inRow(ve::ui::Widget* row, const char* name)
{
    return dynamic_cast<W*>(ve::ui::findWidgetByName(row, name));
}

std::string nameOf(ve::VeObject* sender)
{
    auto* widget = dynamic_cast<ve::ui::Widget*>(sender);
    // A sender that is not a widget gets an empty name, which matches no branch of menuEvent.
    return widget ? widget->getName() : std::string();
}

// The servant record of a pack slot; an empty record for a slot outside the pack.
PBPlayerServantCoreWraper servantAt(int packIndex)
{
    if (packIndex < 0 || packIndex >= LogicPlayer::sizeServantPack())
        return PBPlayerServantCoreWraper();
    return LogicPlayer::instance().getServantPack(packIndex);
}

// The magic.csv row of a rune slot; a row with ID -1 when the slot is empty or outside the pack.
RuneElement runeAt(int slot)
{
    if (slot < 0 || slot >= LogicPlayer::sizeRunePack())
        return RuneTable::instance()->getRuneElement(-1);
    return LogicPlayer::instance().getRunePackElement(slot);
}

std::string percentText(int value) { return std::to_string(value) + "%"; }

std::string durationText(int seconds)
{
    // Uses the table's words for seconds and minutes. For example, 90 s shows "1" followed by the
    // minutes text.
    return arenarules::shortDuration(seconds, text("miao"), text("fen_zhong"));
}

} // namespace

PrepareArenaLayerNew* PrepareArenaLayerNew::create() { return createNode<PrepareArenaLayerNew>(); }

bool PrepareArenaLayerNew::init()
{
    if (!VeLayer::init())
        return false;
    // The screen always starts on the info panel with no challenge pending and the first array
    // shown.
    m_bWaitChallenge = false;
    m_bWeakChallenge = false;
    m_bShowInfo = true;
    m_bShowScore = m_bShowRing = false;
    m_nFormation = 0;
    m_pGroup = ve::ui::TouchGroup::create();
    if (!m_pGroup)
        return false;
    addChild(m_pGroup);
    ScreenLayout layout;
    if (!layout.loadInto(m_pGroup, LAYOUT_FILE))
        return false;
    // Ten head places and four rune places. showFormation indexes these arrays with the same
    // bounds.
    for (int i = 0; i < 10; ++i)
        m_pHeads[i] = layout.find<ve::ui::ImageView>(("img_heads_show" + std::to_string(i)).c_str());
    for (int i = 0; i < 4; ++i)
        m_pRunes[i] = layout.find<ve::ui::ImageView>(("img_skill_show" + std::to_string(i)).c_str());
    m_pFormation = layout.find<ve::ui::Label>("lab_formation");
    m_pFightPower = layout.find<ve::ui::Label>("lab_fight_power");
    const char* const infoButtons[] = {"btn_formation",    "btn_quit",       "btn_score_layer",
                                       "btn_buy_challenge", "btn_ehance_life", "btn_ehance_atk"};
    // These are looked up only so that a layout without them fails layout.ok(). initInfoPanel
    // fetches them again by name to attach the listener.
    for (const char* name : infoButtons)
        layout.find<ve::ui::Button>(name);
    m_pChallengeTimes = layout.find<ve::ui::Label>("lab_challenge_times");
    m_pPanelInfo = layout.find<ve::ui::Widget>("panel_info");
    m_pPanelScore = layout.find<ve::ui::Widget>("panel_integration");
    m_pPanelRing = layout.find<ve::ui::Widget>("panel_ring");
    m_pEhanceLife = layout.find<ve::ui::Label>("lab_ehance_life");
    m_pEhanceAtk = layout.find<ve::ui::Label>("lab_ehance_atk");
    m_pEhanceTime = layout.find<ve::ui::Label>("lab_ehance_time");
    m_pChallengeStrong = layout.find<ve::ui::Button>("btn_challenge_strong");
    m_pChallengeWeak = layout.find<ve::ui::Button>("btn_challenge_weak");
    m_pReportInfo = layout.find<ve::ui::Button>("btn_report_info");
    m_pTitle = layout.find<ve::ui::Label>("lab_the_title");
    m_pRecord = layout.find<ve::ui::Label>("lab_record_defeat");
    m_pLost = layout.find<ve::ui::Label>("lab_record_lose");
    m_pPrestige = layout.find<ve::ui::Label>("lab_prestige");
    m_pIntegral = layout.find<ve::ui::Label>("lab_integral");
    m_pOwnTime = layout.find<ve::ui::Label>("lab_own_time");
    m_pNoOwn = layout.find<ve::ui::Label>("lab_no_own");
    m_pOwning = layout.find<ve::ui::Label>("lab_owning");
    layout.find<ve::ui::Button>("btn_return");
    m_pScoreList = layout.find<ve::ui::ScrollView>("Scr_integration");
    m_pScoreTemplate = layout.find<ve::ui::Widget>("award_item");
    m_pRingList = layout.find<ve::ui::ScrollView>("Scr_ring");
    m_pReportTemplate = layout.find<ve::ui::Widget>("pl_report");
    m_pRingLife = layout.find<ve::ui::Label>("lab_ehance_life_ring");
    m_pRingAtk = layout.find<ve::ui::Label>("lab_ehance_atk_ring");
    m_pRingCoins = layout.find<ve::ui::Label>("lab_coin_earn_ring");
    m_pRingLeft = layout.find<ve::ui::Label>("lab_Left_time_ring");
    layout.find<ve::ui::Button>("btn_back_ring");
    layout.find<ve::ui::Button>("btn_check_out_ring");
    // The rows are cloned from these; a template without its parts would give rows without them.
    for (const char* part : {"btn_prize", "lab_des", "img_Done", "lab_score"})
        if (m_pScoreTemplate && !ve::ui::findWidgetByName(m_pScoreTemplate, part))
            layout.find<ve::ui::Widget>(part);
    for (const char* part : {"lab_report_time", "lab_report_opponent"})
        if (m_pReportTemplate && !ve::ui::findWidgetByName(m_pReportTemplate, part))
            layout.find<ve::ui::Widget>(part);
    // Any widget missing from the lookups above makes init fail before a panel is touched.
    if (!layout.ok())
        return false;

    // Matches the flags set above: info shown, the other two parked.
    m_pPanelScore->setPosition(kHiddenPanel);
    m_pPanelRing->setPosition(kHiddenPanel);
    m_pPanelInfo->setPosition(kShownPanel);
    // Each panel is built once here. showPanel builds the one it shows again.
    initInfoPanel();
    initScorePanel();
    initRingPanel();
    showFormation();
    return true;
}

void PrepareArenaLayerNew::onEnter()
{
    VeLayer::onEnter();
    // Panels refresh and a pending challenge is polled every REFRESH_INTERVAL seconds, but only
    // while the layer is on the scene.
    schedule(schedule_selector(PrepareArenaLayerNew::updateState), REFRESH_INTERVAL);
}

void PrepareArenaLayerNew::onExit()
{
    unschedule(schedule_selector(PrepareArenaLayerNew::updateState));
    VeLayer::onExit();
}

void PrepareArenaLayerNew::listen(ve::ui::Widget* button)
{
    // A null button is skipped, so a name the layout lacks does not stop a panel's set-up.
    if (!button)
        return;
    button->setTouchEnabled(true);
    button->addTouchEventListener(this, toucheventselector(PrepareArenaLayerNew::menuEvent));
}

void PrepareArenaLayerNew::showPanel(int n)
{
    // Unknown panel numbers change nothing, neither the positions nor the flags.
    if (n != PANEL_INFO && n != PANEL_RING && n != PANEL_SCORE)
        return;
    m_pPanelInfo->setPosition(n == PANEL_INFO ? kShownPanel : kHiddenPanel);
    m_pPanelRing->setPosition(n == PANEL_RING ? kShownPanel : kHiddenPanel);
    m_pPanelScore->setPosition(n == PANEL_SCORE ? kShownPanel : kHiddenPanel);
    // Exactly one flag ends up true, and it selects which refresh updateState runs.
    m_bShowInfo = n == PANEL_INFO;
    m_bShowRing = n == PANEL_RING;
    m_bShowScore = n == PANEL_SCORE;
    // The shown panel is rebuilt at once, so it reflects current data before the next tick.
    if (n == PANEL_INFO)
        initInfoPanel();
    else if (n == PANEL_RING)
        initRingPanel();
    else
        initScorePanel();
}

// ---- info panel ----

void PrepareArenaLayerNew::initInfoPanel()
{
    // The challenge and report buttons are wired here too. refreshInfoPanel decides which of them
    // can be seen and touched.
    for (const char* name : {"btn_formation", "btn_quit", "btn_score_layer", "btn_buy_challenge", "btn_ehance_life",
                             "btn_ehance_atk", "btn_challenge_strong", "btn_challenge_weak", "btn_report_info"})
        listen(m_pGroup->getWidgetByName(name));
    refreshInfoPanel();
}

void PrepareArenaLayerNew::refreshInfoPanel()
{
    LogicPlayer& player = LogicPlayer::instance();
    const int64_t now = player.getServerTime();
    m_pChallengeTimes->setText(std::to_string(player.getDayLimitArenaLeftChallengeTimes()));
    m_pEhanceLife->setText(percentText(player.getArenaEhanceLife()));
    m_pEhanceAtk->setText(percentText(player.getArenaEhanceAtk()));
    // Once the inspire has run out the difference is negative, and shortDuration shows it as 0
    // seconds.
    m_pEhanceTime->setText(durationText(LogicPlayer::clampToInt(player.getArenaEhanceEndTime() - now)));

    // A non-zero hold begin time means the player holds a ring. The report button then replaces
    // both challenge buttons, and the held time shows, for example 125 s as "2:5".
    const bool holding = player.getArenaHoldBeginTime() != 0;
    m_pNoOwn->setVisible(!holding);
    m_pOwning->setVisible(holding);
    m_pReportInfo->setEnabled(holding);
    m_pReportInfo->setVisible(holding);
    m_pChallengeStrong->setEnabled(!holding);
    m_pChallengeStrong->setVisible(!holding);
    m_pChallengeWeak->setEnabled(!holding);
    m_pChallengeWeak->setVisible(!holding);
    m_pOwnTime->setText(holding ? arenarules::heldClock(LogicPlayer::clampToInt(now - player.getArenaHoldBeginTime())) : std::string());

    m_pTitle->setText(DanTable::instance()->getDanElement(player.getDanLevel()).NAME);
    m_pRecord->setText(std::to_string(player.getArenaRecord()));
    m_pLost->setText(std::to_string(player.getArenaFailedRound()));
    m_pPrestige->setText(std::to_string(player.getArenaPrestige()));
    m_pIntegral->setText(std::to_string(player.getArenaIntegral()));
}

void PrepareArenaLayerNew::showFormation()
{
    LogicPlayer& player = LogicPlayer::instance();
    // Arrays are counted from 0 and shown from 1.
    m_pFormation->setText(std::to_string(m_nFormation + 1));
    const std::vector<int> entries = player.getBattleArray(m_nFormation);
    std::vector<PBPlayerServantCoreWraper> servants;
    // Every position is cleared first: a head that cannot be shown leaves its place empty rather
    // than showing the previous array's hero there.
    for (int i = 0; i < 10; ++i) {
        // Positions past the array's end count as -1, so all ten places are cleared and handled.
        const int entry = i < static_cast<int>(entries.size()) ? entries[static_cast<size_t>(i)] : -1;
        // Every position adds a record, an empty one for -1 or an index outside the pack. servants
        // therefore holds one entry per position for the fight power.
        servants.push_back(servantAt(entry));
        m_pHeads[i]->removeAllNodes();
        if (entry < 0 || entry >= LogicPlayer::sizeServantPack())
            continue;
        const LogicServant servant = player.getLogicServant(entry);
        // Id types 0 and -1 both mean no hero at this position.
        if (servant.getIdType() == 0 || servant.getIdType() == -1)
            continue;
        // An empty head path creates no sprite. The miss is logged and the place stays empty.
        ve::VeSprite* head = servant.getHead().empty() ? nullptr : ve::VeSprite::create(servant.getHead().c_str());
        if (!head) {
            GAME_LOG("arena: no head image \"%s\" for hero %d", servant.getHead().c_str(), servant.getIdType());
            continue;
        }
        head->setScale(kHeadScale);
        m_pHeads[i]->addNode(head);
    }

    const std::vector<int> slots = player.getBattleRune(m_nFormation);
    std::vector<int> runeIds;
    for (int i = 0; i < 4; ++i) {
        const int slot = i < static_cast<int>(slots.size()) ? slots[static_cast<size_t>(i)] : -1;
        m_pRunes[i]->removeAllNodes();
        // A slot of -1, or a slot whose row has ID -1, adds nothing to runeIds, so only real runes
        // count toward fight power.
        if (slot == -1)
            continue;
        const RuneElement rune = runeAt(slot);
        if (rune.ID == -1)
            continue;
        runeIds.push_back(rune.ID);
        // The icon is picked by the rune's SIGN: SIGN 7 gives "battle/ui/7.png". An icon that
        // fails to load leaves the place empty without a log line.
        const std::string file = "battle/ui/" + std::to_string(rune.SIGN) + ".png";
        if (ve::VeSprite* icon = ve::VeSprite::create(file.c_str())) {
            m_pRunes[i]->addNode(icon);
            icon->setScale(kRuneScale);
        }
    }
    // Recomputed each time the shown array changes, from the base level and the ten records and
    // rune ids gathered above.
    m_pFightPower->setText(std::to_string(FightTableUtil::instance()->calcFightPower(player.getBaseLevel(), servants, runeIds)));
}

void PrepareArenaLayerNew::menuEvent(ve::VeObject* sender, ve::ui::TouchEventType type)
{
    if (!isEnded(type))
        return;
    const std::string name = nameOf(sender);
    if (name == "btn_formation") {
        // Cycles through the arrays: the last one wraps back to 0.
        m_nFormation = (m_nFormation + 1) % FORMATION_COUNT;
        showFormation();
    } else if (name == "btn_quit") {
        GameMainScene::switchActiveLayer(screens::MainMapLayer.create(), true);
    } else if (name == "btn_score_layer") {
        showPanel(PANEL_SCORE);
    } else if (name == "btn_report_info") {
        showPanel(PANEL_RING);
    } else if (name == "btn_return" || name == "btn_back_ring") {
        showPanel(PANEL_INFO);
    } else if (name == "btn_check_out_ring") {
        // The checkout is only requested. The info panel comes back at once and picks up the new
        // figures on later refreshes.
        ArenaModule::instance().requestCheckoutHoldPrize();
        showPanel(PANEL_INFO);
    } else if (name == "btn_buy_challenge") {
        showBuyChallengeTip();
    } else if (name == "btn_ehance_life") {
        showEhanceLifeTip();
    } else if (name == "btn_ehance_atk") {
        showEhanceAtkTip();
    } else if (name == "btn_challenge_strong") {
        challenge(false);
    } else if (name == "btn_challenge_weak") {
        challenge(true);
    }
}

void PrepareArenaLayerNew::challenge(bool weak)
{
    LogicPlayer& player = LogicPlayer::instance();
    const std::vector<int> entries = player.getBattleArray(m_nFormation);
    bool anyHero = false;
    // Only the first six positions count, and at least one of them must be filled to fight.
    for (size_t i = 0; i < entries.size() && i < 6; ++i)
        anyHero = anyHero || entries[i] != -1;
    if (!anyHero) {
        SysTipLayer::showTip("kong_bian_dui_bu_ke_chu_zhan");
        return;
    }
    // With no challenges left, the purchase question appears instead of a request.
    if (player.getDayLimitArenaLeftChallengeTimes() < 1) {
        showBuyChallengeTip();
        return;
    }
    // m_bWaitChallenge makes updateState poll for the report. The weak flag travels on to the
    // pre-challenge screen.
    m_bWaitChallenge = true;
    m_bWeakChallenge = weak;
    // The array is taken as a group record, the form the module's requests take.
    const PBBattleArrayWraper array = player.getBattleArrayGroup(m_nFormation);
    if (weak)
        ArenaModule::instance().requestChallengeWeak(array);
    else
        ArenaModule::instance().requestChallengeStrong(array);
}

void PrepareArenaLayerNew::updateState(float)
{
    // Only the visible panel is refreshed. The flags set by showPanel choose it.
    if (m_bShowInfo)
        refreshInfoPanel();
    if (m_bShowScore)
        refreshScorePanel();
    if (m_bShowRing)
        refreshRingPanel();
    if (!m_bWaitChallenge)
        return;
    PBBattleReportWraper report;
    // Nothing happens while popChallengeResult returns false. The poll repeats on the next tick.
    if (!ArenaModule::instance().popChallengeResult(report))
        return;
    // The pre-challenge screen gets the same formation and weak flag that the request used.
    GameMainScene::switchActiveLayer(ArenaPreChallengeLayerNew::create(m_nFormation, m_bWeakChallenge, report), true);
}

void PrepareArenaLayerNew::showBuyChallengeTip()
{
    LogicPlayer& player = LogicPlayer::instance();
    // Returns without a question when the VIP function for arena purchases is not open at this VIP
    // level.
    if (!isVipFunctionOpen(VIP_ARENA, player.getVipLevel(), this))
        return;
    TableUtil* tables = TableUtil::instance();
    const int bought = player.getDayLimitArenaBuyChallengeTimes();
    // The price grows with today's purchases and is capped, through growingPrice.
    const int price = arenarules::growingPrice(tables->getOptionalValue(kPriceBase), tables->getOptionalValue(kPriceStep),
                                               bought, tables->getOptionalValue(kPriceCap));
    // A negative VIP limit shows as 0.
    const int limit = std::max(tables->getVipValue(VIP_ARENA, player.getVipLevel()), 0);
    // The count text is chosen by the price and then filled with the price, the purchases so far
    // and the limit, in that order.
    const std::string question = formatTableInts(UITextTableUtil::instance()->getCountText("jing_ji_chang_shi_lian_ta_tiao_zhan", price), {price, bought, limit});
    if (UITipLayer* tip = UITipLayer::createTip(UITipLayer::BUTTONS_CONFIRM_CANCEL, question,
                                                CallbackListener(this, &PrepareArenaLayerNew::onBuyChallengeTip)))
        addChild(tip, 2);
}

void PrepareArenaLayerNew::onBuyChallengeTip(ve::VeObject* sender)
{
    auto* tip = dynamic_cast<UITipLayer*>(sender);
    // Only a confirmed answer buys. A cancel, or a sender that is not a tip, does nothing.
    if (tip && tip->getResult() == UITipLayer::RESULT_CONFIRM)
        TradeModule::instance().buyItem(kBuyChallengeItem, -1);
}

void PrepareArenaLayerNew::showInspireTip(int priceRow, const char* key,
                                          void (PrepareArenaLayerNew::*answer)(ve::VeObject*))
{
    // Shared by both inspire questions. The price row's NUMBER fills the text key, and the chosen
    // answer method receives the tip as its sender.
    const PriceElement price = PriceTable::instance()->getPriceElement(priceRow);
    const std::string question = UITextTableUtil::instance()->formatText(key, price.NUMBER);
    if (UITipLayer* tip = UITipLayer::createTip(UITipLayer::BUTTONS_CONFIRM_CANCEL, question, CallbackListener(this, answer)))
        addChild(tip);
}

void PrepareArenaLayerNew::showEhanceLifeTip()
{
    // Price row 1 gives the life inspire's cost, and row 2 the attack inspire's.
    showInspireTip(1, "gu_wu_sheng_ming_hua_fei", &PrepareArenaLayerNew::onEhanceLifeTip);
}

void PrepareArenaLayerNew::showEhanceAtkTip()
{
    showInspireTip(2, "gu_wu_gong_ji_hua_fei", &PrepareArenaLayerNew::onEhanceAtkTip);
}

void PrepareArenaLayerNew::onEhanceLifeTip(ve::VeObject* sender)
{
    auto* tip = dynamic_cast<UITipLayer*>(sender);
    if (tip && tip->getResult() == UITipLayer::RESULT_CONFIRM)
        ArenaModule::instance().requestEhanceLife();
}

void PrepareArenaLayerNew::onEhanceAtkTip(ve::VeObject* sender)
{
    auto* tip = dynamic_cast<UITipLayer*>(sender);
    if (tip && tip->getResult() == UITipLayer::RESULT_CONFIRM)
        ArenaModule::instance().requestEhanceAtk();
}

// ---- score panel ----

void PrepareArenaLayerNew::initScorePanel()
{
    listen(m_pGroup->getWidgetByName("btn_return"));
    // Existing rows are removed before rebuilding, so showing the panel again does not stack
    // duplicate rows.
    for (const ScoreShopItem& item : m_vScoreShopItems)
        item.widget->removeFromParentAndCleanup(true);
    m_vScoreShopItems.clear();
    const std::vector<ScoreShopElement>& rows = ScoreShopTable::instance()->getAllScoreShopElement();
    // Each row takes the template's height plus ROW_GAP. With a height of 80 and 5 rows, the
    // container is 400 high and rows sit at 320, 240, 160, 80 and 0.
    const float rowHeight = m_pScoreTemplate->getSize().height + ROW_GAP;
    m_pScoreList->setInnerContainerSize(
        ve::VeSize(m_pScoreList->getSize().width, rowHeight * static_cast<float>(rows.size())));
    const float top = m_pScoreList->getInnerContainerSize().height;
    int i = 0;
    for (const ScoreShopElement& row : rows) {
        // Rows with an id of 0 or less are skipped. GetItemPrize would never request them anyway.
        if (row.ID <= 0) {
            GAME_LOG("jfshop row with id %d has no prize to fetch; skipped", row.ID);
            continue;
        }
        ScoreShopItem item = createScoreShopItem(row);
        // A failed clone drops the row without logging. i counts only placed rows, so placed rows
        // leave no gap between them.
        if (!item.widget)
            continue;
        // The item keeps both the widget and its table row. refreshScorePanel reads the id and
        // MONEY from it on each tick.
        m_vScoreShopItems.push_back(item);
        m_pScoreList->addChild(item.widget);
        item.widget->setPosition(ve::VePoint(0, top - rowHeight * static_cast<float>(i + 1)));
        ++i;
    }
    refreshScorePanel();
}

PrepareArenaLayerNew::ScoreShopItem PrepareArenaLayerNew::createScoreShopItem(const ScoreShopElement& element)
{
    ScoreShopItem item;
    item.element = element;
    // The template stays hidden on screen and is shown only around clone(), so the copy is made
    // from a visible widget.
    m_pScoreTemplate->setVisible(true);
    ve::ui::Widget* row = m_pScoreTemplate->clone();
    m_pScoreTemplate->setVisible(false);
    if (!row)
        return item;
    row->setVisible(true);
    if (auto* button = inRow<ve::ui::Button>(row, "btn_prize")) {
        // The row's jfshop id is stored in the button's user data as a pointer-sized integer.
        // GetItemPrize reads it back the same way.
        button->setUserData(reinterpret_cast<void*>(static_cast<intptr_t>(element.ID)));
        button->setTouchEnabled(true);
        button->addTouchEventListener(this, toucheventselector(PrepareArenaLayerNew::GetItemPrize));
    }
    // lab_des shows the score the prize needs. refreshScorePanel compares that same MONEY against
    // the player's score.
    if (auto* label = inRow<ve::ui::Label>(row, "lab_des"))
        label->setText(std::to_string(element.MONEY));
    item.widget = row;
    return item;
}

void PrepareArenaLayerNew::refreshScorePanel()
{
    const int score = LogicPlayer::instance().getArenaIntegral();
    const auto mask = static_cast<unsigned>(LogicPlayer::instance().getArenaScorePrize());
    for (const ScoreShopItem& item : m_vScoreShopItems) {
        auto* button = inRow<ve::ui::Button>(item.widget, "btn_prize");
        ve::ui::Widget* done = ve::ui::findWidgetByName(item.widget, "img_Done");
        // A prize can be fetched when its bit is clear in the mask and the score has reached
        // MONEY. Score 150 against MONEY 200 leaves the button disabled with "150/200".
        const bool fetched = arenarules::scorePrizeFetched(mask, item.element.ID);
        const bool reached = score >= item.element.MONEY;
        if (done)
            done->setVisible(fetched);
        if (button) {
            button->setEnabled(!fetched && reached);
            // Visibility is only ever turned on here. A fetched or unreached prize is just
            // disabled, and img_Done shows the fetched state.
            if (!fetched && reached)
                button->setVisible(true);
        }
        if (auto* label = inRow<ve::ui::Label>(item.widget, "lab_score"))
            label->setText(std::to_string(score) + "/" + std::to_string(item.element.MONEY));
    }
}

void PrepareArenaLayerNew::GetItemPrize(ve::VeObject* sender, ve::ui::TouchEventType type)
{
    if (!isEnded(type))
        return;
    auto* button = dynamic_cast<ve::ui::Widget*>(sender);
    if (!button)
        return;
    // The id stored by createScoreShopItem. Ids of 0 or below send no request.
    const int index = static_cast<int>(reinterpret_cast<intptr_t>(button->getUserData()));
    if (index > 0)
        ArenaModule::instance().requestFetchScorePrize(index);
}

// ---- ring panel ----

void PrepareArenaLayerNew::initRingPanel()
{
    // The module's report list is copied, and the rows are rebuilt from the copy each time the
    // panel is shown.
    m_vReports = ArenaModule::instance().getBattleReports();
    for (ve::ui::Widget* row : m_vReportRows)
        row->removeFromParentAndCleanup(true);
    m_vReportRows.clear();
    const float rowHeight = m_pReportTemplate->getSize().height + ROW_GAP;
    m_pRingList->setInnerContainerSize(
        ve::VeSize(m_pRingList->getSize().width, rowHeight * static_cast<float>(m_vReports.size())));
    const float top = m_pRingList->getInnerContainerSize().height;
    const int64_t now = LogicPlayer::instance().getServerTime();
    // At most MAX_REPORT_ROWS reports get rows. Later reports are not drawn.
    for (size_t i = 0; i < m_vReports.size() && i < MAX_REPORT_ROWS; ++i) {
        ve::ui::Widget* row = m_pReportTemplate->clone();
        if (!row)
            continue;
        if (auto* label = inRow<ve::ui::Label>(row, "lab_report_time"))
            label->setText(std::to_string((now - m_vReports[i].getStartTime()) / 60));
        if (auto* label = inRow<ve::ui::Label>(row, "lab_report_opponent"))
            label->setText(m_vReports[i].getAtkerName());
        row->setVisible(true);
        m_pRingList->addChild(row);
        row->setPosition(ve::VePoint(0, top - rowHeight * static_cast<float>(i + 1)));
        m_vReportRows.push_back(row);
    }
    // Wired here rather than in initInfoPanel, so these buttons get listeners once the ring panel
    // is built.
    listen(m_pGroup->getWidgetByName("btn_back_ring"));
    listen(m_pGroup->getWidgetByName("btn_check_out_ring"));
}

void PrepareArenaLayerNew::refreshRingPanel()
{
    LogicPlayer& player = LogicPlayer::instance();
    const int64_t now = player.getServerTime();
    m_pRingLife->setText(percentText(player.getArenaEhanceLife()));
    m_pRingAtk->setText(percentText(player.getArenaEhanceAtk()));
    // The payout figures stay 0 when the held platform is outside the arena table, and ringCoins
    // then shows 0.
    arenarules::RingHold hold;
    hold.begin = player.getArenaHoldBeginTime();
    hold.end = player.getArenaHoldEndTime();
    hold.kick = player.getArenaHoldKickTime();
    const std::vector<ArenaElement>& rings = ArenaTable::instance()->getAllArenaElement();
    const int platform = player.getArenaHoldPlatform();
    if (platform >= 0 && platform < static_cast<int>(rings.size())) {
        hold.money1 = rings[static_cast<size_t>(platform)].MONEY1;
        hold.money2 = rings[static_cast<size_t>(platform)].MONEY2;
    }
    // Time left and coins are recomputed from the server time on every refresh, so both advance
    // while the panel is open.
    m_pRingLeft->setText(durationText(arenarules::ringTimeLeft(hold, now)));
    m_pRingCoins->setText(std::to_string(arenarules::ringCoins(hold, now)));
}
