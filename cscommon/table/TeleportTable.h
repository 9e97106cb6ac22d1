/*
 * TeleportElement is one portal row with a validity flag, and TeleportTable gives int-keyed
 * lookups through its single instance.
 */
#pragma once
#include <string>
#include <vector>

#include "cscommon/table/TableBase.h"

// Row of portal.csv / portal.bin.
class TeleportElement {
public:
    // Id defaults to -1, while the other ints default to 0.
    int Id = -1;
    int MAP = 0;
    int TARGET = 0;
    int COORDINATE1 = 0;
    int COORDINATE2 = 0;
    std::string PICTURE;
    bool m_bIsValidate = false;

    bool isValidate() const { return m_bIsValidate; }
    void setIsValidate(bool valid) { m_bIsValidate = valid; }
};

class TeleportTable : public TableBase<TeleportElement, int> {
public:
    static TeleportTable* instance();

    TeleportElement getTeleportElement(int key) const { return getElement(key); }
    const std::vector<TeleportElement>& getAllTeleportElement() { return getAllElements(); }
    bool isHasTeleportElement(int key) const { return isHasElement(key); }

private:
    TeleportTable();
};
