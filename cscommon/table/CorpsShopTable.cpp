/*
 * Maps the corps-shop columns onto CorpsShopElement and creates the table that loads them.
 * columnList pairs each header text with the member it fills. The list is kept in a function-local
 * static, so it is built on first use and the returned reference stays valid afterwards. The
 * constructor passes "jtshop" and this list to TableBase, and instance() builds the single table
 * on its first call.
 */
#include "cscommon/table/CorpsShopTable.h"

namespace {
const TableColumns<CorpsShopElement>& columnList() {
    // Forty-two HERO columns plus ID and MONEY. A CorpsShopElement member with no entry here is
    // never named to TableBase, so adding a column needs both a member and an entry.
    static const TableColumns<CorpsShopElement> columns = {
        {"ID", &CorpsShopElement::ID},
        {"HERO1", &CorpsShopElement::HERO1},
        {"HERO2", &CorpsShopElement::HERO2},
        {"HERO3", &CorpsShopElement::HERO3},
        {"HERO4", &CorpsShopElement::HERO4},
        {"HERO5", &CorpsShopElement::HERO5},
        {"HERO6", &CorpsShopElement::HERO6},
        {"HERO7", &CorpsShopElement::HERO7},
        {"HERO8", &CorpsShopElement::HERO8},
        {"HERO9", &CorpsShopElement::HERO9},
        {"HERO10", &CorpsShopElement::HERO10},
        {"HERO11", &CorpsShopElement::HERO11},
        {"HERO12", &CorpsShopElement::HERO12},
        {"HERO13", &CorpsShopElement::HERO13},
        {"HERO14", &CorpsShopElement::HERO14},
        {"HERO15", &CorpsShopElement::HERO15},
        {"HERO16", &CorpsShopElement::HERO16},
        {"HERO17", &CorpsShopElement::HERO17},
        {"HERO18", &CorpsShopElement::HERO18},
        {"HERO19", &CorpsShopElement::HERO19},
        {"HERO20", &CorpsShopElement::HERO20},
        {"HERO21", &CorpsShopElement::HERO21},
        {"HERO22", &CorpsShopElement::HERO22},
        {"HERO23", &CorpsShopElement::HERO23},
        {"HERO24", &CorpsShopElement::HERO24},
        {"HERO25", &CorpsShopElement::HERO25},
        {"HERO26", &CorpsShopElement::HERO26},
        {"HERO27", &CorpsShopElement::HERO27},
        {"HERO28", &CorpsShopElement::HERO28},
        {"HERO29", &CorpsShopElement::HERO29},
        {"HERO30", &CorpsShopElement::HERO30},
        {"HERO31", &CorpsShopElement::HERO31},
        {"HERO32", &CorpsShopElement::HERO32},
        {"HERO33", &CorpsShopElement::HERO33},
        {"HERO34", &CorpsShopElement::HERO34},
        {"HERO35", &CorpsShopElement::HERO35},
        {"HERO36", &CorpsShopElement::HERO36},
        {"HERO37", &CorpsShopElement::HERO37},
        {"HERO38", &CorpsShopElement::HERO38},
        {"HERO39", &CorpsShopElement::HERO39},
        {"HERO40", &CorpsShopElement::HERO40},
        {"HERO41", &CorpsShopElement::HERO41},
        {"HERO42", &CorpsShopElement::HERO42},
        {"MONEY", &CorpsShopElement::MONEY},
    };
    return columns;
}
}  // namespace

CorpsShopTable::CorpsShopTable() : TableBase("jtshop", columnList()) {}

CorpsShopTable* CorpsShopTable::instance() {
    // The lambda constructs the table by placement new into the storage the static holder passes
    // as at; being a static local, this runs only once.
    static const ve::platform::NeverDestroyed<CorpsShopTable> sInstance([](void* at) { return new (at) CorpsShopTable(); });
    return sInstance.get();
}
