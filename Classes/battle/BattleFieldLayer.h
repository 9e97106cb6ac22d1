#pragma once
// The scene layer of one battle. It owns none of the battle's rules: it initialises the
// battle module's one logic with a battle state, listens to its events and decides, once a
// frame, whether the logic may take its next step. Pacing is the whole of its design: no
// step in the first 3 s; afterwards one step in every frame in which the role display has
// finished its entrance and its last action; every frame in skip mode; the role display
// frozen for 0.84 s while a rune animation plays; the end declared 1 s after the deciding
// round (at once in skip mode); and a rune tutorial that halts the battle until the player
// draws the rune it shows. Hosts create it, add it, poll isBattleOver and then read the
// result from the battle module's logic.
#include <string>
#include <vector>

#include "cscommon/battle/BattleEvent.h"
#include "cscommon/battle/BattleState.h"
#include "engine/layers/VeLayer.h"

class BattleLogic;
class BattleRoleLayer;
class RazerTrackLayer;
class UIBattleLayer;

namespace ve {
class VeSprite;
class VePointArray;
namespace extension {
class VeArmature;
}
} // namespace ve

class BattleFieldLayer : public ve::VeLayer, public BattleEvent {
public:
    // Null when the battle cannot be shown: the HUD's layout is unreadable or incomplete, or
    // the logic refused the state (both logged).
    static BattleFieldLayer* create(BattleState state);

    void update(float dt) override;
    void onEnter() override;
    void onExit() override;

    virtual bool init(BattleState state);
    void onSkill(int casterPos, const std::vector<int>& targets, const SkillInfo& skill) override;
    void onPauseRoles(std::vector<int> positions) override;
    void onResumeRoles() override;
    void onDamage(int sourcePos, int targetPos, int damage, const SkillInfo& skill) override;
    void onStateEnd(int pos) override;
    void onStateChange(int sourcePos, int targetPos, const SkillInfo& skill) override;
    void onHeal(int sourcePos, int targetPos, int amount, const SkillInfo& skill) override;
    void onReserved(int a, int b, bool c, float d) override;
    void onDie(int sourcePos, int targetPos, const SkillInfo& skill) override;
    void onBakHeroEnter(int pos) override;
    void onStoneGain(int fromPos, int toPos, int count, int stoneType, const SkillInfo& skill) override;
    void onRuneCast(int sign) override;

    void setBackground(std::string file);
    bool isBattleOver() const { return m_bFinished; }

    // The tutorial's finger path for a rune id: the points of its family, or none (null)
    // for an id outside the tutorial's families.
    static ve::VePointArray* guidePath(int runeId);

    BattleRoleLayer* getRoleLayer() const { return m_pRoleLayer; }
    UIBattleLayer* getHud() const { return m_pHud; }
    ve::VeSprite* getBackground() const { return m_pBackground; }
    RazerTrackLayer* getTrackLayer() const { return m_pTrackLayer; }
    ve::extension::VeArmature* getRuneArmature() const { return m_pRuneArmature; }
    bool isGuideShowing() const { return m_bGuideShowing; }
    bool areRolesPaused() const { return m_bRolesPaused; }
    float getStepTimer() const { return m_fStepTimer; }

private:
    using ve::VeLayer::init;
    bool isSkip() const;
    // One step; when the round has no phase left, the next round; when the battle is
    // decided, the end is declared `endDelay` seconds later.
    void stepOnce(float endDelay);
    // True when the frame ends in the tutorial.
    bool updateGuide();

    BattleLogic* m_pLogic = nullptr;
    BattleRoleLayer* m_pRoleLayer = nullptr;
    UIBattleLayer* m_pHud = nullptr;
    float m_fStepTimer = 0;
    bool m_bFinished = false;
    float m_fResumeTimer = 0;
    bool m_bRolesPaused = false;
    ve::VeSprite* m_pBackground = nullptr;
    ve::extension::VeArmature* m_pRuneArmature = nullptr;
    bool m_bGuideShowing = false;
    RazerTrackLayer* m_pTrackLayer = nullptr;
    int m_nGuideCount = 0;
};
