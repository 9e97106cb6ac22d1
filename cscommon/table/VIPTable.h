/*
 * Declares the row type of the VIP table and a singleton table over those rows keyed by int. The
 * table's lookups forward to TableBase, and getVIPElement returns a copy of the row, so editing
 * the result does not change the table.
 */
#pragma once
#include <string>
#include <vector>

#include "cscommon/table/TableBase.h"

// Row of vip.csv / vip.bin.
class VIPElement {
public:
    int VIPID = -1;
    int PRICE = 0;
    int PASS = 0;
    int SWEEP = 0;
    int DIAMOND = 0;
    int GOLD = 0;
    int BUYPOWER = 0;
    int BUYGOLD = 0;
    int DUNGEON1 = 0;
    int DUNGEON2 = 0;
    int TOWER = 0;
    int RANDOM = 0;
    int ARENA = 0;
    int GROUP = 0;
    // This flag starts false, so a default-constructed row reports isValidate() as false until
    // setIsValidate(true) is called.
    bool m_bIsValidate = false;

    bool isValidate() const { return m_bIsValidate; }
    void setIsValidate(bool valid) { m_bIsValidate = valid; }
};

class VIPTable : public TableBase<VIPElement, int> {
public:
    static VIPTable* instance();

    VIPElement getVIPElement(int key) const { return getElement(key); }
    const std::vector<VIPElement>& getAllVIPElement() { return getAllElements(); }
    bool isHasVIPElement(int key) const { return isHasElement(key); }

private:
    // With the constructor private, instance() is the only way to obtain a table.
    VIPTable();
};
