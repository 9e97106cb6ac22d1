/*
 * Declares an item row of an int ID and two text columns, plus the singleton table that forwards
 * lookups to TableBase.
 */
#pragma once
#include <string>
#include <vector>

#include "cscommon/table/TableBase.h"

// Row of item.csv / item.bin.
class ItemElement {
public:
    int ID = -1;
    std::string NAME;
    std::string RESOURCES;
    bool m_bIsValidate = false;

    bool isValidate() const { return m_bIsValidate; }
    void setIsValidate(bool valid) { m_bIsValidate = valid; }
};

class ItemTable : public TableBase<ItemElement, int> {
public:
    static ItemTable* instance();

    ItemElement getItemElement(int key) const { return getElement(key); }
    // The returned vector belongs to the table and is not copied by this wrapper.
    const std::vector<ItemElement>& getAllItemElement() { return getAllElements(); }
    bool isHasItemElement(int key) const { return isHasElement(key); }

private:
    ItemTable();
};
