/*
 * Builds the battle settlement panel from a layout and fills its parts on demand: prize slots; the
 * player's captain head, coins and experience bar; the assisting friend with a one-shot add-friend
 * button; and, after a loss, shortcuts to stronger heroes or runes. The host calls the show and
 * hide methods it needs after create() and passes in handlers, which the touch events later run
 * through run(). Victory and defeat banners go on the host; the victory rays go on the panel.
 */
#include "Classes/battle/SettlementPanel.h"

#include "Classes/battle/PrizeId.h"
#include "Classes/common/FeatureLock.h"
#include "Classes/common/ScreenLayout.h"
#include "Classes/core/CreateNode.h"
#include "Classes/core/GameLogLayer.h"
#include "Classes/core/LogicPlayer.h"
#include "Classes/core/SoundMgr.h"
#include "cscommon/table/HeroTable.h"
#include "cscommon/table/MasterTable.h"
#include "cscommon/table/ModelTable.h"
#include "cscommon/table/MonsterTable.h"
#include "engine/armature/VeArmature.h"
#include "engine/armature/VeArmatureAnimation.h"
#include "engine/armature/VeArmatureDataManager.h"
#include "engine/render/VeSprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Label.h"
#include "engine/ui/LoadingBar.h"

namespace {

const ve::VePoint kBannerPosition(512, 430);

// Runs a button's handler; the handler may replace the screen the panel is on, so the panel
// touches nothing of itself afterwards.
void run(const SettlementPanel::Handler& handler)
{
    if (handler) {
        // The copy keeps the handler alive while it runs, even if it destroys the panel and the
        // member it came from.
        SettlementPanel::Handler call = handler;
        call();
    }
}

} // namespace

SettlementPanel* SettlementPanel::create()
{
    return createNode<SettlementPanel>();
}

bool SettlementPanel::init()
{
    if (!TouchGroup::init())
        return false;
    ScreenLayout layout;
    if (!layout.loadInto(this, LAYOUT_FILE))
        return false;
    m_pPrizeArea = layout.find<ve::ui::Widget>("Panel_42");
    m_pFriendFrame = layout.find<ve::ui::Widget>("friendkuang");
    m_pFriendTip = layout.find<ve::ui::Label>("friendtip");
    m_pClose = layout.find<ve::ui::Button>("Button_40");
    // Slot widgets are named from 1, so slot 0 uses icon_1, prize_1 and Label_num_1.
    m_vSlots.resize(SLOTS);
    for (int n = 0; n < SLOTS; ++n) {
        const std::string k = std::to_string(n + 1);
        ServantShow& slot = m_vSlots[static_cast<size_t>(n)];
        slot.icon = layout.find<ve::ui::ImageView>(("icon_" + k).c_str());
        slot.image = layout.find<ve::ui::ImageView>(("prize_" + k).c_str());
        slot.count = layout.find<ve::ui::Label>(("Label_num_" + k).c_str());
    }
    m_pPlayerIcon = layout.find<ve::ui::ImageView>("Image_player_icon");
    m_pPlayerName = layout.find<ve::ui::Label>("Label_player_name");
    m_pPlayerCoin = layout.find<ve::ui::Label>("Label_player_coin_num");
    m_pPlayerExp = layout.find<ve::ui::Label>("Label_player_exp_num");
    m_pExpBar = layout.find<ve::ui::LoadingBar>("ProgressBar_exp");
    m_pFriendIcon = layout.find<ve::ui::ImageView>("Image_friend_icon");
    m_pFriendName = layout.find<ve::ui::Label>("Label_friend_name");
    m_pFriendPoints = layout.find<ve::ui::Label>("Label_fiend_du_num");
    m_pAddFriendButton = layout.find<ve::ui::Button>("Button_addfriend");
    m_pFriendAskTip = layout.find<ve::ui::Label>("Label_friend_ask_tip");
    m_pTip = layout.find<ve::ui::Label>("Label_tip");
    m_pServantButton = layout.find<ve::ui::Button>("Button_servant");
    m_pRuneButton = layout.find<ve::ui::Button>("Button_lingzhou");
    // Every lookup is made before this check, and the check fails init when any widget is missing,
    // so the pointers used below and in every show method are set.
    if (!layout.ok())
        return false;
    m_pFriendTip->setVisible(false);
    m_pClose->setTouchEnabled(true);
    m_pClose->addTouchEventListener(this, toucheventselector(SettlementPanel::menuCloseEvent));
    // The loss help appears only after a loss.
    m_pTip->setVisible(false);
    m_pServantButton->setVisible(false);
    m_pServantButton->setTouchEnabled(false);
    return true;
}

