/*
 * TownElement holds an int ID, TEXT and two picture strings (closed and open), and TownTable
 * offers int-keyed lookups.
 */
#pragma once
#include <string>
#include <vector>

#include "cscommon/table/TableBase.h"

// Row of town.csv / town.bin.
class TownElement {
public:
    int ID = -1;
    std::string TEXT;
    std::string PICTURECLOSED;
    std::string PICTUREOPEN;
    // False until setIsValidate(true) is called.
    bool m_bIsValidate = false;

    bool isValidate() const { return m_bIsValidate; }
    void setIsValidate(bool valid) { m_bIsValidate = valid; }
};

class TownTable : public TableBase<TownElement, int> {
public:
    static TownTable* instance();

    TownElement getTownElement(int key) const { return getElement(key); }
    const std::vector<TownElement>& getAllTownElement() { return getAllElements(); }
    bool isHasTownElement(int key) const { return isHasElement(key); }

private:
    TownTable();
};
