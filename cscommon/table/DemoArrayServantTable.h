/*
 * Declares the firstfightservant row and its int-keyed table, reached through instance(). SEAT,
 * INDEXID and the four RANDOMSKILL fields default to -1, while GEM, ATK, DEF and HP default to 0.
 * m_bIsValidate starts false until setIsValidate is called.
 */
#pragma once
#include <string>
#include <vector>

#include "cscommon/table/TableBase.h"

// Row of firstfightservant.csv / firstfightservant.bin.
class DemoArrayServantElement {
public:
    int SEAT = -1;
    int INDEXID = -1;
    int RANDOMSKILL1 = -1;
    int RANDOMSKILL2 = -1;
    int RANDOMSKILL3 = -1;
    int RANDOMSKILL4 = -1;
    int GEM = 0;
    int ATK = 0;
    int DEF = 0;
    int HP = 0;
    bool m_bIsValidate = false;

    bool isValidate() const { return m_bIsValidate; }
    void setIsValidate(bool valid) { m_bIsValidate = valid; }
};

class DemoArrayServantTable : public TableBase<DemoArrayServantElement, int> {
public:
    static DemoArrayServantTable* instance();

    DemoArrayServantElement getDemoArrayServantElement(int key) const { return getElement(key); }
    const std::vector<DemoArrayServantElement>& getAllDemoArrayServantElement() { return getAllElements(); }
    bool isHasDemoArrayServantElement(int key) const { return isHasElement(key); }

private:
    DemoArrayServantTable();
};
