/*
 * Declares the record for one checkpoint row and the int-keyed table that serves it through
 * TableBase's lookups. Fields come in groups repeated for the digits 1 to 3. Each star group has
 * ten FORMATION cells and four SIGN values, which CheckpointTableUtil reads out as lists for star
 * 1, 2 or 3. There are also parallel ONE/TWO/THREE, REWARD, EXP and MONEY fields per digit. The
 * constructor is private, so callers reach the table through instance().
 */
#pragma once
#include <string>
#include <vector>

#include "cscommon/table/TableBase.h"

// Row of checkpoint.csv / checkpoint.bin.
class CheckpointElement {
public:
    // Defaults to -1, while every other int field in this row defaults to 0.
    int Id = -1;
    std::string NAME;
    std::string TEXT;
    int Chapter = 0;
    int Section = 0;
    std::string SCENCE;
    std::string LITTLESCENCE;
    // getMonsterGroup returns FORMATION11 through FORMATION19 first and FORMATION10 last, so the
    // declaration order here matches the list it builds.
    int FORMATION11 = 0;
    int FORMATION12 = 0;
    int FORMATION13 = 0;
    int FORMATION14 = 0;
    int FORMATION15 = 0;
    int FORMATION16 = 0;
    int FORMATION17 = 0;
    int FORMATION18 = 0;
    int FORMATION19 = 0;
    int FORMATION10 = 0;
    // Read as a four-entry list by getMonsterGroupGesture for star 1; SIGN21..24 and SIGN31..34
    // serve stars 2 and 3.
    int SIGN11 = 0;
    int SIGN12 = 0;
    int SIGN13 = 0;
    int SIGN14 = 0;
    int FORMATION21 = 0;
    int FORMATION22 = 0;
    int FORMATION23 = 0;
    int FORMATION24 = 0;
    int FORMATION25 = 0;
    int FORMATION26 = 0;
    int FORMATION27 = 0;
    int FORMATION28 = 0;
    int FORMATION29 = 0;
    int FORMATION20 = 0;
    int SIGN21 = 0;
    int SIGN22 = 0;
    int SIGN23 = 0;
    int SIGN24 = 0;
    int FORMATION31 = 0;
    int FORMATION32 = 0;
    int FORMATION33 = 0;
    int FORMATION34 = 0;
    int FORMATION35 = 0;
    int FORMATION36 = 0;
    int FORMATION37 = 0;
    int FORMATION38 = 0;
    int FORMATION39 = 0;
    int FORMATION30 = 0;
    int SIGN31 = 0;
    int SIGN32 = 0;
    int SIGN33 = 0;
    int SIGN34 = 0;
    int PHY = 0;
    int ONE1 = 0;
    int ONE2 = 0;
    int ONE3 = 0;
    int ONE4 = 0;
    // Each reward is an id, number and rate triple, four triples per digit group, following
    // ONE1..ONE4 for group 1.
    int REWARD11 = 0;
    int REWARDNUM11 = 0;
    int REWARDRATE11 = 0;
    int REWARD12 = 0;
    int REWARDNUM12 = 0;
    int REWARDRATE12 = 0;
    int REWARD13 = 0;
    int REWARDNUM13 = 0;
    int REWARDRATE13 = 0;
    int REWARD14 = 0;
    int REWARDNUM14 = 0;
    int REWARDRATE14 = 0;
    int EXP1 = 0;
    int MONEY1 = 0;
    int TWO1 = 0;
    int TWO2 = 0;
    int TWO3 = 0;
    int TWO4 = 0;
    int REWARD21 = 0;
    int REWARDNUM21 = 0;
    int REWARDRATE21 = 0;
    int REWARD22 = 0;
    int REWARDNUM22 = 0;
    int REWARDRATE22 = 0;
    int REWARD23 = 0;
    int REWARDNUM23 = 0;
    int REWARDRATE23 = 0;
    int REWARD24 = 0;
    int REWARDNUM24 = 0;
    int REWARDRATE24 = 0;
    int EXP2 = 0;
    int MONEY2 = 0;
    int THREE1 = 0;
    int THREE2 = 0;
    int THREE3 = 0;
    int THREE4 = 0;
    int REWARD31 = 0;
    int REWARDNUM31 = 0;
    int REWARDRATE31 = 0;
    int REWARD32 = 0;
    int REWARDNUM32 = 0;
    int REWARDRATE32 = 0;
    int REWARD33 = 0;
    int REWARDNUM33 = 0;
    int REWARDRATE33 = 0;
    int REWARD34 = 0;
    int REWARDNUM34 = 0;
    int REWARDRATE34 = 0;
    int EXP3 = 0;
    int MONEY3 = 0;
    int MONSTER = 0;
    int BEFORE1 = 0;
    int BEFORE2 = 0;
    int BEFORE3 = 0;
    int BEFORE4 = 0;
    int BEFORE5 = 0;
    int BEFORE6 = 0;
    int BEFORE7 = 0;
    int BEFORE8 = 0;
    int BEFORE9 = 0;
    int BEFORE10 = 0;
    int AFTER1 = 0;
    int AFTER2 = 0;
    int AFTER3 = 0;
    int AFTER4 = 0;
    int AFTER5 = 0;
    int AFTER6 = 0;
    int AFTER7 = 0;
    int AFTER8 = 0;
    int AFTER9 = 0;
    int AFTER10 = 0;
    // Stays false until setIsValidate is called; elsewhere in this code a fetched row whose
    // isValidate() is false is treated as no row.
    bool m_bIsValidate = false;

    bool isValidate() const { return m_bIsValidate; }
    void setIsValidate(bool valid) { m_bIsValidate = valid; }
};

class CheckpointTable : public TableBase<CheckpointElement, int> {
public:
    static CheckpointTable* instance();

    CheckpointElement getCheckpointElement(int key) const { return getElement(key); }
    const std::vector<CheckpointElement>& getAllCheckpointElement() { return getAllElements(); }
    bool isHasCheckpointElement(int key) const { return isHasElement(key); }

private:
    CheckpointTable();
};
