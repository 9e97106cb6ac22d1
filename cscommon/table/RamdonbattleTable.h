/*
 * Declares the record of one random-battle row and the singleton table that keys such rows by
 * RANDOMBATTLEID. Lookups return copies, and a key that is absent gives a default element whose
 * isValidate() is false.
 */
#pragma once
#include <string>
#include <vector>

#include "cscommon/table/TableBase.h"

// Row of ramdonbattlec.csv / ramdonbattlec.bin.
class RamdonbattleElement {
public:
    // -1 marks a default element. In a loaded row, the RowSink writes the key cell here.
    int RANDOMBATTLEID = -1;
    int MAP = 0;
    int PLAYERGRADE = 0;
    std::string NAME;
    std::string DES;
    std::string BG;
    std::string BATTLEBG;
    int MONSTER1 = 0;
    int MONSTER2 = 0;
    int MONSTER3 = 0;
    int MONSTER4 = 0;
    int MONSTER5 = 0;
    int REWORD1 = 0;
    int REWORD2 = 0;
    int REWORD3 = 0;
    int REWORD4 = 0;
    int REWORD5 = 0;
    // The loader sets this at the end of each row. getAllElements keeps only the rows where it is
    // true.
    bool m_bIsValidate = false;

    bool isValidate() const { return m_bIsValidate; }
    void setIsValidate(bool valid) { m_bIsValidate = valid; }
};

class RamdonbattleTable : public TableBase<RamdonbattleElement, int> {
public:
    static RamdonbattleTable* instance();

    RamdonbattleElement getRamdonbattleElement(int key) const { return getElement(key); }
    const std::vector<RamdonbattleElement>& getAllRamdonbattleElement() { return getAllElements(); }
    bool isHasRamdonbattleElement(int key) const { return isHasElement(key); }

private:
    RamdonbattleTable();
};
