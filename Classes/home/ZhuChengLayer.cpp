/*
 * Builds the city lord screen from a layout file and fills it from the LogicPlayer singleton and
 * the dan, checkpoint and master tables. init loads the layout, finds every widget and fails if
 * any is missing. It then records the current dan level, wires the three buttons and draws
 * everything once. While the layer is on stage, update polls the player's dan level each frame and
 * redraws the rise conditions and both rank panels only when it changes, which is how a rank-up
 * from the server appears. The upgrade and reward buttons check conditions locally before asking
 * MainCityModule, and otherwise show a confirm tip.
 */
#include "Classes/home/ZhuChengLayer.h"

#include "Classes/common/NumberText.h"
#include "Classes/common/RewardTipLayer.h"
#include "Classes/common/ScreenLayout.h"
#include "Classes/common/UITipLayer.h"
#include "Classes/core/CreateNode.h"
#include "Classes/core/GameLogLayer.h"
#include "Classes/core/GameMainScene.h"
#include "Classes/core/LogicPlayer.h"
#include "Classes/home/MainMapLayer.h"
#include "Classes/home/NameText.h"
#include "Classes/modules/MainCityModule.h"
#include "cscommon/table/CheckpointTable.h"
#include "cscommon/table/MasterTable.h"
#include "cscommon/table/UITextTableUtil.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Label.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/TouchGroup.h"

#include <string>

namespace {

constexpr ve::VeColor3B kMet{54, 244, 45};
constexpr ve::VeColor3B kUnmet{204, 0, 0};

// Every condition label in showUpgradeCondition goes through this, so met and unmet always use the
// same two colours.
void colour(ve::ui::Label* label, bool met) { label->setColor(met ? kMet : kUnmet); }

} // namespace

ZhuChengLayer* ZhuChengLayer::create() { return createNode<ZhuChengLayer>(); }

// A plain comparison against the row's thresholds, e.g. row LEVEL 20 with level 20 holds and with
// 19 does not. The pass result is taken as given, so callers work it out with isPassCleared first.
ZhuChengLayer::DanConditions ZhuChengLayer::danConditions(const DanElement& row, int level, int prestige, int coins,
                                                          bool passCleared)
{
    DanConditions met;
    met.level = level >= row.LEVEL;
    met.prestige = prestige >= row.PRESTIGE;
    met.coins = coins >= row.GOLD;
    met.pass = passCleared;
    return met;
}

// A checkpoint row that is missing, or whose Chapter or Section is below 1 or not below
// MAINTASK_CHAPTER_NUM or MAINTASK_SECTION_NUM, is logged and counts as not cleared. Its label
// then shows red and the upgrade button refuses.
bool ZhuChengLayer::isPassCleared(int checkpointId)
{
    const CheckpointElement checkpoint = CheckpointTable::instance()->getCheckpointElement(checkpointId);
    if (!checkpoint.isValidate() || checkpoint.Chapter < 1 || checkpoint.Chapter >= MAINTASK_CHAPTER_NUM ||
        checkpoint.Section < 1 || checkpoint.Section >= MAINTASK_SECTION_NUM) {
        GAME_LOG("city lord: the rank asks for checkpoint %d, which is no campaign checkpoint", checkpointId);
        return false;
    }
    return LogicPlayer::instance().isMainTaskFinish(static_cast<short>(checkpoint.Chapter),
                                                    static_cast<short>(checkpoint.Section), 1);
}

// The ratio is taken in float and truncated, e.g. exp 59 of 60 gives 98.33, then 98. Negative exp
// clamps to 0 and surplus exp to 100. needed of 0 or less returns before the division, so it never
// divides by zero.
int ZhuChengLayer::expPercent(int exp, int needed)
{
    if (needed <= 0)
        return 100;
    const int percent = static_cast<int>(static_cast<float>(exp) / static_cast<float>(needed) * 100.0f);
    return percent < 0 ? 0 : percent > 100 ? 100 : percent;
}

