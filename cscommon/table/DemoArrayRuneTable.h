/*
 * Declares the record for one firstfightrune row and the int-keyed table serving it. Each row is
 * an ID with four MAGIC values, all defaulting to -1. Callers obtain the table through instance(),
 * since the constructor is private.
 */
#pragma once
#include <string>
#include <vector>

#include "cscommon/table/TableBase.h"

// Row of firstfightrune.csv / firstfightrune.bin.
class DemoArrayRuneElement {
public:
    int ID = -1;
    int MAGIC1 = -1;
    int MAGIC2 = -1;
    int MAGIC3 = -1;
    int MAGIC4 = -1;
    bool m_bIsValidate = false;

    bool isValidate() const { return m_bIsValidate; }
    void setIsValidate(bool valid) { m_bIsValidate = valid; }
};

class DemoArrayRuneTable : public TableBase<DemoArrayRuneElement, int> {
public:
    static DemoArrayRuneTable* instance();

    DemoArrayRuneElement getDemoArrayRuneElement(int key) const { return getElement(key); }
    const std::vector<DemoArrayRuneElement>& getAllDemoArrayRuneElement() { return getAllElements(); }
    bool isHasDemoArrayRuneElement(int key) const { return isHasElement(key); }

private:
    DemoArrayRuneTable();
};
