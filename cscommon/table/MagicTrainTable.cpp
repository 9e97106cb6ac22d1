/*
 * Registers the magictrain columns MAGIC, MAGICLEVEL, ITEMID and COUNT against MagicTrainElement
 * and supplies the lazily built MagicTrainTable.
 */
#include "cscommon/table/MagicTrainTable.h"

namespace {
const TableColumns<MagicTrainElement>& columnList() {
    static const TableColumns<MagicTrainElement> columns = {
        {"MAGIC", &MagicTrainElement::MAGIC},
        {"MAGICLEVEL", &MagicTrainElement::MAGICLEVEL},
        {"ITEMID", &MagicTrainElement::ITEMID},
        {"COUNT", &MagicTrainElement::COUNT},
    };
    return columns;
}
}  // namespace

MagicTrainTable::MagicTrainTable() : TableBase("magictrain", columnList()) {}

MagicTrainTable* MagicTrainTable::instance() {
    // The NeverDestroyed wrapper is itself a function-local static, so concurrent first calls
    // still construct only one table.
    static const ve::platform::NeverDestroyed<MagicTrainTable> sInstance([](void* at) { return new (at) MagicTrainTable(); });
    return sInstance.get();
}
