/*
 * Lays out the random checkpoint screen, wires its four buttons and runs two timers: updateTime
 * refreshes the cooldown clock and the challenge count, and updateRoll steps the lamp roulette.
 * menuTransferEvent starts a draw. It snapshots the player model's checkpoint and draw time, asks
 * the server to reset the challenge and sets m_bRolling. After ROLL_TICKS lamp steps, updateRoll
 * sets m_bWaitCheckPoint. From then on updateTime watches the model and, once a fresh checkpoint
 * differs from the snapshot, builds its panel with switchCheckPoint and ends the draw. Buying
 * challenges, clearing the cooldown and buying stamina each go through a confirm tip; leaving or
 * clearing the entered map rebuilds this screen.
 */
#include "Classes/arena/RandomCheckPointLayer.h"

#include "Classes/arena/ArenaRules.h"
#include "Classes/common/ScreenLayout.h"
#include "Classes/common/TableTextFormat.h"
#include "Classes/common/UITipLayer.h"
#include "Classes/core/CreateNode.h"
#include "Classes/core/GameLogLayer.h"
#include "Classes/core/GameMainScene.h"
#include "Classes/core/LogicPlayer.h"
#include "Classes/core/Screens.h"
#include "Classes/heroes/BuyPhysicalTipLayer.h"
#include "Classes/modules/MainCityModule.h"
#include "Classes/modules/TradeModule.h"
#include "cscommon/table/DanTable.h"
#include "cscommon/table/ItemTable.h"
#include "cscommon/table/ModelTable.h"
#include "cscommon/table/MonsterTable.h"
#include "cscommon/table/RamdonbattleTable.h"
#include "cscommon/table/SysRandom.h"
#include "cscommon/table/TableUtil.h"
#include "cscommon/table/UITextTableUtil.h"
#include "engine/studio/ActionManagerEx.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Label.h"
#include "engine/ui/TouchGroup.h"

#include <string>
#include <vector>

namespace {

// Each roulette step dims every lamp to kDim and then lights exactly one with kLit.
const ve::VeColor3B kDim{122, 122, 122};
const ve::VeColor3B kLit{255, 255, 255};
// Share of its frame's width that an enemy head or reward picture fills after fitInto.
constexpr float kEnemyScale = 0.9f;
constexpr float kRewardScale = 0.85f;

// Handlers act only when the touch ends, so pressing or dragging over a button does nothing.
bool isEnded(ve::ui::TouchEventType type) { return type == ve::ui::TOUCH_EVENT_ENDED; }
std::string text(const char* key) { return UITextTableUtil::instance()->getText(key); }

// Two challenge records name the same checkpoint only when map, last monster and monster all
// match.
bool sameCheckPoint(const PBDanChallengeDataWraper& a, const PBDanChallengeDataWraper& b)
{
    return a.getMapId() == b.getMapId() && a.getLastMonster() == b.getLastMonster() && a.getMonster() == b.getMonster();
}

// Fresh means a map is set, no last monster is recorded and the monster is 0: map 7, last -1,
// monster 0 is fresh, while map 7, last 3, monster 2 is not.
bool isFresh(const PBDanChallengeDataWraper& c)
{
    return c.getMapId() != -1 && c.getLastMonster() == -1 && c.getMonster() == 0;
}

// Keeps the ids in their given order and drops -1, so set ids fill the first slots: {4, -1, 9, -1,
// -1} gives {4, 9}.
std::vector<int> present(std::initializer_list<int> ids)
{
    std::vector<int> out;
    for (int id : ids)
        if (id != -1)
            out.push_back(id);
    return out;
}

// Scales the picture so its width becomes share of the frame's width: frame 100 wide, picture 50
// wide, share 0.9 gives scale 1.8. A picture of zero width keeps its scale, which avoids dividing
// by zero.
void fitInto(ve::ui::ImageView* picture, ve::ui::ImageView* frame, float share)
{
    const float width = picture->getContentSize().width;
    if (width > 0)
        picture->setScale(frame->getContentSize().width / width * share);
}

// Given to the map as both its leave and its clear callback; it replaces the active layer with a
// new checkpoint screen.
void backToCheckPoint(ve::VeNode*)
{
    GameMainScene::switchActiveLayer(RandomCheckPointLayer::create(), true);
}

} // namespace

RandomCheckPointLayer* RandomCheckPointLayer::create() { return createNode<RandomCheckPointLayer>(); }

