/*
 * Declares a row type and a singleton table keyed by std::string; every other table here is keyed
 * by int. The public accessors forward straight to TableBase, and the private constructor leaves
 * instance() as the only way to obtain a table.
 */
#pragma once
#include <string>
#include <vector>

#include "cscommon/table/TableBase.h"

// Row of functionopen.csv / functionopen.bin.
class FunctionopenElement {
public:
    std::string FUNCTIONID;
    int CONDITIONS = 0;
    std::string FUNCTION;
    bool m_bIsValidate = false;

    bool isValidate() const { return m_bIsValidate; }
    void setIsValidate(bool valid) { m_bIsValidate = valid; }
};

class FunctionopenTable : public TableBase<FunctionopenElement, std::string> {
public:
    static FunctionopenTable* instance();

    // Returns by value, so changes to the result do not reach the table's stored row.
    FunctionopenElement getFunctionopenElement(std::string key) const { return getElement(key); }
    const std::vector<FunctionopenElement>& getAllFunctionopenElement() { return getAllElements(); }
    bool isHasFunctionopenElement(const std::string& key) const { return isHasElement(key); }

private:
    FunctionopenTable();
};
