/*
 * Declares an optional row, an int NUMBER with a DES text and an int VALUE, plus the singleton
 * table that gives lookups by int key.
 */
#pragma once
#include <string>
#include <vector>

#include "cscommon/table/TableBase.h"

// Row of optional.csv / optional.bin.
class OptionalElement {
public:
    int NUMBER = -1;
    std::string DES;
    // VALUE is an int; a default-built row holds 0 here and -1 in NUMBER.
    int VALUE = 0;
    bool m_bIsValidate = false;

    bool isValidate() const { return m_bIsValidate; }
    void setIsValidate(bool valid) { m_bIsValidate = valid; }
};

class OptionalTable : public TableBase<OptionalElement, int> {
public:
    static OptionalTable* instance();

    OptionalElement getOptionalElement(int key) const { return getElement(key); }
    const std::vector<OptionalElement>& getAllOptionalElement() { return getAllElements(); }
    bool isHasOptionalElement(int key) const { return isHasElement(key); }

private:
    OptionalTable();
};
