/*
 * Declares the corps-shop row and its int-keyed table. Every int field, MONEY included, defaults
 * to -1. CorpsTableUtil turns each row into an offer list, reading HERO1 to HERO42 in order.
 */
#pragma once
#include <string>
#include <vector>

#include "cscommon/table/TableBase.h"

// Row of jtshop.csv / jtshop.bin.
class CorpsShopElement {
public:
    int ID = -1;
    // CorpsTableUtil skips any HERO value below 1, so a slot left at its -1 default, or set to 0,
    // yields no offer.
    int HERO1 = -1;
    int HERO2 = -1;
    int HERO3 = -1;
    int HERO4 = -1;
    int HERO5 = -1;
    int HERO6 = -1;
    int HERO7 = -1;
    int HERO8 = -1;
    int HERO9 = -1;
    int HERO10 = -1;
    int HERO11 = -1;
    int HERO12 = -1;
    int HERO13 = -1;
    int HERO14 = -1;
    int HERO15 = -1;
    int HERO16 = -1;
    int HERO17 = -1;
    int HERO18 = -1;
    int HERO19 = -1;
    int HERO20 = -1;
    int HERO21 = -1;
    int HERO22 = -1;
    int HERO23 = -1;
    int HERO24 = -1;
    int HERO25 = -1;
    int HERO26 = -1;
    int HERO27 = -1;
    int HERO28 = -1;
    int HERO29 = -1;
    int HERO30 = -1;
    int HERO31 = -1;
    int HERO32 = -1;
    int HERO33 = -1;
    int HERO34 = -1;
    int HERO35 = -1;
    int HERO36 = -1;
    int HERO37 = -1;
    int HERO38 = -1;
    int HERO39 = -1;
    int HERO40 = -1;
    int HERO41 = -1;
    int HERO42 = -1;
    // Copied as the price into every offer the row produces.
    int MONEY = -1;
    bool m_bIsValidate = false;

    bool isValidate() const { return m_bIsValidate; }
    void setIsValidate(bool valid) { m_bIsValidate = valid; }
};

class CorpsShopTable : public TableBase<CorpsShopElement, int> {
public:
    static CorpsShopTable* instance();

    CorpsShopElement getCorpsShopElement(int key) const { return getElement(key); }
    const std::vector<CorpsShopElement>& getAllCorpsShopElement() { return getAllElements(); }
    bool isHasCorpsShopElement(int key) const { return isHasElement(key); }

private:
    CorpsShopTable();
};
