/*
 * Declares the master row, fourteen int columns, and the singleton that forwards int-key lookups
 * to TableBase.
 */
#pragma once
#include <string>
#include <vector>

#include "cscommon/table/TableBase.h"

// Row of master.csv / master.bin.
class MasterElement {
public:
    // LV defaults to -1 and every other int to 0.
    int LV = -1;
    int EXP = 0;
    int PHY = 0;
    int REPLY1 = 0;
    int REPLY2 = 0;
    int NUM = 0;
    int DEP = 0;
    int ALT = 0;
    int SKILL = 0;
    int SIGN = 0;
    int FIREND = 0;
    int FETCHPHY = 0;
    int GIVEPHY = 0;
    // Filled from the second PHY entry of the column list.
    int PHY2 = 0;
    bool m_bIsValidate = false;

    bool isValidate() const { return m_bIsValidate; }
    void setIsValidate(bool valid) { m_bIsValidate = valid; }
};

class MasterTable : public TableBase<MasterElement, int> {
public:
    static MasterTable* instance();

    MasterElement getMasterElement(int key) const { return getElement(key); }
    const std::vector<MasterElement>& getAllMasterElement() { return getAllElements(); }
    bool isHasMasterElement(int key) const { return isHasElement(key); }

private:
    MasterTable();
};
