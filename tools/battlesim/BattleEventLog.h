#pragma once
// A listener that writes every battle event as one text line, and the loop that drives a
// battle to its end the way the battle display does (step, and nextRound when a round has
// no more phases), marking each round's end in the log.
#include <string>
#include <vector>

#include "cscommon/battle/BattleEvent.h"
#include "cscommon/battle/BattleLogic.h"

class BattleEventLog : public BattleEvent {
public:
    void onSkill(int source, const std::vector<int>& targets, const SkillInfo& skill) override;
    void onPauseRoles(std::vector<int> positions) override;
    void onResumeRoles() override;
    void onDamage(int source, int target, int amount, const SkillInfo& skill) override;
    void onStateEnd(int position) override;
    void onStateChange(int source, int target, const SkillInfo& skill) override;
    void onHeal(int source, int target, int amount, const SkillInfo& skill) override;
    void onReserved(int a, int b, bool c, float d) override;
    void onDie(int source, int target, const SkillInfo& skill) override;
    void onBakHeroEnter(int position) override;
    void onStoneGain(int from, int to, int count, int stoneType, const SkillInfo& skill) override;
    void onRuneCast(int sign) override;

    std::vector<std::string> lines;
};

// A player who draws no rune: the side never casts.
class IdleGestureGenerator : public GestureGenerator {
public:
    int castRune(const std::vector<int>&, const std::vector<RuneElement>&) override { return -1; }
};

// Runs an initialised battle to its end; with a log, appends "round N ends" after each
// round. Returns the result.
BattleResult driveBattle(BattleLogic& logic, BattleEventLog* log = nullptr);

// "win" or "loss", the round reached and both sides' total life.
std::string describeResult(BattleLogic& logic);
