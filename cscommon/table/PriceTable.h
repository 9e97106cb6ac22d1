/*
 * Declares a price row, one TEXT string among six ints such as UPDOWN, COIN and LIMIT, and the
 * int-keyed PriceTable singleton.
 */
#pragma once
#include <string>
#include <vector>

#include "cscommon/table/TableBase.h"

// Row of money.csv / money.bin.
class PriceElement {
public:
    // ID defaults to -1 and the remaining ints to 0.
    int ID = -1;
    std::string TEXT;
    int UPDOWN = 0;
    int COIN = 0;
    int NUMBER = 0;
    int LIMIT = 0;
    int COUNT = 0;
    // False by default, as in every row type here.
    bool m_bIsValidate = false;

    bool isValidate() const { return m_bIsValidate; }
    void setIsValidate(bool valid) { m_bIsValidate = valid; }
};

class PriceTable : public TableBase<PriceElement, int> {
public:
    static PriceTable* instance();

    PriceElement getPriceElement(int key) const { return getElement(key); }
    const std::vector<PriceElement>& getAllPriceElement() { return getAllElements(); }
    bool isHasPriceElement(int key) const { return isHasElement(key); }

private:
    PriceTable();
};
