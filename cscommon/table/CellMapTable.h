/*
 * Declares the map row read from the "map" table, and the int-keyed table class whose getters
 * forward to TableBase.
 */
#pragma once
#include <string>
#include <vector>

#include "cscommon/table/TableBase.h"

// Row of map.csv / map.bin.
class CellMapElement {
public:
    int ID = -1;
    std::string TEXT;
    std::string SCENE;
    int TYPE = 0;
    // Filled from the CHAPTER and POINT columns; for TYPE 1 rows, CellMapTableUtil needs both to
    // lie in 1..99.
    int Chapter = 0;
    int Section = 0;
    int CLASS = 0;
    // Tile-map file name that CellMapTableUtil reads for the map's monsters.
    std::string NAME;
    int COORDINATE1 = 0;
    int COORDINATE2 = 0;
    std::string PICTURE;
    int FIND = 0;
    std::string DATE;
    std::string DES;
    bool m_bIsValidate = false;

    bool isValidate() const { return m_bIsValidate; }
    void setIsValidate(bool valid) { m_bIsValidate = valid; }
};

class CellMapTable : public TableBase<CellMapElement, int> {
public:
    static CellMapTable* instance();

    CellMapElement getCellMapElement(int key) const { return getElement(key); }
    const std::vector<CellMapElement>& getAllCellMapElement() { return getAllElements(); }
    bool isHasCellMapElement(int key) const { return isHasElement(key); }

private:
    CellMapTable();
};