std::vector<int> SettlementPanel::prizeSlots(const std::vector<int>& ids, OtherPrize other)
{
    std::vector<int> slots;
    // Returns indexes into ids, not prize ids, stopping at SLOTS. Example: ids {-1, 950000, 5,
    // 1000500} give {1, 2, 3}, or {1, 3} with OtherPrize::Skip.
    for (size_t i = 0; i < ids.size() && slots.size() < static_cast<size_t>(SLOTS); ++i) {
        const PrizeKind kind = prizeKind(ids[i]);
        if (kind == PrizeKind::Empty || (kind == PrizeKind::Other && other == OtherPrize::Skip))
            continue;
        slots.push_back(static_cast<int>(i));
    }
    return slots;
}

int SettlementPanel::showPrizes(const PBBattlePrizeWraper& prize, OtherPrize other)
{
    const std::vector<int32_t>& ids = prize.getPrize();
    const std::vector<int32_t>& counts = prize.getPrizeCount();
    bool any = false;
    // An empty list or an all -1 list hides the whole area and shows no slot.
    for (int id : ids)
        any = any || id != -1;
    if (!any) {
        hidePrizes();
        return 0;
    }
    m_pPrizeArea->setVisible(true);
    // All slots are hidden first, so slots beyond this prize's count show nothing from an earlier
    // call.
    for (ServantShow& slot : m_vSlots)
        slot.icon->setVisible(false);
    const std::vector<int> shown = prizeSlots({ids.begin(), ids.end()}, other);
    int nonEmpty = 0;
    for (int id : ids)
        nonEmpty += id != -1 ? 1 : 0;
    // This count includes Other entries, so it logs whenever the entries exceed the slots, even if
    // some would have been skipped.
    if (nonEmpty > SLOTS)
        GAME_LOG("settlement: a prize with %d entries shows the first %d", nonEmpty, SLOTS);
    for (size_t n = 0; n < shown.size(); ++n) {
        const size_t entry = static_cast<size_t>(shown[n]);
        ServantShow& slot = m_vSlots[n];
        slot.icon->setVisible(true);
        slot.image->setScale(0.9f);
        slot.count->setVisible(true);
        // A count list shorter than the ids shows 0.
        slot.count->setText(std::to_string(entry < counts.size() ? counts[entry] : 0));
        const std::string picture = prizePicture(ids[entry]);
        // An Other entry kept with KeepPicture has no picture, so the slot image keeps whatever
        // texture it already has.
        if (!picture.empty())
            slot.image->loadTexture(picture.c_str());
    }
    return static_cast<int>(shown.size());
}

void SettlementPanel::hidePrizes() { m_pPrizeArea->setVisible(false); }

int SettlementPanel::expPercent(int exp, int needed)
{
    // No needed amount shows a full bar.
    if (needed <= 0)
        return 100;
    // Truncates, then clamps: 999 of 1000 gives 99, 1500 of 1000 gives 100, and a negative exp
    // gives 0.
    const int percent = static_cast<int>(static_cast<double>(exp) / static_cast<double>(needed) * 100.0);
    return percent < 0 ? 0 : percent > 100 ? 100 : percent;
}

bool SettlementPanel::runeShortcutOpen(int level)
{
    return !featurelock::lockOf(featurelock::Feature::RuneUpgrade, level).locked;
}

std::string SettlementPanel::captainHeadPicture()
{
    const LogicPlayer& player = LogicPlayer::instance();
    const int active = player.getBattleArrayActive();
    // The chain runs from active array to captain place (0..5), pack index, servant id, hero or
    // monster row, then model row; any index out of range or missing row gives no picture.
    if (active < 0 || active >= LogicPlayer::sizeBattleArrayGroup())
        return {};
    const PBBattleArrayWraper array = player.getBattleArrayGroup(active);
    const int captain = array.getCaptainIndex();
    if (captain < 0 || captain >= 6)
        return {};
    const int slot = array.getBattleChar(captain);
    if (slot < 0 || slot >= LogicPlayer::sizeServantPack())
        return {};
    const int idType = player.getServantPack(slot).getIdType();
    const HeroElement hero = HeroTable::instance()->getHeroElement(idType);
    int model = -1;
    if (hero.isValidate()) {
        model = hero.MODEL;
    } else {
        const MonsterElement monster = MonsterTable::instance()->getMonsterElement(idType);
        if (monster.isValidate())
            model = monster.MODEL;
    }
    const ModelElement row = ModelTable::instance()->getModelElement(model);
    return row.isValidate() ? row.HEAD : std::string();
}

void SettlementPanel::showPlayer(int coins)
{
    const LogicPlayer& player = LogicPlayer::instance();
    const std::string head = captainHeadPicture();
    // Without a head picture the icon keeps the one it already has.
    if (!head.empty())
        m_pPlayerIcon->loadTexture(head.c_str());
    m_pPlayerName->setText(player.getBaseNickName());
    m_pPlayerCoin->setText("x" + std::to_string(coins));
    const MasterElement master = MasterTable::instance()->getMasterElement(player.getBaseLevel());
    // A level missing from the master table gives a needed amount of 0, and so a full bar.
    m_pExpBar->setPercent(expPercent(player.getBaseExp(), master.isValidate() ? master.EXP : 0));
}

