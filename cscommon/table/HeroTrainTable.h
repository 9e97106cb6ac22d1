/*
 * Declares a herotrain row of five ints and the singleton table that gives lookup by int key,
 * existence checks and the full row list.
 */
#pragma once
#include <string>
#include <vector>

#include "cscommon/table/TableBase.h"

// Row of herotrain.csv / herotrain.bin.
class HeroTrainElement {
public:
    // NUMBER starts at -1 while the other ints start at 0.
    int NUMBER = -1;
    int JOB = 0;
    int LEVEL = 0;
    int ITEMID = 0;
    int COUNT = 0;
    bool m_bIsValidate = false;

    bool isValidate() const { return m_bIsValidate; }
    void setIsValidate(bool valid) { m_bIsValidate = valid; }
};

class HeroTrainTable : public TableBase<HeroTrainElement, int> {
public:
    static HeroTrainTable* instance();

    HeroTrainElement getHeroTrainElement(int key) const { return getElement(key); }
    const std::vector<HeroTrainElement>& getAllHeroTrainElement() { return getAllElements(); }
    bool isHasHeroTrainElement(int key) const { return isHasElement(key); }

private:
    HeroTrainTable();
};
