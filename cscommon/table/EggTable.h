/*
 * Declares the egg row and its int-keyed table. ID defaults to -1 and every other int to 0, so a
 * field never filled keeps zero. getEggElement returns the row by value, and the private
 * constructor leaves instance() as the way in.
 */
#pragma once
#include <string>
#include <vector>

#include "cscommon/table/TableBase.h"

// Row of egg.csv / egg.bin.
class EggElement {
public:
    int ID = -1;
    std::string NAME;
    int COIN = 0;
    int MONEY1 = 0;
    int MONEY2 = 0;
    int NUMBER0 = 0;
    int WEIGHT0 = 0;
    int NUMBER1 = 0;
    int WEIGHT1 = 0;
    int NUMBER2 = 0;
    int WEIGHT2 = 0;
    int NUMBER3 = 0;
    int WEIGHT3 = 0;
    int NUMBER4 = 0;
    int WEIGHT4 = 0;
    int REFRESH1 = 0;
    int REFRESH2 = 0;
    int EXTRACT1 = 0;
    int EXTRACT2 = 0;
    int TIME1 = 0;
    int TIME2 = 0;
    bool m_bIsValidate = false;

    bool isValidate() const { return m_bIsValidate; }
    void setIsValidate(bool valid) { m_bIsValidate = valid; }
};

class EggTable : public TableBase<EggElement, int> {
public:
    static EggTable* instance();

    EggElement getEggElement(int key) const { return getElement(key); }
    const std::vector<EggElement>& getAllEggElement() { return getAllElements(); }
    bool isHasEggElement(int key) const { return isHasElement(key); }

private:
    EggTable();
};
