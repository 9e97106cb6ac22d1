/*
 * Declares one skill row and the skill table keyed by ID. A lookup copies the row; a missing ID
 * gives a default row whose isValidate() is false.
 */
#pragma once
#include <string>
#include <vector>

#include "cscommon/table/TableBase.h"

// Row of skill.csv / skill.bin.
class SkillElement {
public:
    // -1 only in a default element; the loader writes the key cell here.
    int ID = -1;
    std::string NAME;
    std::string TEXT;
    int CLASS = 0;
    int LV = 0;
    std::string ICON;
    int RANDOM = 0;
    int EXCLUSION = 0;
    int DISTANCE = 0;
    int TONE = 0;
    int GOAL = 0;
    int BUFF = 0;
    int TIME = 0;
    int ODDS = 0;
    std::string ACT;
    // SkillTableUtil treats -1 as no follow-up skill. It is also the default when the cell is
    // absent.
    int SON = -1;
    int DISPLAY = 0;
    // Set at the end of each loaded row, so getAllSkillElement lists only rows read from the file.
    bool m_bIsValidate = false;

    bool isValidate() const { return m_bIsValidate; }
    void setIsValidate(bool valid) { m_bIsValidate = valid; }
};

class SkillTable : public TableBase<SkillElement, int> {
public:
    static SkillTable* instance();

    SkillElement getSkillElement(int key) const { return getElement(key); }
    const std::vector<SkillElement>& getAllSkillElement() { return getAllElements(); }
    bool isHasSkillElement(int key) const { return isHasElement(key); }

private:
    SkillTable();
};
