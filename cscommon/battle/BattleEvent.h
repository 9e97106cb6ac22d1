#pragma once
// What a running battle tells the outside world. The engine keeps a non-owning pointer to
// its listener; no listener operation can change the course of a battle. Positions are
// battle positions 0..11 (left side 0..5, right side 6..11).
#include <vector>

#include "cscommon/table/SkillTableUtil.h"

class BattleEvent {
public:
    // A skill or rune skill (source -1) starts, before its effect; not for follow-ups.
    virtual void onSkill(int source, const std::vector<int>& targets, const SkillInfo& skill) = 0;
    virtual void onPauseRoles(std::vector<int> positions) = 0;
    virtual void onResumeRoles() = 0;
    // Every hurt, also for an amount of 0 or less or an already dead target.
    virtual void onDamage(int source, int target, int amount, const SkillInfo& skill) = 0;
    // A state counter of the hero reached 0.
    virtual void onStateEnd(int position) = 0;
    // A stun or silence was set.
    virtual void onStateChange(int source, int target, const SkillInfo& skill) = 0;
    // A living hero was healed; the requested amount.
    virtual void onHeal(int source, int target, int amount, const SkillInfo& skill) = 0;
    virtual void onReserved(int a, int b, bool c, float d) = 0;
    // Right after the onDamage that took the target's life to 0.
    virtual void onDie(int source, int target, const SkillInfo& skill) = 0;
    // A reserve took the place of the fallen hero at the position.
    virtual void onBakHeroEnter(int position) = 0;
    // A stone gained by damage: `to` is the caster for its own side, the target for the other.
    virtual void onStoneGain(int from, int to, int count, int stoneType, const SkillInfo& skill) = 0;
    // The left side cast the rune with this SIGN (after all events of its skill).
    virtual void onRuneCast(int sign) = 0;

protected:
    // Never deleted through this interface: the engine does not own its listener.
    ~BattleEvent() = default;
};

// The engine's silent default listener.
class BattleEventEmpty : public BattleEvent {
public:
    void onSkill(int, const std::vector<int>&, const SkillInfo&) override {}
    void onPauseRoles(std::vector<int>) override {}
    void onResumeRoles() override {}
    void onDamage(int, int, int, const SkillInfo&) override {}
    void onStateEnd(int) override {}
    void onStateChange(int, int, const SkillInfo&) override {}
    void onHeal(int, int, int, const SkillInfo&) override {}
    void onReserved(int, int, bool, float) override {}
    void onDie(int, int, const SkillInfo&) override {}
    void onBakHeroEnter(int) override {}
    void onStoneGain(int, int, int, int, const SkillInfo&) override {}
    void onRuneCast(int) override {}
};
