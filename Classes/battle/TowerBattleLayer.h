#pragma once
// The host of one fight on a trial-tower or ladder map. The map layer builds the battle state
// when the player's figure steps on a monster, creates the host with it and adds it as its own
// child; the host plays the fight on its battle field, reports a won fight to the server (the
// tower module for a tower, the main-city module for the ladder), waits for the prize notice
// and shows the settlement panel: the prizes of a victory, or the defeat with its shortcuts to
// hero level-up and rune promotion. The map polls it and removes it once the player has closed
// the panel. It never removes itself and sends nothing for a lost fight.
#include "Classes/battle/SettlementPanel.h"
#include "cscommon/battle/BattleState.h"
#include "cscommon/msg/PlayerRecordWrapers.h"
#include "engine/layers/VeLayer.h"

class BattleFieldLayer;

class TowerBattleLayer : public ve::VeLayer {
public:
    static constexpr int LADDER_CONTEXT = -2;
    static constexpr int STATE_FIGHTING = 0;
    static constexpr int STATE_WAIT_PRIZE = 1;
    static constexpr int STATE_SETTLED = 2;
    static constexpr int STATE_CLOSED = 3;
    static constexpr int Z_VICTORY_BANNER = 100000000;
    static constexpr const char* MUSIC = "sound/boss.mp3";

    // Null when the fight cannot be shown (its battle field did not open; logged).
    static TowerBattleLayer* create(BattleState state, int contextId, int level, int monster);

    using VeLayer::init;
    virtual bool init(BattleState state, int contextId, int level, int monster);
    void update(float dt) override;

    BattleFieldLayer* getFielfLayer() const { return m_pFieldLayer; }
    bool isResultClosed() const { return m_nBattleState == STATE_CLOSED; }
    bool isWon() const { return m_bWon; }
    int getBattleState() const { return m_nBattleState; }

    int getContextId() const { return m_nContextId; }
    int getLevel() const { return m_nLevel; }
    int getMonster() const { return m_nMonster; }

    // The end of the fight as the battle field reports it: a win is reported to the server and
    // waits for its prize, a loss shows the defeat panel.
    void onBattleOver(bool won);
    void showLosePanel();
    void showPrizePanel(PBBattlePrizeWraper prize);
    SettlementPanel* getPanel() const { return m_pPanel; }

    // The panel's close button: the map removes the host once it is closed.
    void menuCloseEvent();

private:
    bool addPanel();

    int m_nBattleState = STATE_FIGHTING;
    BattleFieldLayer* m_pFieldLayer = nullptr;
    int m_nContextId = 0;
    int m_nLevel = 0;
    int m_nMonster = 0;
    bool m_bWon = false;
    SettlementPanel* m_pPanel = nullptr;
};