bool ZhuChengLayer::init()
{
    if (!VeLayer::init())
        return false;
    ScreenLayout layout;
    // Without the loaded group nothing can be found, so init fails here.
    uiLayer = layout.loadIntoNewGroup(this, LAYOUT_FILE);
    if (!uiLayer)
        return false;
    // The finds are not checked one by one: layout.ok() below covers them all, and no pointer
    // found here is dereferenced before that check passes.
    auto* upgrade = layout.find<ve::ui::Button>("button_upgrade");
    auto* reward = layout.find<ve::ui::Button>("Button_reward");
    auto* close = layout.find<ve::ui::Button>("Button_close");
    m_pLabLevelNum = layout.find<ve::ui::Label>("Label_level_num");
    m_pLabPopNum = layout.find<ve::ui::Label>("Label_pop_num");
    m_pLabCondition = layout.find<ve::ui::Label>("Label_condition");
    m_pLabCoinNum = layout.find<ve::ui::Label>("Label_coin_num");
    m_pRole = layout.find<ve::ui::ImageView>("role");
    m_pExpBar = layout.find<ve::ui::LoadingBar>("ProgressBar_exp");
    m_pLabPlayerName = layout.find<ve::ui::Label>("label_player_name");
    m_pLabPlayerLevel = layout.find<ve::ui::Label>("Label_player_level");
    m_pLabPlayerAccount = layout.find<ve::ui::Label>("Label_player_account");
    // Suffix 1 names the current rank's panel and suffix 2 the next rank's, e.g. "icon_1" and
    // "Label_point_2".
    DanSide* sides[2] = {&m_current, &m_next};
    for (int k = 0; k < 2; ++k) {
        const std::string n = std::to_string(k + 1);
        sides[k]->icon = layout.find<ve::ui::ImageView>(("icon_" + n).c_str());
        sides[k]->name = layout.find<ve::ui::Label>(("label_zhijie_" + n).c_str());
        sides[k]->challenge = layout.find<ve::ui::Label>(("Label_challenge_num_" + n).c_str());
        sides[k]->point = layout.find<ve::ui::Label>(("Label_point_" + n).c_str());
        sides[k]->atk = layout.find<ve::ui::Label>(("Label_atk_num_" + n).c_str());
        sides[k]->life = layout.find<ve::ui::Label>(("Label_life_num_" + n).c_str());
    }
    if (!layout.ok())
        return false;
    uiLayer->getRootWidget()->setName(SCREEN_NAME);
    // Must be set before the show calls below, which read it, and before update first compares
    // against it.
    m_nDanLevel = LogicPlayer::instance().getDanLevel();
    upgrade->addTouchEventListener(this, toucheventselector(ZhuChengLayer::menuEventUpgrade));
    reward->addTouchEventListener(this, toucheventselector(ZhuChengLayer::menuEventReward));
    close->addTouchEventListener(this, toucheventselector(ZhuChengLayer::menuEventClose));
    showPlayerInfo();
    showUpgradeCondition();
    showDanInfo();
    showCurrentGuideStep();
    return true;
}

void ZhuChengLayer::onEnter()
{
    UIBaseGuideLayer::onEnter();
    // update runs only between onEnter and onExit, so a layer off stage does not poll.
    scheduleUpdate();
}

void ZhuChengLayer::onExit()
{
    unscheduleUpdate();
    UIBaseGuideLayer::onExit();
}

void ZhuChengLayer::update(float)
{
    // The rank is polled rather than pushed. A change, e.g. after requestDanUpLevel succeeds,
    // redraws the conditions for the new rank and both panels.
    const int dan = LogicPlayer::instance().getDanLevel();
    if (dan == m_nDanLevel)
        return;
    m_nDanLevel = dan;
    showUpgradeCondition();
    showDanInfo();
}

// A sex value other than 1 or 0 keeps whatever texture the layout gave the portrait. The bar's
// full mark is the EXP of the master row for the player's current level.
void ZhuChengLayer::showPlayerInfo()
{
    LogicPlayer& player = LogicPlayer::instance();
    if (player.getSex() == 1)
        m_pRole->loadTexture("guide/boy.png");
    else if (player.getSex() == 0)
        m_pRole->loadTexture("guide/girl.png");
    m_pLabPlayerName->setText(player.getBaseNickName());
    setNumberLabel(m_pLabPlayerLevel, player.getBaseLevel(), "city lord: level");
    const MasterElement master = MasterTable::instance()->getMasterElement(player.getBaseLevel());
    m_pExpBar->setPercent(expPercent(player.getBaseExp(), master.EXP));
    m_pLabPlayerAccount->setText(player.getAccountName());
}

void ZhuChengLayer::showUpgradeCondition()
{
    LogicPlayer& player = LogicPlayer::instance();
    // The thresholds come from the current rank's row. The checkpoint row is read only for its
    // name, while the condition itself is decided by isPassCleared.
    const DanElement row = DanTable::instance()->getDanElement(m_nDanLevel);
    const CheckpointElement pass = CheckpointTable::instance()->getCheckpointElement(row.PASS);
    const DanConditions met = danConditions(row, player.getBaseLevel(), player.getArenaPrestige(),
                                            player.getMoneyCoin(), isPassCleared(row.PASS));
    setNumberPairLabel(m_pLabLevelNum, player.getBaseLevel(), row.LEVEL, "city lord: level needed");
    colour(m_pLabLevelNum, met.level);
    setNumberPairLabel(m_pLabPopNum, player.getArenaPrestige(), row.PRESTIGE, "city lord: prestige needed");
    colour(m_pLabPopNum, met.prestige);
    m_pLabCondition->setText(pass.NAME);
    colour(m_pLabCondition, met.pass);
    setNumberPairLabel(m_pLabCoinNum, player.getMoneyCoin(), row.GOLD, "city lord: coins needed");
    colour(m_pLabCoinNum, met.coins);
}

