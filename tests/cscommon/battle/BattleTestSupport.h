#pragma once
// Shared fixture of the battle tests: a small skill, buff and rune table set loaded through
// the real loaders, servant records, states and sides built from plain numbers, and a way
// to count the generator's draws.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cscommon/battle/BattleHero.h"
#include "cscommon/battle/BattleLogic.h"
#include "cscommon/battle/FixRandom.h"
#include "cscommon/battle/SkillEffect.h"
#include "tests/cscommon/table/TableTestSupport.h"
#include "tools/battlesim/BattleEventLog.h"
#include "tools/battlesim/BattleStateFile.h"
#include "tools/battlesim/ScriptedGestureGenerator.h"

// Skill ids of the fixture tables.
enum : int {
    kAttack = 1,       // GOAL 1, damage by attack 100 %
    kStun = 2,         // GOAL 1, stun 50 % for 2 turns
    kSelfHeal = 5,     // GOAL 2, fixed heal 10
    kRuneHit = 6,      // GOAL 1, fixed damage 7 (a rune's skill)
    kCaptainLife = 7,  // captain bonus: life +100
    kChainStart = 8,   // GOAL 1, fixed damage 7, then 12 → 9 → 8 → 12 …
    kChainAll = 9,     // GOAL 5, fixed damage 3, follow-up 8
    kChainNobody = 12, // GOAL 12 (never anyone), fixed heal 1, follow-up 9
    kEmptyingStart = 20, // GOAL 1, fixed damage 7, then 21 → 22
    kEmptying = 21,    // GOAL 12 (never anyone), fixed heal 1, follow-up 22
    kFirstGoalAgain = 22, // GOAL 1 (the first skill's), fixed damage 5
    kOtherPassive = 30, // passive of an effect no defensive check asks for (attack bonus)
    kUnnumberedReduce = 0, // passive reduction by 50 % whose skill id is 0
    kReduceBase = 100, // + MUN: passive damage reduction (EFFECT 7)
    kReflectBase = 200 // + MUN: passive reflection (EFFECT 8)
};
constexpr int kRuneId = 501;   // SIGN 3, skill kRuneHit, costs one stone of type 2
constexpr int kRuneSign = 3;

class BattleTest : public TableTest {
public:
    void SetUp() override {
        TableTest::SetUp();
        setGuideCountReader(nullptr);
        std::vector<std::string> skills, buffs;
        auto add = [&](int id, int goal, int time, int buff, int effect, int mun, int round, int son = -1) {
            skills.push_back(rowOf("skill", {{"ID", std::to_string(id)}, {"GOAL", std::to_string(goal)},
                                             {"BUFF", std::to_string(buff)}, {"TIME", std::to_string(time)},
                                             {"ODDS", "1000"}, {"SON", std::to_string(son)}}));
            buffs.push_back(rowOf("buff", {{"ID", std::to_string(buff)}, {"EFFECT", std::to_string(effect)},
                                           {"MUN", std::to_string(mun)}, {"ROUND", std::to_string(round)}}));
        };
        add(kAttack, 1, 1, 1, 1, 100, 0);
        add(kStun, 1, 1, 2, 5, 50, 2);
        add(kSelfHeal, 2, 1, 5, 12, 10, 0);
        add(kRuneHit, 1, 1, 6, 11, 7, 0);
        add(kCaptainLife, 2, 1, 7, 15, 100, 0);
        add(kChainStart, 1, 1, 8, 11, 7, 0, kChainNobody);
        add(kChainAll, 5, 1, 9, 11, 3, 0, kChainStart);
        add(kChainNobody, 12, 1, 12, 12, 1, 0, kChainAll);
        add(kEmptyingStart, 1, 1, 20, 11, 7, 0, kEmptying);
        add(kEmptying, 12, 1, 21, 12, 1, 0, kFirstGoalAgain);
        add(kFirstGoalAgain, 1, 1, 22, 11, 5, 0);
        add(kOtherPassive, 2, 0, kOtherPassive, 16, 50, 0);
        add(kUnnumberedReduce, 2, 0, 31, 7, 50, 0);
        for (int mun : {16, 30, 42, 50, 120}) add(kReduceBase + mun, 2, 0, kReduceBase + mun, 7, mun, 0);
        for (int mun : {29, 50, 59}) add(kReflectBase + mun, 2, 0, kReflectBase + mun, 8, mun, 0);
        ASSERT_TRUE(loadCsv("skill", skills));
        ASSERT_TRUE(loadCsv("buff", buffs));
        ASSERT_TRUE(loadCsv("magic", {rowOf("magic", {{"ID", std::to_string(kRuneId)}, {"SIGN", std::to_string(kRuneSign)},
                                                       {"SKILL", std::to_string(kRuneHit)}, {"CONSUME1", "2"},
                                                       {"CONSUME2", "1"}})}));
        ASSERT_TRUE(SkillTableUtil::instance()->initialize());
    }
    void TearDown() override {
        setGuideCountReader(nullptr);
        TableTest::TearDown();
    }

    // A servant with skill slot 0 = `normal` and further slots from `more`.
    static PBPlayerServantCoreWraper servant(int id, int stone, int life, int atk, int normal,
                                             std::vector<int> more = {}, int captainSkill = -1) {
        int skills[5] = {normal, -1, -1, -1, -1};
        for (size_t i = 0; i < more.size() && i < 4; ++i) skills[i + 1] = more[i];
        return makeServantRecord(id, stone, life, atk, skills, captainSkill);
    }

    // An empty state: no runes, no servants, the given seed.
    static BattleState emptyState(int seed) {
        const std::vector<int> noRunes(4, -1);
        const std::vector<PBPlayerServantCoreWraper> nobody(10);
        return makeState(noRunes, nobody, noRunes, nobody, seed);
    }

    // How many draws `used` made since it was seeded with `seed`: the position of its next
    // value in the seed's sequence.
    static int drawsMade(FixRandom& used, int seed) {
        FixRandom fresh;
        fresh.setSeed(seed);
        const int next = used.random();
        for (int n = 0; n < 64; ++n)
            if (fresh.random() == next) return n;
        return -1;
    }

    static std::string joined(const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& line : lines) text += line + "\n";
        return text;
    }
};
