#pragma once
// Runs one battle of two sides of six positions, each with up to four reserves and four
// runes: initialised from a battle state and a listener, advanced one effective action at
// a time by step(), closed round by round by nextRound(). Every decision is integer
// arithmetic on table data plus draws from the engine's own generator in a fixed order,
// so a battle is reproducible from its state and the left side's rune choices. One
// instance serves any number of battles in sequence.
#include <string>
#include <vector>

#include "cscommon/battle/BattleEvent.h"
#include "cscommon/battle/BattleHero.h"
#include "cscommon/battle/BattleState.h"
#include "cscommon/battle/FixRandom.h"
#include "cscommon/battle/GestureGenerator.h"
#include "cscommon/NonCopyable.h"
#include "cscommon/battle/SelTargetPolicy.h"

struct BattleResult {
    bool win = false;
    int chapter = -1;
    int section = -1;
    int star = -1;
};

class BattleLogic : public qx::NonCopyable {
public:
    struct BackServantData {
        BackServantData(int index, int idType) : index(index), idType(idType) {}
        int index;
        int idType;
    };

    BattleLogic();

    // Starts a new battle. A state the engine cannot run (checkBattleState) is refused
    // with a log line: the engine then stays over and init returns false.
    bool init(const BattleState& state, BattleEvent* listener);
    void setLeftGestureGenerator(GestureGenerator* generator) {
        m_pLeftGenerator = generator;
        m_bAskCasters = true;
    }

    // The next effective action of the round; false when the round has no more phases.
    bool step();
    // Closes the round; false when the battle is decided.
    bool nextRound();

    bool isOver() const { return m_bOver; }
    BattleResult getResult() const;
    int getRound() const { return m_nRound; }

    BattleHero* getHero(int position);
    std::vector<bool> getHeroStates(int position) const;
    const std::vector<RuneElement>& getLeftRunes() const { return m_vecLeftRunes; }
    const std::vector<RuneElement>& getRightRunes() const { return m_vecRightRunes; }
    const std::vector<BackServantData>& getLeftBakHeros() const { return m_vecLeftBak; }
    const std::vector<BackServantData>& getRightBakHeros() const { return m_vecRightBak; }
    const std::vector<int>& getLeftStones() const { return m_vecLeftStones; }
    const std::vector<int>& getRightStones() const { return m_vecRightStones; }
    int getLeftTotalLife() const;
    int getRightTotalLife() const;

private:
    struct SideRefs {
        GestureGenerator* generator;
        std::vector<RuneElement>& runes;
        std::vector<int>& stones;
        std::vector<BattleHero*>& own;
        std::vector<BattleHero*>& enemy;
        const unsigned& ownAlive;
        const unsigned& enemyAlive;
    };

    struct AiAnswer {
        bool valid = false;
        int stones[5] = {};
        int index = -1;
    };

    bool gesturePhase();
    int aiCastRune(const SideRefs& side);
    int processGesture(const SideRefs& side);
    bool heroPhase(int position);
    void processBakHeros();
    void bringReserves(std::vector<BattleHero*>& side, std::vector<BackServantData>& reserves, int captainEffect,
                       int captainValue);
    int totalLife(const std::vector<BattleHero*>& side, const std::vector<BackServantData>& reserves) const;

    SelTargetPolicy m_policy;
    TargetList m_targets;  // the targets of a follow-up that chose again, or of a rune
    // Bit i: hero i of the side lives (SelTargetPolicy::aliveMask). A hero clears its bit when
    // it falls; the masks are worked out again when reserves enter.
    unsigned m_nLeftAlive = 0;
    unsigned m_nRightAlive = 0;
    std::vector<int> m_vecOwnScratch;      // stones a rune's skill would gain (kept by nobody)
    std::vector<int> m_vecEnemyScratch;
    FixRandom m_random;
    BattleEvent* m_pListener;
    BattleState m_state;
    std::vector<BattleHero> m_vecHeros;
    std::vector<BattleHero*> m_vecBattleHerosLeft;
    std::vector<BattleHero*> m_vecBattleHerosRight;
    std::vector<BackServantData> m_vecLeftBak;
    std::vector<BackServantData> m_vecRightBak;
    std::vector<RuneElement> m_vecLeftRunes;
    std::vector<RuneElement> m_vecRightRunes;
    bool m_bOver = true;
    int m_nRound = 0;
    int m_nPhase = 0;
    std::vector<int> m_vecLeftStones;
    std::vector<int> m_vecRightStones;
    GestureGeneratorAi m_aiGenerator;
    // Set when a hero may have fallen since reserves were last brought in (and at the start,
    // for heroes that begin with no life); the scan is skipped otherwise.
    bool m_bMayHaveFallen = true;
    AiAnswer m_leftAiAnswer;
    AiAnswer m_rightAiAnswer;
    // False while both sides' built-in casters have answered "no rune" to the counters as they
    // stand; a stone gain, a new battle or a new caster sets it.
    bool m_bAskCasters = true;
    GestureGenerator* m_pLeftGenerator;
    GestureGenerator* m_pRightGenerator;
    bool m_bWin = false;
    int m_nLeftCaptainEffect = 0;
    int m_nLeftCaptainValue = 0;
    int m_nRightCaptainEffect = 0;
    int m_nRightCaptainValue = 0;
};