void ZhuChengLayer::showDanSide(const DanSide& side, int danLevel)
{
    // ATK and HP are divided by 10 in integer arithmetic, e.g. 155 shows as "15%".
    const DanElement row = DanTable::instance()->getDanElement(danLevel);
    side.icon->loadTexture(row.PICTURE.c_str());
    side.name->setText(row.NAME);
    side.challenge->setText(std::to_string(row.NUMBER));
    side.point->setText(UITextTableUtil::instance()->formatText("di_ji_nan_du", danLevel));
    side.atk->setText(std::to_string(row.ATK / 10) + "%");
    side.life->setText(std::to_string(row.HP / 10) + "%");
}

void ZhuChengLayer::showDanInfo()
{
    showDanSide(m_current, m_nDanLevel);
    // At MAX_DAN the next panel is clamped, e.g. dan 10 gives 10, so both panels show the same
    // rank.
    showDanSide(m_next, m_nDanLevel + 1 > MAX_DAN ? MAX_DAN : m_nDanLevel + 1);
}

void ZhuChengLayer::showTip(const char* key)
{
    // Closing the tip calls onTipClosed, which does nothing more.
    UITipLayer* tip = UITipLayer::createTip(UITipLayer::BUTTONS_CONFIRM, UITextTableUtil::instance()->getText(key),
                                            CallbackListener(this, &ZhuChengLayer::onTipClosed));
    // The tip goes onto the scene's active layer when there is one, otherwise onto this layer. If
    // createTip fails nothing is shown.
    ve::VeLayer* screen = GameMainScene::getActiveLayer();
    if (tip)
        (screen ? static_cast<ve::VeNode*>(screen) : this)->addChild(tip, Z_TIP);
}

void ZhuChengLayer::menuEventUpgrade(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (type != ve::ui::TOUCH_EVENT_ENDED)
        return;
    LogicPlayer& player = LogicPlayer::instance();
    const DanElement row = DanTable::instance()->getDanElement(m_nDanLevel);
    // The conditions are recomputed from fresh player values, not taken from the label colours,
    // since those only change when the rank changes.
    const DanConditions met = danConditions(row, player.getBaseLevel(), player.getArenaPrestige(),
                                            player.getMoneyCoin(), isPassCleared(row.PASS));
    // The new rank arrives with the player data; update() redraws then.
    if (met.all())
        MainCityModule::instance().requestDanUpLevel();
    else
        showTip("sheng_ji_zhi_jie_de_tiao_jian_bu_zu");
}

void ZhuChengLayer::menuEventReward(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (type != ve::ui::TOUCH_EVENT_ENDED)
        return;
    LogicPlayer& player = LogicPlayer::instance();
    // One fetch per day: when the last fetch time falls on the same day as the server time, only a
    // refusal tip appears.
    if (LogicPlayer::isSameDay(player.getDanPrizeCoinFetchTime(), player.getServerTime())) {
        showTip("nin_bu_neng_ling_jiang_li!");
        return;
    }
    // Confirming this tip calls onRewardFetch. The amounts it shows come from the current rank's
    // JEWEL and MONEY.
    RewardTipLayer* tip = RewardTipLayer::create(2, CallbackListener(this, &ZhuChengLayer::onRewardFetch));
    if (!tip)
        return;
    const DanElement row = DanTable::instance()->getDanElement(m_nDanLevel);
    tip->setNameText(formatNameText(UITextTableUtil::instance()->getText("gong_xin_nin_huo_de"),
                                    m_pLabPlayerName->getStringValue(), MAX_NAME_TEXT));
    tip->setDiamondText("x" + std::to_string(row.JEWEL));
    tip->setCoinText("x" + std::to_string(row.MONEY));
    addChild(tip, Z_TIP);
}

void ZhuChengLayer::onTipClosed(ve::VeObject*) {}

void ZhuChengLayer::onRewardFetch(ve::VeObject*)
{
    // Two separate requests are sent, one after the other, each for its own type.
    MainCityModule::instance().requestDanFetchPrizeType0();
    MainCityModule::instance().requestDanFetchPrizeType1();
}

void ZhuChengLayer::menuEventClose(ve::VeObject*, ve::ui::TouchEventType type)
{
    // The main map replaces this layer, so nothing of it should be used after this call.
    if (type == ve::ui::TOUCH_EVENT_ENDED)
        GameMainScene::switchActiveLayer(MainMapLayer::create(), true);
}