bool RandomCheckPointLayer::init()
{
    if (!VeLayer::init())
        return false;
    // The draw starts idle with an empty checkpoint; nothing rolls or waits until
    // menuTransferEvent.
    m_bRolling = m_bWaitCheckPoint = false;
    m_nRollStep = m_nRollCount = 0;
    m_DanChallenge = PBDanChallengeDataWraper();
    auto* group = ve::ui::TouchGroup::create();
    if (!group)
        return false;
    addChild(group);
    ScreenLayout layout;
    // find records every missing widget and layout.ok() reports them all at once, so each pointer
    // stored here is non-null whenever init returns true.
    if (!layout.loadInto(group, LAYOUT_FILE))
        return false;
    m_pBtnClose = layout.find<ve::ui::Button>("btn_close");
    m_pBtnTransfer = layout.find<ve::ui::Button>("btn_transfer");
    m_pBtnBuy = layout.find<ve::ui::Button>("btn_buy");
    // The clear-cooldown button is needed only for wiring, so it is not kept as a member.
    auto* clearCd = layout.find<ve::ui::Button>("btn_cd");
    m_pImgViolet = layout.find<ve::ui::Widget>("img_violet");
    m_pImgRed = layout.find<ve::ui::Widget>("img_red");
    m_pImgBlue = layout.find<ve::ui::Widget>("img_blue");
    m_pImgGreen = layout.find<ve::ui::Widget>("img_green");
    m_pImgYellow = layout.find<ve::ui::Widget>("img_yellow");
    m_pImgCroci = layout.find<ve::ui::Widget>("img_croci");
    m_pTimeLabel = layout.find<ve::ui::Label>("Label_time");
    m_pChallengeNumLabel = layout.find<ve::ui::Label>("Label_challenge_num");
    if (!layout.ok())
        return false;
    // A missing entrance action is logged, not fatal; every handler still waits for buttonsReady.
    if (!ve::extension::ActionManager::instance()->playActionByName("suijiguanka_1.json", "Animation0"))
        GAME_LOG("%s has no entrance action \"Animation0\"; its buttons wait for the close button to show",
                 LAYOUT_FILE);
    // One table gives all four buttons the same wiring: touch enabled, then their handler.
    const std::pair<ve::ui::Widget*, ve::ui::SEL_TouchEvent> buttons[] = {
        {m_pBtnClose, toucheventselector(RandomCheckPointLayer::menuCloseEvent)},
        {m_pBtnTransfer, toucheventselector(RandomCheckPointLayer::menuTransferEvent)},
        {m_pBtnBuy, toucheventselector(RandomCheckPointLayer::menuBuyEvent)},
        {clearCd, toucheventselector(RandomCheckPointLayer::menuClearCDEvent)}};
    for (const auto& [button, handler] : buttons) {
        button->setTouchEnabled(true);
        button->addTouchEventListener(this, handler);
    }
    return true;
}

void RandomCheckPointLayer::onEnter()
{
    VeLayer::onEnter();
    // The clock ticks every TIME_INTERVAL and the roulette every ROLL_INTERVAL; onExit stops both
    // so no tick reaches a layer that has left the scene.
    schedule(schedule_selector(RandomCheckPointLayer::updateTime), TIME_INTERVAL);
    schedule(schedule_selector(RandomCheckPointLayer::updateRoll), ROLL_INTERVAL);
}

void RandomCheckPointLayer::onExit()
{
    unschedule(schedule_selector(RandomCheckPointLayer::updateTime));
    unschedule(schedule_selector(RandomCheckPointLayer::updateRoll));
    VeLayer::onExit();
}

// Buttons count as live only once the close button is fully opaque (255); every menu handler and
// the panel picture check this first.
bool RandomCheckPointLayer::buttonsReady() const { return m_pBtnClose->getOpacity() == 255; }

void RandomCheckPointLayer::updateTime(float)
{
    LogicPlayer& player = LogicPlayer::instance();
    const DanElement dan = DanTable::instance()->getDanElement(player.getDanLevel());
    // The cooldown is the dan's TIME plus the previous challenge time minus the server time,
    // clamped into int. With TIME 600, previous 1000 and now 1300, 300 seconds remain. Once that
    // time has passed the value goes negative, which is why the checks use >= 1 and <= 0.
    m_nCoolDown = LogicPlayer::clampToInt(int64_t{dan.TIME} + player.getDanPreChallengeTime() - player.getServerTime());
    m_pTimeLabel->setText(arenarules::cooldownClock(m_nCoolDown));
    m_pChallengeNumLabel->setText(std::to_string(player.getDayLimitDanLeftChallengeTimes()));
    // The rest runs only while a finished roulette waits for the server's answer.
    if (!m_bWaitCheckPoint)
        return;
    m_DanChallenge = player.getDanChallenge();
    // The checkpoint the player held before the draw may look fresh too; only a change of the
    // checkpoint or of the draw time shows the server's answer.
    const bool changed = !sameCheckPoint(m_DanChallenge, m_drawnFrom) || player.getDanPreChallengeTime() != m_nDrawnAt;
    // m_bRolling stays true until this point, so no new draw can start while the answer is
    // pending.
    if (isFresh(m_DanChallenge) && changed) {
        switchCheckPoint();
        m_bRolling = false;
        m_bWaitCheckPoint = false;
    }
}