void SettlementPanel::showExpGain(int exp)
{
    m_pPlayerExp->setVisible(true);
    m_pPlayerExp->setText("+" + std::to_string(exp));
}

void SettlementPanel::hideExpGain() { m_pPlayerExp->setVisible(false); }

void SettlementPanel::showFriend(const PBPlayerSummaryInfoWraper& info, bool isFriend, int friendPoints,
                                 Handler onAddFriend)
{
    m_pFriendFrame->setEnabled(true);
    const std::string head = heroHeadPicture(info.getCaptain().getIdType());
    if (!head.empty())
        m_pFriendIcon->loadTexture(head.c_str());
    m_pFriendName->setText(info.getNickName());
    m_pFriendPoints->setText("+" + std::to_string(friendPoints));
    m_pFriendTip->setVisible(false);
    // A player who is already a friend gets a disabled button and no ask tip.
    m_pAddFriendButton->setEnabled(!isFriend);
    m_pAddFriendButton->setTouchEnabled(!isFriend);
    m_pAddFriendButton->addTouchEventListener(this, toucheventselector(SettlementPanel::menuAddFriendEvent));
    m_pFriendAskTip->setVisible(!isFriend);
    m_onAddFriend = std::move(onAddFriend);
}

void SettlementPanel::hideFriend() { m_pFriendFrame->setEnabled(false); }

void SettlementPanel::showLossHelp(Handler onServant, Handler onRune)
{
    m_pTip->setVisible(true);
    m_pServantButton->setVisible(true);
    m_pServantButton->setTouchEnabled(true);
    m_pServantButton->addTouchEventListener(this, toucheventselector(SettlementPanel::menuServantEvent));
    m_onServant = std::move(onServant);
    // Only an unlocked rune upgrade at the player's level shows the rune button and keeps its
    // handler.
    if (runeShortcutOpen(LogicPlayer::instance().getBaseLevel())) {
        m_pRuneButton->setVisible(true);
        m_pRuneButton->setTouchEnabled(true);
        m_pRuneButton->addTouchEventListener(this, toucheventselector(SettlementPanel::menuRuneEvent));
        m_onRune = std::move(onRune);
    }
}

void SettlementPanel::addVictoryShow(ve::VeNode* host, int bannerZ)
{
    if (ve::VeSprite* banner = ve::VeSprite::create(VICTORY_IMAGE)) {
        banner->setPosition(kBannerPosition);
        host->addChild(banner, bannerZ);
    }
    auto* armatures = ve::extension::VeArmatureDataManager::instance();
    // The export file is loaded before the armature is looked up. Without the armature the rays
    // are skipped and logged, but the sound still plays.
    armatures->addArmatureFile(VICTORY_EXPORT);
    if (armatures->getArmatureData(VICTORY_ARMATURE)) {
        if (ve::extension::VeArmature* rays = ve::extension::VeArmature::create(VICTORY_ARMATURE)) {
            rays->getAnimation()->playWithIndex(0, -1, -1, -1, 10000);
            // The panel stands at the host's origin, so the banner's point is the same here.
            rays->setPosition(kBannerPosition);
            addChild(rays, Z_VICTORY_RAYS);
        }
    } else {
        GAME_LOG("settlement: no armature %s in %s", VICTORY_ARMATURE, VICTORY_EXPORT);
    }
    SoundMgr::instance().playEffect(VICTORY_SOUND);
}

void SettlementPanel::addDefeatShow(ve::VeNode* host)
{
    // Static: it draws only on the host and needs no panel.
    if (ve::VeSprite* banner = ve::VeSprite::create(DEFEAT_IMAGE)) {
        banner->setPosition(kBannerPosition);
        host->addChild(banner, Z_DEFEAT_IMAGE);
    }
    SoundMgr::instance().playEffect(DEFEAT_SOUND);
}

void SettlementPanel::menuCloseEvent(ve::VeObject*, ve::ui::TouchEventType type)
{
    // Only the end of a touch runs a handler.
    if (type == ve::ui::TOUCH_EVENT_ENDED)
        run(m_onClose);
}

void SettlementPanel::menuAddFriendEvent(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (type != ve::ui::TOUCH_EVENT_ENDED)
        return;
    m_pFriendTip->setVisible(true);
    m_pFriendAskTip->setVisible(false);
    m_pAddFriendButton->setEnabled(false);
    // The handler is moved out and cleared before it runs, so only the first tap asks for
    // friendship; the button is disabled as well.
    Handler once = std::move(m_onAddFriend);
    m_onAddFriend = nullptr;
    run(once);
}

void SettlementPanel::menuServantEvent(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (type == ve::ui::TOUCH_EVENT_ENDED)
        run(m_onServant);
}

void SettlementPanel::menuRuneEvent(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (type == ve::ui::TOUCH_EVENT_ENDED)
        run(m_onRune);
}
