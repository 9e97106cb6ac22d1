/*
 * Declares a name row, made of an int ID, a NAME string and an int SIGN, and the singleton table
 * that looks rows up by int key.
 */
#pragma once
#include <string>
#include <vector>

#include "cscommon/table/TableBase.h"

// Row of name.csv / name.bin.
class NameGeneratorElement {
public:
    int ID = -1;
    std::string NAME;
    // Defaults to 0 like every int here except ID, which starts at -1.
    int SIGN = 0;
    bool m_bIsValidate = false;

    bool isValidate() const { return m_bIsValidate; }
    void setIsValidate(bool valid) { m_bIsValidate = valid; }
};

class NameGeneratorTable : public TableBase<NameGeneratorElement, int> {
public:
    static NameGeneratorTable* instance();

    NameGeneratorElement getNameGeneratorElement(int key) const { return getElement(key); }
    const std::vector<NameGeneratorElement>& getAllNameGeneratorElement() { return getAllElements(); }
    bool isHasNameGeneratorElement(int key) const { return isHasElement(key); }

private:
    NameGeneratorTable();
};
