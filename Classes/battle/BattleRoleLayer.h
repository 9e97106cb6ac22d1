#pragma once
// Draws the twelve fighters of one battle and plays everything that happens to them. One
// role record per absolute position (0..5 the player's side, 6..11 the other), each built
// from the battle logic's hero (armature, ground shadow, blood bar, state marks), and a
// per-frame display timeline: five queues of timed entries (damage digits, effects, role
// movements, sounds, backup entrances) counted down every frame, and one display time that
// tells the battle field when the display of the last action is over. The layer never
// decides anything about the battle: it mirrors what the logic reports.
#include <string>
#include <vector>

#include "cscommon/battle/BattleHero.h"
#include "engine/layers/VeLayer.h"

class BattleLogic;
class UIRoleBloodLayer;
struct SkillInfo;

namespace ve {
namespace extension {
class VeArmature;
}
} // namespace ve

class BattleRoleLayer : public ve::VeLayer {
public:
    // The bone of a figure that carries its name, kept readable when the figure is mirrored.
    static constexpr const char* NAME_BONE = "name";

    struct RoleShowData {
        int index = 0;
        int lane = 100;
        BattleHero hero;
        ve::VePoint position;
        ve::VeNode* root = nullptr;
        ve::extension::VeArmature* armature = nullptr;
        UIRoleBloodLayer* bloodBar = nullptr;
        int stateIndex = -1;
        std::vector<ve::VeNode*> stateNodes;
    };
    struct EffectRoleAction {
        float time;
        int pos;
        std::string action;
    };
    struct ChangeHeroAction {
        float time;
        int pos;
    };
    struct DamageProcess {
        float time;
        int value;
        int pos;
    };
    struct EffectProcess {
        float time;
        bool moving;
        int type;
        ve::VePoint from;
        ve::VePoint to;
        float flightTime;
        std::string name;
        bool flip;
        int pos;
    };
    struct EffectAudio {
        float time;
        std::string name;
    };

    static BattleRoleLayer* create(std::vector<ve::VePoint> left, std::vector<ve::VePoint> right,
                                   ve::VeNode* fieldLayer);
    void update(float dt) override;
    virtual bool init(std::vector<ve::VePoint> left, std::vector<ve::VePoint> right, ve::VeNode* fieldLayer);

    bool isReady() const { return m_bReady; }
    bool isDisplayDone() const { return m_fDisplayTime < 0; }

    void pauseRoles(std::vector<int> positions);
    void resumeRoles();
    void onStateEnd(int pos);
    void doStateChange(int sourcePos, int targetPos, const SkillInfo& skill);
    void onDie(int sourcePos, int targetPos, const SkillInfo& skill);
    void onBakHeroEnter(int pos);

    void onSkill(int casterPos, std::vector<int> targets, const SkillInfo& skill);
    void onDamage(int sourcePos, int targetPos, int damage, const SkillInfo& skill);
    void onHeal(int sourcePos, int targetPos, int amount, const SkillInfo& skill);
    void onGainStone(int fromPos, int toPos, int count, int stoneType, const SkillInfo& skill);

    // Where a caster goes to act: in front of its own lane for a ranged skill (the middle of
    // its front row for GOAL 5), beside its targets for a melee one. `places` are the twelve
    // role positions.
    static ve::VePoint casterActionPoint(int casterPos, const std::vector<int>& targets, const SkillInfo& skill,
                                         const std::vector<ve::VePoint>& places);
    // The moment after the event at which the skill hits: 0.3 s for a rune, else the caster's
    // attack start plus 0.4 s ranged or 0.3 s melee.
    float skillHitTime(int casterPos, const SkillInfo& skill);

    const RoleShowData& getRole(int pos) const { return m_vRoles[static_cast<size_t>(pos)]; }
    float getDisplayTime() const { return m_fDisplayTime; }
    void setDisplayTime(float seconds) { m_fDisplayTime = seconds; }
    const std::vector<DamageProcess>& getDamageQueue() const { return m_vDamageQueue; }
    const std::vector<EffectProcess>& getEffectQueue() const { return m_vEffectQueue; }
    const std::vector<EffectRoleAction>& getActionQueue() const { return m_vActionQueue; }
    const std::vector<EffectAudio>& getAudioQueue() const { return m_vAudioQueue; }
    const std::vector<ChangeHeroAction>& getChangeHeroQueue() const { return m_vChangeHeroQueue; }

private:
    using ve::VeLayer::init;

    bool validPos(int pos) const { return pos >= 0 && pos < static_cast<int>(m_vRoles.size()); }
    // The hit time of the hero at pos, or `fallback` when the position holds none.
    float heroHitTime(int pos, const SkillInfo& skill, float ranged, float melee, float fallback);
    RoleShowData createRole(int pos, bool initial);
    ve::extension::VeArmature* createStateArmature(const std::string& name);
    void playEntrance(RoleShowData& role, float delay);
    void onEntranceDone(ve::VeNode* sprite);
    void onDeathDone(ve::VeNode* root);
    void runBackupEntrance(int pos);

    void moveCaster(int caster, const ve::VePoint& point, float delay, float moveTime, float actionTime,
                    const std::string& action);
    void addGroupEffect(const std::vector<int>& targets, const SkillInfo& skill, float time);
    void addTargetEffect(int target, const SkillInfo& skill, float time);
    void addHitAction(int target, float time);
    void addBlowEffect(int target, const SkillInfo& skill, float time);
    void showSkillName(int casterPos, const std::string& text, float delay);
    void showDamage(const DamageProcess& entry);
    void showEffect(const EffectProcess& entry);
    void playMovingFrameEffect(const ve::VePoint& from, const ve::VePoint& to, float flightTime,
                               const std::string& name, bool flip);
    void playMovingArmatureEffect(const ve::VePoint& from, const ve::VePoint& to, float flightTime,
                                  const std::string& name, bool flip);
    void playAnimateEffect(const ve::VePoint& from, const std::string& name, bool flip);
    ve::VeNode* createFrameEffect(const std::string& name);
    ve::VeNode* createArmatureEffect(const std::string& name);
    ve::VeNode* createAnimateEffect(const std::string& name);
    ve::VeNode* createGem(int count, int stoneType);

    bool m_bReady = false;
    ve::VeNode* m_pFieldLayer = nullptr;
    std::vector<RoleShowData> m_vRoles;
    std::vector<DamageProcess> m_vDamageQueue;
    std::vector<EffectProcess> m_vEffectQueue;
    std::vector<EffectRoleAction> m_vActionQueue;
    float m_fDisplayTime = 0;
    std::vector<EffectAudio> m_vAudioQueue;
    std::vector<ChangeHeroAction> m_vChangeHeroQueue;
    BattleLogic* m_pLogic = nullptr;
};
