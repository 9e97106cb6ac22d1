/*
 * Turns each battle callback into one text line appended to the public lines vector, and drives a
 * BattleLogic to its end. Each line is the event name, then its integers separated by spaces, then
 * any target list in brackets joined by commas, then the skill id after '#'. driveBattle calls
 * step until it reports no more work in the round, then calls nextRound and, with a log, adds a
 * round-end line. describeResult reads the finished battle's result, round and both life totals
 * into one summary line.
 */
#include "tools/battlesim/BattleEventLog.h"

namespace {
std::string join(const std::vector<int>& values) {
    std::string text;
    // No comma goes before the first value, so {3,5} gives "3,5" and an empty list gives "".
    for (int v : values) text += (text.empty() ? "" : ",") + std::to_string(v);
    return text;
}
std::string line(const char* what, std::initializer_list<int> values) {
    std::string text = what;
    for (int v : values) text += " " + std::to_string(v);
    return text;
}
// The same, ending in the id of the skill the event belongs to.
std::string line(const char* what, std::initializer_list<int> values, const SkillInfo& skill) {
    // For example, line("damage", {1, 7, 40}, skill) with skill ID 12 gives "damage 1 7 40 #12".
    return line(what, values) + " #" + std::to_string(skill.skill.ID);
}
}  // namespace

void BattleEventLog::onSkill(int source, const std::vector<int>& targets, const SkillInfo& skill) {
    lines.push_back(line("skill", {source}) + " [" + join(targets) + "] #" + std::to_string(skill.skill.ID));
}
void BattleEventLog::onPauseRoles(std::vector<int> positions) { lines.push_back("pause [" + join(positions) + "]"); }
void BattleEventLog::onResumeRoles() { lines.push_back("resume"); }
void BattleEventLog::onDamage(int source, int target, int amount, const SkillInfo& skill) {
    lines.push_back(line("damage", {source, target, amount}, skill));
}
void BattleEventLog::onStateEnd(int position) { lines.push_back(line("state-end", {position})); }
void BattleEventLog::onStateChange(int source, int target, const SkillInfo& skill) {
    lines.push_back(line("state", {source, target}, skill));
}
void BattleEventLog::onHeal(int source, int target, int amount, const SkillInfo& skill) {
    lines.push_back(line("heal", {source, target, amount}, skill));
}
// The bool goes into the list as 0 or 1, and the float is dropped.
void BattleEventLog::onReserved(int a, int b, bool c, float) { lines.push_back(line("reserved", {a, b, c})); }
void BattleEventLog::onDie(int source, int target, const SkillInfo& skill) {
    lines.push_back(line("die", {source, target}, skill));
}
void BattleEventLog::onBakHeroEnter(int position) { lines.push_back(line("reserve-enters", {position})); }
void BattleEventLog::onStoneGain(int from, int to, int count, int stoneType, const SkillInfo& skill) {
    lines.push_back(line("stone", {from, to, count, stoneType}, skill));
}
void BattleEventLog::onRuneCast(int sign) { lines.push_back(line("rune", {sign})); }

BattleResult driveBattle(BattleLogic& logic, BattleEventLog* log) {
    while (!logic.isOver()) {
        // A true step means the round still has work, so the loop steps again without touching the
        // round.
        if (logic.step()) continue;
        // The round number is read before nextRound, so the logged number is the round that just
        // ended.
        const int round = logic.getRound();
        logic.nextRound();
        if (log) log->lines.push_back(line("round-end", {round}));
    }
    return logic.getResult();
}

std::string describeResult(BattleLogic& logic) {
    const BattleResult result = logic.getResult();
    return std::string(result.win ? "win" : "loss") + " round " + std::to_string(logic.getRound()) + " life " +
           std::to_string(logic.getLeftTotalLife()) + ":" + std::to_string(logic.getRightTotalLife());
}
