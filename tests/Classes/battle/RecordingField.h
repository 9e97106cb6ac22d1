/*
 * Battle field layer that first appends each event callback it overrides to its own BattleEventLog
 * and then passes the same arguments to BattleFieldLayer, so the display's reaction is unchanged.
 * Recording sits in front of the base call in every override, which keeps the log in the order the
 * events arrive. The log is public, so a test can read its lines once the battle is over.
 * Construction goes through create, like the base class's two-phase pattern.
 */
#pragma once
// A battle field that also writes every event it is handed as battle_sim writes it, so a
// shown battle's course can be compared with the simulator's.
#include "Classes/battle/BattleFieldLayer.h"
#include "tools/battlesim/BattleEventLog.h"

namespace battletest {

class RecordingField : public BattleFieldLayer {
public:
    // Two-phase creation. The object is built with new and init is run on the state. On success it
    // is autoreleased and returned; on failure it is released and nullptr is returned, which
    // callers read as the state being refused.
    static RecordingField* create(const BattleState& state)
    {
        auto* field = new RecordingField();
        if (field->init(state)) {
            field->autorelease();
            return field;
        }
        field->release();
        return nullptr;
    }

    // Every override below keeps the same shape: log first, then the base class with unchanged
    // arguments.
    void onSkill(int c, const std::vector<int>& t, const SkillInfo& s) override
    {
        log.onSkill(c, t, s);
        BattleFieldLayer::onSkill(c, t, s);
    }
    // The vector is taken by value, matching the base signature, and the same copy is handed to
    // both the log and the base.
    void onPauseRoles(std::vector<int> p) override
    {
        log.onPauseRoles(p);
        BattleFieldLayer::onPauseRoles(p);
    }
    void onResumeRoles() override
    {
        log.onResumeRoles();
        BattleFieldLayer::onResumeRoles();
    }
    void onDamage(int a, int b, int d, const SkillInfo& s) override
    {
        log.onDamage(a, b, d, s);
        BattleFieldLayer::onDamage(a, b, d, s);
    }
    void onStateEnd(int p) override
    {
        log.onStateEnd(p);
        BattleFieldLayer::onStateEnd(p);
    }
    void onStateChange(int a, int b, const SkillInfo& s) override
    {
        log.onStateChange(a, b, s);
        BattleFieldLayer::onStateChange(a, b, s);
    }
    void onHeal(int a, int b, int h, const SkillInfo& s) override
    {
        log.onHeal(a, b, h, s);
        BattleFieldLayer::onHeal(a, b, h, s);
    }
    void onReserved(int a, int b, bool c, float d) override
    {
        log.onReserved(a, b, c, d);
        BattleFieldLayer::onReserved(a, b, c, d);
    }
    void onDie(int a, int b, const SkillInfo& s) override
    {
        log.onDie(a, b, s);
        BattleFieldLayer::onDie(a, b, s);
    }
    void onBakHeroEnter(int p) override
    {
        log.onBakHeroEnter(p);
        BattleFieldLayer::onBakHeroEnter(p);
    }
    void onStoneGain(int f, int t, int c, int k, const SkillInfo& s) override
    {
        log.onStoneGain(f, t, c, k, s);
        BattleFieldLayer::onStoneGain(f, t, c, k, s);
    }
    void onRuneCast(int sign) override
    {
        log.onRuneCast(sign);
        BattleFieldLayer::onRuneCast(sign);
    }

    // Fills as events arrive. Its lines are what a test compares against the simulator's course.
    BattleEventLog log;
};

} // namespace battletest
