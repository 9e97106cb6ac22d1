/*
 * TowerDisplayElement is one row, with a map id, two scene strings and ENEMY1..6, and
 * TowerDisplayTable looks it up by an int key.
 */
#pragma once
#include <string>
#include <vector>

#include "cscommon/table/TableBase.h"

// Row of towerdisplay.csv / towerdisplay.bin.
class TowerDisplayElement {
public:
    // This is the only field that defaults to -1, as ID does in the other row types.
    int TOWERDISPLAYID = -1;
    int MAPID = 0;
    std::string LONGSCENCE;
    std::string LITTLESCENCE;
    int ENEMY1 = 0;
    int ENEMY2 = 0;
    int ENEMY3 = 0;
    int ENEMY4 = 0;
    int ENEMY5 = 0;
    int ENEMY6 = 0;
    bool m_bIsValidate = false;

    bool isValidate() const { return m_bIsValidate; }
    void setIsValidate(bool valid) { m_bIsValidate = valid; }
};

class TowerDisplayTable : public TableBase<TowerDisplayElement, int> {
public:
    static TowerDisplayTable* instance();

    TowerDisplayElement getTowerDisplayElement(int key) const { return getElement(key); }
    const std::vector<TowerDisplayElement>& getAllTowerDisplayElement() { return getAllElements(); }
    bool isHasTowerDisplayElement(int key) const { return isHasElement(key); }

private:
    TowerDisplayTable();
};
