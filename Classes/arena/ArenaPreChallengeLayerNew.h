#pragma once
// The line-ups of an arena challenge the server has fought: the player's battle array on the
// left, the defender's heroes on the right, both names. Its begin button replays the reported
// fight on a battle field inside this screen; when the replay ends, or at once for a report
// without a defender, the arena screen comes back. The outcome itself reaches the player
// through the player model, not through the replay.
#include "Classes/core/GameMainScene.h"
#include "cscommon/battle/BattleState.h"
#include "cscommon/msg/PlayerRecordWrapers.h"
#include "cscommon/msg/ReportRecordWrapers.h"
#include "engine/layers/VeLayer.h"
#include "engine/ui/Widget.h"

#include <vector>

class BattleFieldLayer;

namespace ve::ui {
class Button;
class Label;
class TouchGroup;
} // namespace ve::ui

class ArenaPreChallengeLayerNew : public ve::VeLayer {
public:
    static constexpr const char* LAYOUT_FILE = "gameui/jingjichang_1.json";
    static constexpr const char* BATTLE_BACKGROUND = "mapbg/wuxianjianzhi.jpg";
    static constexpr float UPDATE_INTERVAL = 0.2f;
    static constexpr int POSITIONS = 6;
    static constexpr int Z_REPLAY = GameMainScene::Z_MONEY_BAR + 1;

    struct ServantPos {
        int packIndex = 0;
        ve::ui::Widget* slot = nullptr;
    };

    // Null, logged, when the layout lacks a widget the screen needs.
    static ArenaPreChallengeLayerNew* create(int formation, bool weak, PBBattleReportWraper& report);

    using VeLayer::init;
    virtual bool init(int formation, bool weak, PBBattleReportWraper& report);
    void onEnter() override;
    void onExit() override;
    virtual void updateState(float dt);

    void menuBeginEvent(ve::VeObject* sender, ve::ui::TouchEventType type);
    void playBattle(BattleState state);
    void onBattleOver();

    BattleFieldLayer* getBattleField() const { return m_pBattleField; }
    int getCardCount(bool defender) const;

private:
    void addHeroCard(ve::ui::Widget* slot, int heroId);

    ve::ui::TouchGroup* m_pUILayer = nullptr;
    ve::ui::Button* m_pBeginBtn = nullptr;
    ve::ui::Label* m_pLeftName = nullptr;
    ve::ui::Label* m_pRightName = nullptr;
    bool m_bBegin = false;
    PBBattleReportWraper m_Report;
    ve::ui::Widget* m_pHeroTemplate = nullptr;
    std::vector<ServantPos> m_vLeftPos;
    std::vector<ServantPos> m_vRightPos;
    PBBattleArrayWraper m_BattleArray;
    int m_nFormation = 0;
    bool m_bWeak = false;
    int m_nCaptain = -1;
    BattleFieldLayer* m_pBattleField = nullptr;
};
