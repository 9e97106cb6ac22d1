/*
 * Hosts a campaign battle as a small state machine driven by update(). While FIGHTING it waits for
 * the battle field to end. It then shows the loss panel, or shows a prize-less win panel for a
 * result out of range, or reports the win and moves to WAITING_PRIZE, polling each frame for the
 * server's prize. Every path ends in PANEL_SHOWN. The panel's close handler, or a panel that
 * cannot be built, sets CLOSED for the creator to see.
 */
#include "Classes/battle/MyMainTaskBattleLayer.h"

#include "Classes/battle/BattleFieldLayer.h"
#include "Classes/battle/SettlementPanel.h"
#include "Classes/core/CreateNode.h"
#include "Classes/core/GameLogLayer.h"
#include "Classes/core/GameMainScene.h"
#include "Classes/core/Screens.h"
#include "Classes/core/SoundMgr.h"
#include "Classes/modules/BattleModule.h"
#include "Classes/modules/FriendModule.h"
#include "Classes/modules/PlayerModule.h"

namespace {
// The ranges the win report may carry; the battle state took them from the checkpoint table.
bool reportable(const BattleResult& result)
{
    // Chapter and section must lie strictly between 0 and their table counts, and the star between
    // 0 and 3; the report later casts chapter and section to short.
    return result.chapter > 0 && result.chapter < MAINTASK_CHAPTER_NUM && result.section > 0 &&
           result.section < MAINTASK_SECTION_NUM && result.star >= 0 && result.star < 4;
}
} // namespace

MyMainTaskBattleLayer* MyMainTaskBattleLayer::create(BattleState state, PBPlayerSummaryInfoWraper friendInfo,
                                                     bool isFriend)
{
    return createNode<MyMainTaskBattleLayer>(std::move(state), std::move(friendInfo), isFriend);
}

bool MyMainTaskBattleLayer::init(BattleState state, PBPlayerSummaryInfoWraper friendInfo, bool isFriend)
{
    if (!TouchGroup::init())
        return false;
    // The music starts and the update is scheduled only after the field exists, so a refused state
    // leaves nothing playing.
    m_pBattleField = BattleFieldLayer::create(std::move(state));
    if (!m_pBattleField) {
        GAME_LOG("campaign battle: the battle cannot be shown");
        return false;
    }
    SoundMgr::instance().playMusic(MUSIC);
    addChild(m_pBattleField);
    scheduleUpdate();
    m_friendInfo = std::move(friendInfo);
    m_bIsFriend = isFriend;
    m_nState = FIGHTING;
    // A player id of -1 means no assisting player, so the panel hides the friend frame.
    m_bHasFriend = m_friendInfo.getPlayerId() != -1;
    return true;
}

void MyMainTaskBattleLayer::update(float)
{
    if (m_nState == FIGHTING) {
        if (!m_pBattleField->isBattleOver())
            return;
        const BattleResult result = BattleModule::instance().getBattleLogic()->getResult();
        if (!result.win) {
            m_nState = PANEL_SHOWN;
            showLossPanel();
            return;
        }
        if (!reportable(result)) {
            GAME_LOG("campaign battle: won checkpoint %d-%d star %d cannot be reported", result.chapter,
                     result.section, result.star);
            m_nState = PANEL_SHOWN;
            // An empty prize wrapper makes showPrizes hide the prize area.
            showWinPanel(PBBattlePrizeWraper());
            return;
        }
        PlayerModule::instance().requestMainTaskFinish(static_cast<short>(result.chapter),
                                                       static_cast<short>(result.section), result.star,
                                                       m_friendInfo.getPlayerId());
        // Set after the request so the next frame starts polling; until a prize is popped, no
        // panel appears.
        m_nState = WAITING_PRIZE;
    } else if (m_nState == WAITING_PRIZE) {
        PBBattlePrizeWraper prize;
        if (PlayerModule::instance().popMainTaskPrize(prize)) {
            m_nState = PANEL_SHOWN;
            showWinPanel(prize);
        }
    }
}

bool MyMainTaskBattleLayer::addPanel()
{
    m_pPanel = SettlementPanel::create();
    if (!m_pPanel) {
        // Without its panel the host could never be closed; the battle's end closes it.
        m_nState = CLOSED;
        return false;
    }
    addChild(m_pPanel);
    // The panel is this layer's child, so its handler only flips the state; the creator removes
    // the layer.
    m_pPanel->setCloseHandler([this] { m_nState = CLOSED; });
    return true;
}

void MyMainTaskBattleLayer::showWinPanel(const PBBattlePrizeWraper& prize)
{
    if (!addPanel())
        return;
    m_pPanel->showPrizes(prize, SettlementPanel::OtherPrize::KeepPicture);
    m_pPanel->showPlayer(prize.getCoin());
    m_pPanel->showExpGain(prize.getExp());
    if (m_bHasFriend) {
        // The callback keeps only the id, not this layer.
        const int64_t friendId = m_friendInfo.getPlayerId();
        m_pPanel->showFriend(m_friendInfo, m_bIsFriend, prize.getFriendPoint(),
                             [friendId] { FriendModule::instance().requestAddFriend(friendId); });
    } else {
        m_pPanel->hideFriend();
    }
    m_pPanel->addVictoryShow(this, Z_VICTORY_BANNER);
}

void MyMainTaskBattleLayer::showLossPanel()
{
    if (!addPanel())
        return;
    m_pPanel->hidePrizes();
    // A loss shows no coins and no friend points.
    m_pPanel->showPlayer(0);
    if (m_bHasFriend) {
        const int64_t friendId = m_friendInfo.getPlayerId();
        m_pPanel->showFriend(m_friendInfo, m_bIsFriend, 0,
                             [friendId] { FriendModule::instance().requestAddFriend(friendId); });
    } else {
        m_pPanel->hideFriend();
    }
    m_pPanel->showLossHelp([] { GameMainScene::switchActiveLayer(screens::ServantUpLevelUILayer.create(), true); },
                           [] { GameMainScene::switchActiveLayer(screens::RunePromotionUILayer.create(), true); });
    SettlementPanel::addDefeatShow(this);
}