void RandomCheckPointLayer::updateRoll(float)
{
    // Stepping stops once the wait begins, so the last lit lamp stays lit until the panel appears.
    if (!m_bRolling || m_bWaitCheckPoint)
        return;
    // After ROLL_TICKS steps (18 at 0.1 s, about 1.8 s) the roulette hands over to updateTime.
    if (m_nRollCount >= ROLL_TICKS) {
        m_bWaitCheckPoint = true;
        return;
    }
    // The array order is the roulette order; nextRollStep returns a 1-based index into it.
    ve::ui::Widget* const lamps[] = {m_pImgGreen, m_pImgYellow, m_pImgRed, m_pImgViolet, m_pImgCroci, m_pImgBlue};
    for (ve::ui::Widget* lamp : lamps)
        lamp->setColor(kDim);
    const int lit = arenarules::nextRollStep(m_nRollStep);
    lamps[lit - 1]->setColor(kLit);
    // After the step that lights LAMP_BLUE the stored step resets to 0; any other lit index
    // becomes the start of the next step.
    m_nRollStep = lit == arenarules::LAMP_BLUE ? 0 : lit;
    ++m_nRollCount;
}

void RandomCheckPointLayer::switchCheckPoint()
{
    // Linear scan; if several rows share the map, the last one wins.
    const std::vector<RamdonbattleElement>& rows = RamdonbattleTable::instance()->getAllRamdonbattleElement();
    const RamdonbattleElement* found = nullptr;
    for (const RamdonbattleElement& row : rows)
        if (row.MAP == m_DanChallenge.getMapId())
            found = &row;
    // With no row, nothing is shown, but updateTime still ends the draw and clears both flags.
    if (!found || found->MAP == -1) {
        GAME_LOG("ramdonbattlec has no checkpoint of map %d; nothing shown", m_DanChallenge.getMapId());
        return;
    }
    const RamdonbattleElement row = *found;
    auto* group = ve::ui::TouchGroup::create();
    if (!group)
        return;
    ScreenLayout layout;
    // If the panel layout is missing any widget, its group is never added and nothing appears.
    if (!layout.loadInto(group, PANEL_FILE))
        return;
    auto* picture = layout.find<ve::ui::ImageView>("Image_bg");
    auto* name = layout.find<ve::ui::Label>("Label_checkpoint_name");
    auto* description = layout.find<ve::ui::Label>("Label_checkpoint_descript");
    auto* stamina = layout.find<ve::ui::Label>("Label_have_phy_num");
    std::vector<GuankaImge> enemies, rewards;
    // Five frame-and-picture pairs each for enemies and rewards, their widget names suffixed 1 to
    // 5.
    for (int n = 1; n <= 5; ++n) {
        const std::string k = std::to_string(n);
        enemies.push_back({layout.find<ve::ui::ImageView>(("Image_hero_kuang_" + k).c_str()),
                           layout.find<ve::ui::ImageView>(("Image_hero_" + k).c_str())});
        rewards.push_back({layout.find<ve::ui::ImageView>(("Image_prize_kuang_" + k).c_str()),
                           layout.find<ve::ui::ImageView>(("Image_prize_" + k).c_str())});
    }
    if (!layout.ok())
        return;
    // The panel's picture is also the button that enters the checkpoint's map.
    picture->loadTexture(row.BG.c_str());
    picture->setTouchEnabled(true);
    picture->addTouchEventListener(this, toucheventselector(RandomCheckPointLayer::menuEnterCheckPointEvent));
    name->setText(row.NAME);
    description->setText(row.DES);
    stamina->setText(std::to_string(LogicPlayer::instance().getBasePhysical()));
    // Every slot is hidden first and then only slots with ids are shown, so a row with three
    // monsters leaves slots 4 and 5 hidden.
    for (const GuankaImge& slot : enemies)
        slot.m_pKuang->setVisible(false), slot.m_pImage->setVisible(false);
    for (const GuankaImge& slot : rewards)
        slot.m_pKuang->setVisible(false), slot.m_pImage->setVisible(false);

    const std::vector<int> monsters = present({row.MONSTER1, row.MONSTER2, row.MONSTER3, row.MONSTER4, row.MONSTER5});
    for (size_t k = 0; k < monsters.size(); ++k) {
        const GuankaImge& slot = enemies[k];
        const MonsterElement monster = MonsterTable::instance()->getMonsterElement(monsters[k]);
        const std::string head = ModelTable::instance()->getModelElement(monster.MODEL).HEAD;
        slot.m_pKuang->setVisible(true);
        slot.m_pImage->setVisible(true);
        // An empty head path keeps the layout's picture, but the slot is still shown and fitted.
        if (!head.empty())
            slot.m_pImage->loadTexture(head.c_str());
        fitInto(slot.m_pImage, slot.m_pKuang, kEnemyScale);
    }
    const std::vector<int> items = present({row.REWORD1, row.REWORD2, row.REWORD3, row.REWORD4, row.REWORD5});
    for (size_t k = 0; k < items.size(); ++k) {
        const GuankaImge& slot = rewards[k];
        const std::string image = ItemTable::instance()->getItemElement(items[k]).RESOURCES;
        slot.m_pKuang->setVisible(true);
        slot.m_pImage->setVisible(true);
        if (!image.empty())
            slot.m_pImage->loadTexture(image.c_str());
        fitInto(slot.m_pImage, slot.m_pKuang, kRewardScale);
    }
    addChild(group, PANEL_Z);
}

