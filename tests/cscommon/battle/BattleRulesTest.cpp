// The rules below the engine: the seeded generator, the AI's rune choice, the target
// policies and the skill effects, each as a table of cases over the fixture tables.
#include <functional>

#include "cscommon/battle/GestureGenerator.h"
#include "cscommon/battle/SelTargetPolicy.h"
#include "tests/cscommon/battle/BattleTestSupport.h"

namespace {

TEST(FixRandom, KnownSequencesAndDerivedDraws) {
    struct Row {
        int seed;
        std::vector<int> values;
    };
    const Row rows[] = {
        {1, {41, 18467, 6334, 26500, 19169}},
        {0, {38, 7719, 21238}},
        {-1, {}},  // negative seeds are taken as unsigned: any value in range will do
    };
    for (const Row& row : rows) {
        FixRandom generator;
        generator.setSeed(row.seed);
        for (int expected : row.values) EXPECT_EQ(generator.random(), expected) << "seed " << row.seed;
        const int value = generator.random();
        EXPECT_TRUE(value >= 0 && value <= 32767);
    }
    FixRandom constructed;
    EXPECT_EQ(constructed.random(), 38) << "seed 0 after construction";

    // randomChance and randomRange each take one step of the seed-1 sequence: 41 fails a chance of
    // 0, 18467 is read directly, 6334 passes a chance of 1000, 26500 fails a negative chance, then
    // 19169 gives 10 + 19169 % 3 = 12 and the sixth value 15724 gives -7 + 15724 % 5 = -3.
    FixRandom g;
    g.setSeed(1);
    // A chance of 0 can never pass, yet the draw of 41 is still used up; the next line proves it
    // by reading 18467.
    EXPECT_FALSE(g.randomChance(0));          // 41
    EXPECT_EQ(g.random(), 18467) << "randomChance(0) still takes one step";
    EXPECT_TRUE(g.randomChance(1000));        // 6334
    EXPECT_FALSE(g.randomChance(-5));         // 26500
    EXPECT_EQ(g.randomRange(10, 13), 10 + 19169 % 3);
    EXPECT_EQ(g.randomRange(-7, -2), -7 + 15724 % 5);

    // Skipping n steps lands where n draws would; skipping none stays.
    g.setSeed(1);
    // From seed 1, skipping two steps passes over 41 and 18467, so 6334 comes next; skip(0) then
    // leaves 26500 as the next draw.
    g.skip(2);
    EXPECT_EQ(g.random(), 6334);
    g.skip(0);
    EXPECT_EQ(g.random(), 26500);
    // For each step count up to kMaxSkip, 1000 skips must land exactly where 1000 × steps single
    // draws from seed -1 land; with 0 steps both generators stay at the seed's first value.
    for (int steps = 0; steps <= FixRandom::kMaxSkip; ++steps) {
        g.setSeed(-1);
        FixRandom drawn;
        drawn.setSeed(-1);
        for (int n = 0; n < 1000; ++n) {
            g.skip(steps);
            for (int i = 0; i < steps; ++i) drawn.random();
        }
        EXPECT_EQ(g.random(), drawn.random()) << "the multiplier of " << steps << " steps wraps as the steps do";
    }
    // A pick and a chance read together are the draws randomRange and randomChance would
    // take, and no step is taken.
    for (int span = 1; span <= 6; ++span) {
        // Each span gets its own seed (7919, 15838, …), so the peek is checked against six
        // different starting points.
        g.setSeed(span * 7919);
        FixRandom drawn;
        drawn.setSeed(span * 7919);
        // The peek must equal randomRange(0, span) followed by random() % 1000 on a twin generator
        // that really draws both values.
        const FixRandom::PickAndChance peeked = g.peekPickAndChance(span);
        EXPECT_EQ(peeked.pick, drawn.randomRange(0, span)) << span;
        EXPECT_EQ(peeked.chanceDraw, drawn.random() % 1000) << span;
        // The peek took no step, so skipping the two peeked draws puts g level with the twin,
        // which drew twice.
        g.skip(2);
        EXPECT_EQ(g.random(), drawn.random()) << span;
    }
}

// The remainder the generator takes without dividing, against the plain one for every draw
// and every span, small and large.
TEST(FixRandomRemainder, MatchesPlainRemainderForEveryDraw) {
    // The spans cover both sides of 32767, the largest draw, and the largest uint32_t; spans 1 to
    // 17 are added next.
    std::vector<uint32_t> spans = {1000u, 32767u, 32768u, 40000u, 0xFFFFFFFFu};
    for (uint32_t span = 1; span <= 17; ++span) spans.push_back(span);
    // ASSERT_EQ stops at the first mismatch instead of printing up to 22 × 32768 = 720896
    // failures.
    for (uint32_t span : spans)
        for (uint32_t draw = 0; draw <= 32767; ++draw)
            ASSERT_EQ(FixRandom::remainder(draw, span), draw % span) << draw << " % " << span;
}

// castRune returns the index of the first rune it can pay for, or -1. In the first row rune 12
// costs 4 against counter 2's 3 stones and is still chosen, so counter 4's stone counts toward it
// (3 + 1 = 4), while rune 11 gets only 0 + 1 = 1 of its 2. A type 4 rune counts that counter
// twice: 2 + 2 = 4 pays a cost of 4 but not 5.
TEST_F(BattleTest, AiCastsTheFirstAffordableRune) {
    // CONSUME1 is the stone type and CONSUME2 the cost; an id of -1 marks an empty slot, which is
    // passed over.
    auto rune = [](int id, int type, int cost) {
        RuneElement r;
        r.ID = id;
        r.CONSUME1 = type;
        r.CONSUME2 = cost;
        return r;
    };
    struct Row {
        const char* name;
        std::vector<int> stones;
        std::vector<RuneElement> runes;
        int expected;
    };
    const Row rows[] = {
        {"first affordable, not the cheapest", {0, 0, 3, 0, 1},
         {rune(11, 1, 2), rune(12, 2, 4), rune(-1, 0, 0), rune(14, 2, 1)}, 1},
        {"all slots empty", {9, 9, 9, 9, 9}, {rune(-1, 0, 0), rune(-1, 0, 0), rune(-1, 0, 0), rune(-1, 0, 0)}, -1},
        {"type 4 counts its own counter twice", {0, 0, 0, 0, 2}, {rune(5, 4, 4), rune(-1, 0, 0), rune(-1, 0, 0), rune(-1, 0, 0)}, 0},
        {"type 4 short of twice the counter", {0, 0, 0, 0, 2}, {rune(5, 4, 5), rune(-1, 0, 0), rune(-1, 0, 0), rune(-1, 0, 0)}, -1},
        {"stone type outside the counters", {9, 9, 9, 9, 9}, {rune(5, 7, 0), rune(6, -1, 0), rune(-1, 0, 0), rune(-1, 0, 0)}, -1},
    };
    GestureGeneratorAi ai;
    for (const Row& row : rows) EXPECT_EQ(ai.castRune(row.stones, row.runes), row.expected) << row.name;
}

// Positions 0 to 5 are the own side and 6 to 11 the enemies, each built from one table of lives.
class PolicyTest : public BattleTest {
public:
    // lives: -1 an empty position, 0 a fallen hero, else the hero's life.
    void build(const std::vector<int>& ownLives, const std::vector<int>& enemyLives) {
        // own and enemy hold pointers into heroes, so heroes is sized once before any pointer is
        // taken and never grows afterwards.
        heroes.assign(12, BattleHero());
        own.clear();
        enemy.clear();
        for (int i = 0; i < 12; ++i) {
            const int life = i < 6 ? ownLives[i] : enemyLives[i - 6];
            // An empty position gets a default record, which leaves the hero dead with no life; 0
            // gives a fallen hero built from a real record.
            heroes[i].init(life == -1 ? PBPlayerServantCoreWraper() : servant(1000 + i, 1, life, 10, kAttack), &quiet);
            heroes[i].setPos(i);
            (i < 6 ? own : enemy).push_back(&heroes[i]);
        }
    }
    // Returns an empty string for no targets, which is how the rows expect "nobody".
    static std::string positions(const std::vector<BattleHero*>& list) {
        std::string text;
        for (const BattleHero* h : list) text += (text.empty() ? "" : ",") + std::to_string(h->getPos());
        return text;
    }
    BattleEventEmpty quiet;
    std::vector<BattleHero> heroes;
    std::vector<BattleHero*> own, enemy;
};

// Every row reseeds with 1, so only the random goals draw, and then exactly once: 41 picks among
// the living in list order.
TEST_F(PolicyTest, GoalsChooseTargetsInTheirOrder) {
    const std::vector<int> full{100, 100, 100, 100, 100, 100};
    struct Row {
        const char* name;
        int goal;
        int position;
        std::vector<int> ownLives;
        std::vector<int> enemyLives;
        std::string expected;  // battle positions
        int draws;
    };
    const Row rows[] = {
        {"single order from 4", 1, 4, full, {50, 0, 50, -1, 0, 0}, "6", 0},
        {"far order from 0", 13, 0, full, {0, 50, 0, 0, 50, 0}, "10", 0},
        {"near: first column with anyone", 11, 2, full, {0, 50, 0, 0, 50, 0}, "7,10", 0},
        {"near: own column first", 11, 0, full, {50, 50, 50, 50, 50, 50}, "6,9", 0},
        {"front row empty: back row", 7, 0, full, {0, 0, -1, 50, 0, 50}, "9,11", 0},
        {"front row first", 7, 0, full, {0, 50, 50, 50, 50, 50}, "7,8", 0},
        {"back row from 5 down", 9, 0, full, {0, 50, 0, 0, 50, 0}, "10", 0},
        {"back row empty: front row 2,1,0", 9, 0, full, {50, 50, 50, 0, 0, -1}, "8,7,6", 0},
        {"all enemies", 5, 0, full, {50, 0, 50, -1, 50, 0}, "6,8,10", 0},
        {"all friends", 6, 0, {50, 0, 50, -1, 50, 0}, full, "0,2,4", 0},
        {"own front", 8, 0, {0, 0, 0, 50, 50, 0}, full, "3,4", 0},
        {"own back", 10, 0, {50, 0, 0, 0, 50, 50}, full, "5,4", 0},
        {"lowest life, first of a tie", 14, 0, full, {300, 0, 200, -1, 0, 200}, "8", 0},
        {"lowest own life", 15, 0, {300, 90, 200, 90, 50, 0}, full, "4", 0},
        {"life of 999999 is never chosen", 14, 0, full, {999999, 0, 0, 0, 0, 0}, "", 0},
        {"random with nobody alive", 3, 0, full, {0, 0, -1, 0, 0, 0}, "", 0},
        {"random among three (41 % 3 = 2)", 3, 0, full, {50, 0, 50, 0, 50, 0}, "10", 1},
        {"random friend (41 % 2 = 1)", 4, 0, {0, 50, 0, 0, 0, 50}, full, "5", 1},
        {"self, even fallen", 2, 1, {50, 0, 50, 50, 50, 50}, full, "1", 0},
        {"near friend is always empty", 12, 0, full, full, "", 0},
        {"never damaged: no attacker", 16, 0, full, full, "", 0},
        {"goal 0 acts as 1", 0, 2, full, {50, 50, 0, 0, 0, 0}, "7", 0},
        {"goal 17 acts as 1", 17, 1, full, {50, 0, 50, 0, 0, 0}, "6", 0},
    };
    SelTargetPolicy policy;
    for (const Row& row : rows) {
        build(row.ownLives, row.enemyLives);
        FixRandom generator;
        generator.setSeed(1);
        const std::vector<BattleHero*> result = policy.select(&generator, row.goal, row.position, own, enemy);
        EXPECT_EQ(positions(result), row.expected) << row.name;
        // drawsMade reads one more value from the generator, which is harmless because the next
        // row reseeds it.
        EXPECT_EQ(drawsMade(generator, 1), row.draws) << row.name;
    }
}

// Goal 16 returns the hero recorded by setAttacker on the caster at the given position, and needs
// no draw.
TEST_F(PolicyTest, AttackerIsTheLastHeroThatDamagedTheCaster) {
    build({100, 100, 100, 100, 100, 100}, {100, 100, 100, 100, 100, 100});
    SelTargetPolicy policy;
    FixRandom generator;
    own[2]->setAttacker(enemy[4]);
    EXPECT_EQ(positions(policy.select(&generator, 16, 2, own, enemy)), "10");
    enemy[4]->hurt(0, 1000, SkillInfo());
    EXPECT_EQ(positions(policy.select(&generator, 16, 2, own, enemy)), "10") << "a fallen attacker is still returned";
}

class EffectTest : public BattleTest {
public:
    // A caster at 0 with `attack`, targets at 6.. with the given lives and passive skills.
    void build(int attack, const std::vector<int>& lives, const std::vector<int>& passives = {}) {
        heroes.assign(12, BattleHero());
        // The caster holds stone type 2 and a 1000 life; its attack is the one that damage and
        // heal percentages apply to.
        heroes[0].init(servant(1, 2, 1000, attack, kAttack), &log);
        heroes[0].setPos(0);
        targets.clear();
        // Target i sits at position 6 + i; a target without a listed passive gets -1 in its extra
        // skill slot.
        for (size_t i = 0; i < lives.size(); ++i) {
            const int passive = i < passives.size() ? passives[i] : -1;
            BattleHero& t = heroes[6 + i];
            t.init(servant(10 + static_cast<int>(i), 3, lives[i], 10, kAttack, {passive}), &log);
            t.setPos(6 + static_cast<int>(i));
            targets.push_back(&t);
        }
    }
    // Only the skill ID and the buff fields are set, so every event ends in #77 and GOAL plays no
    // part; the targets are the ones passed in.
    SkillInfo skill(int effect, int mun, int round = 0) {
        SkillInfo info;
        info.skill.ID = 77;
        info.buff.EFFECT = effect;
        info.buff.MUN = mun;
        info.buff.ROUND = round;
        return info;
    }
    // Reseeding on each call lets drawsMade(generator, 1) count only this skill's draws.
    bool apply(const SkillInfo& s, int seed, bool rune = false, bool chained = false, int round = 1) {
        generator.setSeed(seed);
        return applySkill(&generator, s, &heroes[0], targets, &log, ownStones, enemyStones, rune, chained, round);
    }
    BattleEventLog log;
    FixRandom generator;
    std::vector<BattleHero> heroes;
    std::vector<BattleHero*> targets;
    std::vector<int> ownStones = std::vector<int>(5, 0);
    std::vector<int> enemyStones = std::vector<int>(5, 0);
};

// The expected numbers follow attack × MUN %: 100 × 150 % = 150 on one target or 50 each over
// three; a 50 % reduction on the first target turns 100 into 25 for both targets; 50 % reflection
// sends 25 back to the caster at position 0; 400 maximum life × 25 % = 100; and a heal by attack
// of 120 × 50 % gives 60.
TEST_F(EffectTest, DamageHealAndStateRows) {
    struct Row {
        const char* name;
        int attack;
        std::vector<int> lives;
        std::vector<int> passives;
        int effect, mun, round;
        std::string events;
        int draws;
    };
    const Row rows[] = {
        {"attack 100 × 150 % on one target", 100, {500}, {}, 1, 150, 0,
         "skill 0 [6] #77|damage 0 6 150 #77", 0},
        {"split over three targets", 100, {500, 500, 500}, {}, 1, 150, 0,
         "skill 0 [6,7,8] #77|damage 0 6 50 #77|damage 0 7 50 #77|damage 0 8 50 #77", 0},
        {"a halved first target halves the rest", 100, {500, 500}, {kReduceBase + 50}, 1, 100, 0,
         "skill 0 [6,7] #77|damage 0 6 25 #77|damage 0 7 25 #77", 4},  // reduce and reflect choice: 2 draws each
        {"reduction of 120 % leaves 0", 100, {500}, {kReduceBase + 120}, 1, 100, 0,
         "skill 0 [6] #77|damage 0 6 0 #77", 4},
        {"a passive no check asks for still takes its draws", 100, {500, 500}, {kOtherPassive, kReflectBase + 50}, 1,
         100, 0, "skill 0 [6,7] #77|damage 0 6 50 #77|damage 0 7 50 #77|damage 0 0 25 #77", 8},
        {"a passive with id 0 is picked but never rolls its chance", 100, {500}, {kUnnumberedReduce}, 1, 100, 0,
         "skill 0 [6] #77|damage 0 6 100 #77", 2},
        {"double hit: the second hurt of a fallen target does not die again", 100, {80}, {}, 13, 100, 0,
         "skill 0 [6] #77|damage 0 6 100 #77|die 0 6 #77|damage 0 6 100 #77", 0},
        {"a double hit makes three checks against a passive no check asks for", 100, {500}, {kOtherPassive}, 13, 100, 0,
         "skill 0 [6] #77|damage 0 6 100 #77|damage 0 6 100 #77", 6},
        {"damage by maximum life, 1 % stone roll drawn", 100, {400}, {}, 3, 25, 0,
         "skill 0 [6] #77|damage 0 6 100 #77", 1},
        {"damage by maximum life: the stone roll, then both checks", 100, {400}, {kOtherPassive}, 3, 25, 0,
         "skill 0 [6] #77|damage 0 6 100 #77", 5},
        {"fixed damage ignores passives", 100, {400}, {kReflectBase + 50}, 11, 7, 0,
         "skill 0 [6] #77|damage 0 6 7 #77", 0},
        {"heal at full life reports the request", 100, {400}, {}, 12, 50, 0,
         "skill 0 [6] #77|heal 0 6 50 #77", 0},
        {"the fallen are not healed", 100, {0}, {}, 12, 50, 0, "skill 0 [6] #77", 0},
        {"heal by attack", 120, {400}, {}, 2, 50, 0, "skill 0 [6] #77|heal 0 6 60 #77", 0},
        {"stun all three, one roll each", 100, {50, 50, 50}, {}, 5, 100, 2,
         "skill 0 [6,7,8] #77|state 0 6 #77|state 0 7 #77|state 0 8 #77", 3},
        {"stun of 0 % stops at the first roll", 100, {50, 50, 50}, {}, 5, 0, 2, "skill 0 [6,7,8] #77", 1},
        {"silence with no rounds stops after its roll", 100, {50, 50}, {}, 6, 100, 0, "skill 0 [6,7] #77", 1},
        {"effect 9: only the announcement", 100, {50}, {}, 9, 100, 0, "skill 0 [6] #77", 0},
    };
    for (const Row& row : rows) {
        build(row.attack, row.lives, row.passives);
        // build does not clear the log, so the events of the previous row are removed here.
        log.lines.clear();
        EXPECT_TRUE(apply(skill(row.effect, row.mun, row.round), 1)) << row.name;
        std::string events;
        for (const std::string& line : log.lines) events += (events.empty() ? "" : "|") + line;
        EXPECT_EQ(events, row.events) << row.name;
        EXPECT_EQ(drawsMade(generator, 1), row.draws) << row.name;
    }
}

// The expected values come from single precision; the rows for 42, 16, 29 and 59 differ by one
// from a double precision result, so changing the arithmetic breaks them. Skill -1 means no
// passive, and the damage passes through unchanged.
TEST_F(EffectTest, PassivesUseSinglePrecision) {
    struct Row {
        int skill;
        int damage;
        int taken;
        int reflected;
    };
    const Row rows[] = {
        {kReduceBase + 30, 10, 7, 0},   {kReduceBase + 42, 100, 58, 0},  // 57 in double precision
        {kReduceBase + 16, 75, 62, 0},                                   // 63 in double precision
        {kReduceBase + 120, 100, 0, 0}, {kReflectBase + 50, 7, 7, 3},
        {kReflectBase + 29, 100, 100, 29},                               // 28 in double precision
        {kReflectBase + 59, 100, 100, 58},                               // 59 in double precision
        {-1, 100, 100, 0},
    };
    for (const Row& row : rows) {
        build(100, {500}, {row.skill});
        generator.setSeed(1);
        // Both calls share one seeding, so the reflection check starts from the draws the
        // reduction check left behind.
        EXPECT_EQ(passiveReduceDamage(&generator, targets[0], row.damage), row.taken) << row.skill;
        EXPECT_EQ(passiveReflectDamage(&generator, targets[0], row.damage), row.reflected) << row.skill;
    }
}

// Without a guide count setting a damage skill in round 0 adds one stone to counter 1 of the
// acting side, and only while that counter is empty.
TEST_F(EffectTest, StonesFromDamageFollowTheGuideCount) {
    // Default guide count (no setting): no rolls; round 0 gives the acting side stone 1 once.
    build(100, {500, 500});
    EXPECT_TRUE(apply(skill(1, 10), 1, false, false, 0));
    EXPECT_EQ(log.lines[1], "stone 0 0 1 1 #77");
    EXPECT_EQ(ownStones, (std::vector<int>{0, 1, 0, 0, 0}));
    EXPECT_EQ(drawsMade(generator, 1), 0);
    log.lines.clear();
    // ownStones still holds the stone from the first call, so this time only the skill line and
    // the two damage lines are logged.
    EXPECT_TRUE(apply(skill(1, 10), 1, false, false, 0));
    EXPECT_EQ(log.lines.size(), 3u) << "counter 1 already filled: no second gain";

    // Guide count 0: a 10 % roll per target (41 → success, 18467 → failure); both sides
    // gain the caster's stone (type 2).
    setGuideCountReader([] { return 0; });
    // Only the own counters are reset; the enemy counters are still all 0, as nothing has added to
    // them yet.
    ownStones.assign(5, 0);
    log.lines.clear();
    EXPECT_TRUE(apply(skill(1, 10), 1, false, false, 0));
    // 10 % of 100 attack over two targets gives 5 each; the roll for target 6 succeeds and the one
    // for target 7 fails, so each side gains a single stone of the caster's type 2.
    EXPECT_EQ(joined(log.lines), "skill 0 [6,7] #77\nstone 0 0 1 2 #77\nstone 0 6 1 2 #77\ndamage 0 6 5 #77\ndamage 0 7 5 #77\n");
    EXPECT_EQ(ownStones, (std::vector<int>{0, 0, 1, 0, 0}));
    EXPECT_EQ(enemyStones, (std::vector<int>{0, 0, 1, 0, 0}));
    EXPECT_EQ(drawsMade(generator, 1), 2);
}

TEST_F(EffectTest, RunesAndFollowUpsAnnounceDifferently) {
    build(100, {500});
    // A rune's skill is announced with source -1, while the damage still comes from the caster.
    EXPECT_TRUE(apply(skill(11, 5), 1, true, false));
    EXPECT_EQ(log.lines.front(), "skill -1 [6] #77") << "a rune's skill has no source";
    log.lines.clear();
    // A follow-up skips the announcement but still marks the caster as the target's attacker.
    EXPECT_TRUE(apply(skill(11, 5), 1, false, true));
    EXPECT_EQ(joined(log.lines), "damage 0 6 5 #77\n") << "a follow-up raises no onSkill";
    EXPECT_EQ(targets[0]->getAttacker(), &heroes[0]);
}

TEST_F(BattleTest, HeroCountersAndCaptainBonus) {
    BattleEventLog log;
    BattleHero hero;
    hero.init(servant(1, 1, 500, 10, kAttack), &log);
    hero.setPos(3);
    // Bonus 15 with 100 adds to both the maximum and the current life: 500 becomes 600.
    hero.addCaptainBuff(15, 100);
    EXPECT_EQ(hero.getMaxLife(), 600);
    EXPECT_EQ(hero.getCurLife(), 600);
    hero.addCaptainBuff(16, -5);
    EXPECT_EQ(hero.getAttack(), 10) << "a negative bonus changes nothing";

    // This stun wears off only through skipTurn: two round ends leave it in place, and two skipped
    // turns clear it.
    hero.setState(7, 0, 2, SkillInfo());
    EXPECT_FALSE(hero.canAct());
    hero.onRoundEnd();
    EXPECT_FALSE(hero.canAct()) << "round ends do not shorten a stun";
    hero.skipTurn();
    EXPECT_FALSE(hero.canAct());
    hero.skipTurn();
    EXPECT_TRUE(hero.canAct());
    // This state is ended by onRoundEnd instead, and the log shows each state's start and end with
    // position 3.
    hero.setState(7, 1, 1, SkillInfo());
    hero.onRoundEnd();
    hero.onRoundEnd();
    EXPECT_EQ(joined(log.lines), "state 7 3 #-1\nstate-end 3\nstate 7 3 #-1\nstate-end 3\n");

    BattleHero empty;
    empty.init(PBPlayerServantCoreWraper(), &log);
    EXPECT_TRUE(empty.isDead());
    EXPECT_EQ(empty.getCurLife(), 0);

    BattleHero passiveOnly;
    passiveOnly.init(servant(2, 1, 100, 10, kReduceBase + 30), &log);
    FixRandom generator;
    // Slot 0 is taken as the normal skill even when it holds a passive, yet the counts class it as
    // passive.
    EXPECT_EQ(passiveOnly.chooseSkill(&generator).skill.ID, kReduceBase + 30) << "slot 0 is the normal skill";
    EXPECT_EQ(passiveOnly.getPassiveSkillCount(), 1);
    EXPECT_EQ(passiveOnly.getActiveSkillCount(), 0);

    // A defensive check's passive: picked and rolled (two draws), or none without passives.
    FixRandom checks;
    // Picking the passive and rolling its chance take one draw each.
    checks.setSeed(1);
    EXPECT_EQ(passiveOnly.choosePassiveSkill(&checks).skill.ID, kReduceBase + 30);
    EXPECT_EQ(drawsMade(checks, 1), 2);
    checks.setSeed(1);
    // The hero has only kAttack, so no passive is chosen and no draw is made.
    EXPECT_EQ(hero.choosePassiveSkill(&checks).skill.ID, -1) << "no passive acts for a hero without one";
    EXPECT_EQ(drawsMade(checks, 1), 0);
}

}  // namespace
