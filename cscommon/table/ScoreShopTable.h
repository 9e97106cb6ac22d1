/*
 * Declares one score-shop row and the table keyed by ID. A lookup copies the row, and a missing ID
 * yields a default row whose isValidate() is false.
 */
#pragma once
#include <string>
#include <vector>

#include "cscommon/table/TableBase.h"

// Row of jfshop.csv / jfshop.bin.
class ScoreShopElement {
public:
    // -1 only in a default element; the loader writes the key cell here.
    int ID = -1;
    int MONEY = 0;
    std::string TEXT;
    int REWARD1 = 0;
    int REWARD2 = 0;
    int REWARD3 = 0;
    // The loader sets this at each row's end.
    bool m_bIsValidate = false;

    bool isValidate() const { return m_bIsValidate; }
    void setIsValidate(bool valid) { m_bIsValidate = valid; }
};

class ScoreShopTable : public TableBase<ScoreShopElement, int> {
public:
    static ScoreShopTable* instance();

    ScoreShopElement getScoreShopElement(int key) const { return getElement(key); }
    const std::vector<ScoreShopElement>& getAllScoreShopElement() { return getAllElements(); }
    bool isHasScoreShopElement(int key) const { return isHasElement(key); }

private:
    ScoreShopTable();
};