// A tip that fails to create shows nothing; otherwise it sits at TIP_Z, above the checkpoint
// panel.
void RandomCheckPointLayer::showTip(int buttons, const std::string& question,
                                    void (RandomCheckPointLayer::*answer)(ve::VeObject*))
{
    if (UITipLayer* tip = UITipLayer::createTip(buttons, question, CallbackListener(this, answer)))
        addChild(tip, TIP_Z);
}

void RandomCheckPointLayer::menuCloseEvent(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (isEnded(type) && buttonsReady())
        GameMainScene::switchActiveLayer(screens::MainMapLayer.create(), true);
}

void RandomCheckPointLayer::menuTransferEvent(ve::VeObject*, ve::ui::TouchEventType type)
{
    // No new draw can start while one is still rolling or waiting.
    if (!isEnded(type) || !buttonsReady() || m_bRolling)
        return;
    LogicPlayer& player = LogicPlayer::instance();
    // The checks run in order: stamina below the STAMINA_OPTION value, then no challenges left
    // (which offers to buy one), then at least one second of cooldown. The first check that fails
    // shows its tip.
    if (player.getBasePhysical() < TableUtil::instance()->getOptionalValue(STAMINA_OPTION)) {
        showTip(UITipLayer::BUTTONS_CONFIRM, text("nin_de_ti_li_bu_zu"), &RandomCheckPointLayer::onTipClosed);
        return;
    }
    if (player.getDayLimitDanLeftChallengeTimes() < 1) {
        showBuyQuestion();
        return;
    }
    if (m_nCoolDown >= 1) {
        showTip(UITipLayer::BUTTONS_CONFIRM, text("tiao_zhan_leng_que_shi_jian"), &RandomCheckPointLayer::onTipClosed);
        return;
    }
    // The snapshot is taken before the reset request, so updateTime can tell the server's new
    // checkpoint from the one held before.
    m_bRolling = true;
    m_bWaitCheckPoint = false;
    m_nRollCount = 0;
    m_nRollStep = randRange(0, 6);
    m_drawnFrom = player.getDanChallenge();
    m_nDrawnAt = player.getDanPreChallengeTime();
    MainCityModule::instance().requestDanChallengeReset();
    // Refreshes the labels at once instead of waiting for the next clock tick.
    updateTime(0);
}

// The price grows with today's purchase count, from PRICE1 and PRICE2 up to the cap PRICE3,
// through growingPrice.
int RandomCheckPointLayer::challengePrice() const
{
    const DanElement dan = DanTable::instance()->getDanElement(LogicPlayer::instance().getDanLevel());
    return arenarules::growingPrice(dan.PRICE1, dan.PRICE2, LogicPlayer::instance().getDayLimitDanBuyChallengeTimes(),
                                    dan.PRICE3);
}

