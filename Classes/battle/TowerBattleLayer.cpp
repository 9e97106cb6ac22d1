/*
 * Runs one fight as a small state machine advanced by update() each frame: STATE_FIGHTING polls
 * the battle field, STATE_WAIT_PRIZE polls for the prize, STATE_SETTLED shows the panel, and
 * STATE_CLOSED is what the map waits for. A win sends a finish request to the module picked by the
 * context id, and the prize is then popped from that same module. A loss goes straight to the
 * defeat panel. If the panel cannot be created, the state jumps to STATE_CLOSED.
 */
#include "Classes/battle/TowerBattleLayer.h"

#include "Classes/battle/BattleFieldLayer.h"
#include "Classes/core/GameLogLayer.h"
#include "Classes/core/GameMainScene.h"
#include "Classes/core/LogicPlayer.h"
#include "Classes/core/Screens.h"
#include "Classes/core/SoundMgr.h"
#include "Classes/modules/BattleModule.h"
#include "Classes/modules/MainCityModule.h"
#include "Classes/modules/TrialTowerModule.h"
#include "cscommon/battle/BattleLogic.h"

#include <cstdint>

TowerBattleLayer* TowerBattleLayer::create(BattleState state, int contextId, int level, int monster)
{
    auto* layer = new TowerBattleLayer();
    // On failure the half-built layer is released, so create hands back null rather than an
    // unusable host.
    if (layer->init(std::move(state), contextId, level, monster)) {
        layer->autorelease();
        return layer;
    }
    layer->release();
    return nullptr;
}

bool TowerBattleLayer::init(BattleState state, int contextId, int level, int monster)
{
    if (!VeLayer::init())
        return false;
    m_bWon = false;
    // The battle state is moved into the field here and is not touched again.
    m_pFieldLayer = BattleFieldLayer::create(std::move(state));
    if (!m_pFieldLayer) {
        GAME_LOG("the fight of context %d, level %d, monster %d cannot be shown", contextId, level, monster);
        return false;
    }
    SoundMgr::instance().playMusic(MUSIC);
    addChild(m_pFieldLayer);
    scheduleUpdate();
    m_nBattleState = STATE_FIGHTING;
    m_nContextId = contextId;
    m_nLevel = level;
    m_nMonster = monster;
    return true;
}

void TowerBattleLayer::update(float)
{
    if (m_nBattleState == STATE_FIGHTING) {
        // onBattleOver checks STATE_FIGHTING again, so a second report after the state has moved
        // on is ignored.
        if (m_pFieldLayer->isBattleOver())
            onBattleOver(BattleModule::instance().getBattleLogic()->getResult().win);
        return;
    }
    if (m_nBattleState != STATE_WAIT_PRIZE)
        return;
    PBBattlePrizeWraper prize;
    // LADDER_CONTEXT (-2) pops from the main-city module and any other context pops from the tower
    // module, matching where onBattleOver sent the request. A failed pop leaves STATE_WAIT_PRIZE,
    // so the next frame tries again.
    const bool popped = m_nContextId == LADDER_CONTEXT ? MainCityModule::instance().popDanChallengePrize(prize)
                                                       : TrialTowerModule::instance().popTowerPrize(prize);
    if (!popped)
        return;
    m_nBattleState = STATE_SETTLED;
    // m_bWon turns true only once the prize has arrived, so isWon() stays false while the host is
    // waiting.
    m_bWon = true;
    showPrizePanel(prize);
}

void TowerBattleLayer::onBattleOver(bool won)
{
    if (m_nBattleState != STATE_FIGHTING)
        return;
    if (!won) {
        m_nBattleState = STATE_SETTLED;
        showLosePanel();
        return;
    }
    if (m_nContextId == LADDER_CONTEXT)
        MainCityModule::instance().requestChallengeFinishMonster(static_cast<std::int16_t>(m_nMonster));
    else
        TrialTowerModule::instance().requestFinishMonster(m_nContextId, m_nLevel, m_nMonster);
    m_nBattleState = STATE_WAIT_PRIZE;
}

bool TowerBattleLayer::addPanel()
{
    m_pPanel = SettlementPanel::create();
    if (!m_pPanel) {
        // Without its panel the fight could never be closed: the map takes it as closed.
        m_nBattleState = STATE_CLOSED;
        return false;
    }
    addChild(m_pPanel);
    // Both outcomes share this setup: the close button routes to menuCloseEvent and the
    // assisting-player side is hidden.
    m_pPanel->setCloseHandler([this] { menuCloseEvent(); });
    m_pPanel->hideFriend();
    return true;
}

void TowerBattleLayer::showLosePanel()
{
    if (!addPanel())
        return;
    m_pPanel->hidePrizes();
    // A loss shows the player's side with 0 coins, no prizes and no experience gain.
    m_pPanel->showPlayer(0);
    m_pPanel->hideExpGain();
    m_pPanel->showLossHelp([] { GameMainScene::switchActiveLayer(screens::ServantUpLevelUILayer.create(), true); },
                           [] { GameMainScene::switchActiveLayer(screens::RunePromotionUILayer.create(), true); });
    SettlementPanel::addDefeatShow(this);
}

void TowerBattleLayer::showPrizePanel(PBBattlePrizeWraper prize)
{
    if (!addPanel())
        return;
    // Prize ids outside the hero and item ranges still take a slot with the layout's picture.
    m_pPanel->showPrizes(prize, SettlementPanel::OtherPrize::KeepPicture);
    m_pPanel->showPlayer(prize.getCoin());
    m_pPanel->showExpGain(prize.getExp());
    m_pPanel->addVictoryShow(this, Z_VICTORY_BANNER);
}

void TowerBattleLayer::menuCloseEvent()
{
    // Only a settled fight can close; a press in any other state is ignored.
    if (m_nBattleState == STATE_SETTLED)
        m_nBattleState = STATE_CLOSED;
}
