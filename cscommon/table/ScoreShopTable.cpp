/*
 * Binds the jfshop columns to ScoreShopElement fields and provides the table's single instance.
 * ID, the first column, is the int key.
 */
#include "cscommon/table/ScoreShopTable.h"

namespace {
const TableColumns<ScoreShopElement>& columnList() {
    static const TableColumns<ScoreShopElement> columns = {
        {"ID", &ScoreShopElement::ID},
        {"MONEY", &ScoreShopElement::MONEY},
        {"TEXT", &ScoreShopElement::TEXT},
        {"REWARD1", &ScoreShopElement::REWARD1},
        {"REWARD2", &ScoreShopElement::REWARD2},
        {"REWARD3", &ScoreShopElement::REWARD3},
    };
    return columns;
}
}  // namespace

// "jfshop" is the base name that both loaders use to find the file.
ScoreShopTable::ScoreShopTable() : TableBase("jfshop", columnList()) {}

ScoreShopTable* ScoreShopTable::instance() {
    static const ve::platform::NeverDestroyed<ScoreShopTable> sInstance([](void* at) { return new (at) ScoreShopTable(); });
    return sInstance.get();
}