void RandomCheckPointLayer::showBuyQuestion()
{
    LogicPlayer& player = LogicPlayer::instance();
    // Returns without a question when the VIP function is closed at the player's level.
    if (!isVipFunctionOpen(VIP_RANDOM, player.getVipLevel(), this))
        return;
    const int bought = player.getDayLimitDanBuyChallengeTimes();
    // A negative VIP limit is shown as 0.
    const int limit = std::max(TableUtil::instance()->getVipValue(VIP_RANDOM, player.getVipLevel()), 0);
    const int price = challengePrice();
    // The text is chosen by its count form for the price, then filled with price, bought and
    // limit, in that order.
    showTip(UITipLayer::BUTTONS_CONFIRM_CANCEL,
            formatTableInts(UITextTableUtil::instance()->getCountText("jing_ji_chang_shi_lian_ta_tiao_zhan", price),
                            {price, bought, limit}),
            &RandomCheckPointLayer::onBuyChallengeResult);
}

void RandomCheckPointLayer::menuBuyEvent(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (isEnded(type) && buttonsReady())
        showBuyQuestion();
}

void RandomCheckPointLayer::onBuyChallengeResult(ve::VeObject* sender)
{
    // The tip arrives as sender; only a confirm answer acts.
    auto* tip = dynamic_cast<UITipLayer*>(sender);
    if (!tip || tip->getResult() != UITipLayer::RESULT_CONFIRM)
        return;
    // The price is recomputed when the player answers; if diamonds fall short, the notice goes on
    // NOTICE_Z, above other tips.
    if (LogicPlayer::instance().getMoneyDiamond() < challengePrice()) {
        if (UITipLayer* notice = UITipLayer::createTip(UITipLayer::BUTTONS_CONFIRM,
                                                       text("zuan_shi_bu_zu_shi_fou_gou_mai_zuan_shi"),
                                                       CallbackListener(this, &RandomCheckPointLayer::onTipClosed)))
            addChild(notice, NOTICE_Z);
        return;
    }
    TradeModule::instance().buyItem(ITEM_BUY_CHALLENGE, -1);
}

void RandomCheckPointLayer::menuClearCDEvent(ve::VeObject*, ve::ui::TouchEventType type)
{
    // No question is asked once the cooldown has run out (0 or less).
    if (!isEnded(type) || !buttonsReady() || m_nCoolDown <= 0)
        return;
    showTip(UITipLayer::BUTTONS_CONFIRM_CANCEL,
            formatTableInts(text("nin_shi_fou_gou_qing_kong_tiao_zhan_cd"), {arenarules::cooldownMinutes(m_nCoolDown)}),
            &RandomCheckPointLayer::onClearCDResult);
}

void RandomCheckPointLayer::onClearCDResult(ve::VeObject* sender)
{
    auto* tip = dynamic_cast<UITipLayer*>(sender);
    // Only a confirm sends the clear request; the clock picks up the new cooldown from the model
    // on a later tick.
    if (tip && tip->getResult() == UITipLayer::RESULT_CONFIRM)
        MainCityModule::instance().requestDanClearChallengeCD();
}

void RandomCheckPointLayer::menuEnterCheckPointEvent(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (!isEnded(type) || !buttonsReady())
        return;
    // Here a shortage of stamina offers to buy some, unlike the draw's confirm-only notice.
    if (LogicPlayer::instance().getBasePhysical() < TableUtil::instance()->getOptionalValue(STAMINA_OPTION)) {
        showTip(UITipLayer::BUTTONS_CONFIRM_CANCEL, text("nin_de_ti_li_bu_zu"), &RandomCheckPointLayer::onBuyStaminaResult);
        return;
    }
    // Enters the checkpoint's map in the ladder context, resuming at the recorded monster and last
    // monster; both the leave and the clear callbacks return to a new checkpoint screen.
    GameMainScene::switchActiveLayer(
        screens::TmxMapLayer.create(LADDER_CONTEXT, static_cast<unsigned>(m_DanChallenge.getMapId()),
                                    static_cast<std::uint16_t>(m_DanChallenge.getMonster()),
                                    m_DanChallenge.getLastMonster(), backToCheckPoint, backToCheckPoint),
        true);
}

void RandomCheckPointLayer::onBuyStaminaResult(ve::VeObject* sender)
{
    auto* tip = dynamic_cast<UITipLayer*>(sender);
    if (!tip || tip->getResult() != UITipLayer::RESULT_CONFIRM)
        return;
    // The stamina shop opens only when the VIP buy-power function is open and the shop layer is
    // created.
    if (isVipFunctionOpen(VIP_BUYPOWER, LogicPlayer::instance().getVipLevel(), this))
        if (ve::VeLayer* shop = screens::BuyPhysicalTipLayer.create())
            addChild(shop, NOTICE_Z);
}

// No-op answer for tips that only need dismissing.
void RandomCheckPointLayer::onTipClosed(ve::VeObject*) {}
