#pragma once
// The host of one campaign battle: it plays the battle in a battle field layer, reports a won
// battle (chapter, section, star and the assisting player) and waits for the server's prize,
// then shows the settlement panel; a lost battle is not reported and its panel offers the
// screens that make the player stronger. The checkpoint list that created it polls isClosed()
// and removes it.
#include "cscommon/battle/BattleState.h"
#include "cscommon/msg/PlayerRecordWrapers.h"
#include "engine/ui/TouchGroup.h"

class BattleFieldLayer;
class SettlementPanel;

class MyMainTaskBattleLayer : public ve::ui::TouchGroup {
public:
    static constexpr const char* MUSIC = "sound/battle.mp3";
    static constexpr int Z_VICTORY_BANNER = 1000;

    enum State { FIGHTING = 0, WAITING_PRIZE = 1, PANEL_SHOWN = 2, CLOSED = 3 };

    // Null when the battle cannot be shown (the field layer refused the state; logged).
    static MyMainTaskBattleLayer* create(BattleState state, PBPlayerSummaryInfoWraper friendInfo, bool isFriend);

    using TouchGroup::init;
    virtual bool init(BattleState state, PBPlayerSummaryInfoWraper friendInfo, bool isFriend);
    void update(float dt) override;

    bool isClosed() const { return m_nState == CLOSED; }
    int getState() const { return m_nState; }
    BattleFieldLayer* getBattleField() const { return m_pBattleField; }
    SettlementPanel* getPanel() const { return m_pPanel; }

private:
    void showWinPanel(const PBBattlePrizeWraper& prize);
    void showLossPanel();
    // The panel's parts both outcomes share; false (logged) when the panel cannot be built.
    bool addPanel();

    int m_nState = FIGHTING;
    BattleFieldLayer* m_pBattleField = nullptr;
    PBPlayerSummaryInfoWraper m_friendInfo;
    bool m_bHasFriend = false;
    bool m_bIsFriend = false;
    SettlementPanel* m_pPanel = nullptr;
};
