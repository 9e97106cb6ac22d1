/*
 * Declares the record for one charge row and a table type that serves those records through
 * TableBase<ChargeElement, int> under type-specific names. The constructor is private, so outside
 * code obtains the table through instance(), and getChargeElement hands back the row by value
 * rather than by reference.
 */
#pragma once
#include <string>
#include <vector>

#include "cscommon/table/TableBase.h"

// Row of charge.csv / charge.bin.
class ChargeElement {
public:
    int CHARGEID = -1;
    int POSITION = 0;
    int RMB = 0;
    int DIAMOND = -1;
    std::string LISTNAME;
    std::string ICON;
    std::string LISTDES;
    int TYPE = 0;
    int REALDIAMOND = 0;
    int DIAMOND1 = 0;
    std::string LISTDES1;
    bool m_bIsValidate = false;

    bool isValidate() const { return m_bIsValidate; }
    void setIsValidate(bool valid) { m_bIsValidate = valid; }
};

class ChargeTable : public TableBase<ChargeElement, int> {
public:
    static ChargeTable* instance();

    ChargeElement getChargeElement(int key) const { return getElement(key); }
    const std::vector<ChargeElement>& getAllChargeElement() { return getAllElements(); }
    bool isHasChargeElement(int key) const { return isHasElement(key); }

private:
    ChargeTable();
};
