/*
 * Declares the row type of the vipprerogative table, whose numeric fields all default to -1, and a
 * singleton table of these rows keyed by int.
 */
#pragma once
#include <string>
#include <vector>

#include "cscommon/table/TableBase.h"

// Row of vipprerogative.csv / vipprerogative.bin.
class VipprerogativeElement {
public:
    int VIPID = -1;
    int PRICE = -1;
    int DIAMOND = -1;
    int GOLD = -1;
    int BUYPOWER = -1;
    int BUYGOLD = -1;
    int DUNGEON1 = -1;
    int DUNGEON2 = -1;
    int TOWER = -1;
    int RANDOM = -1;
    int ARENA = -1;
    int GROUP = -1;
    bool m_bIsValidate = false;

    bool isValidate() const { return m_bIsValidate; }
    void setIsValidate(bool valid) { m_bIsValidate = valid; }
};

class VipprerogativeTable : public TableBase<VipprerogativeElement, int> {
public:
    static VipprerogativeTable* instance();

    // Returns a copy of the row, so changes to the result stay local.
    VipprerogativeElement getVipprerogativeElement(int key) const { return getElement(key); }
    const std::vector<VipprerogativeElement>& getAllVipprerogativeElement() { return getAllElements(); }
    bool isHasVipprerogativeElement(int key) const { return isHasElement(key); }

private:
    // Private, so instances come only from instance().
    VipprerogativeTable();
};
