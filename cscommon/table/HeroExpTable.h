/*
 * Declares the heroexp row, one int per letter column beside LEVEL, and the singleton table that
 * looks rows up by int key.
 */
#pragma once
#include <string>
#include <vector>

#include "cscommon/table/TableBase.h"

// Row of heroexp.csv / heroexp.bin.
class HeroExpElement {
public:
    // LEVEL defaults to -1 and the letter columns to 0, which is what a default-built row holds.
    int LEVEL = -1;
    int D = 0;
    int C = 0;
    int B = 0;
    int A = 0;
    int S = 0;
    bool m_bIsValidate = false;

    bool isValidate() const { return m_bIsValidate; }
    void setIsValidate(bool valid) { m_bIsValidate = valid; }
};

class HeroExpTable : public TableBase<HeroExpElement, int> {
public:
    static HeroExpTable* instance();

    HeroExpElement getHeroExpElement(int key) const { return getElement(key); }
    const std::vector<HeroExpElement>& getAllHeroExpElement() { return getAllElements(); }
    bool isHasHeroExpElement(int key) const { return isHasElement(key); }

private:
    HeroExpTable();
};
