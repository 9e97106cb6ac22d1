/*
 * Maps the money table's seven columns to PriceElement and builds the PriceTable singleton. The
 * class is named Price, but its stem is money.
 */
#include "cscommon/table/PriceTable.h"

namespace {
const TableColumns<PriceElement>& columnList() {
    // In this list, each header string equals the name of its member.
    static const TableColumns<PriceElement> columns = {
        {"ID", &PriceElement::ID},
        {"TEXT", &PriceElement::TEXT},
        {"UPDOWN", &PriceElement::UPDOWN},
        {"COIN", &PriceElement::COIN},
        {"NUMBER", &PriceElement::NUMBER},
        {"LIMIT", &PriceElement::LIMIT},
        {"COUNT", &PriceElement::COUNT},
    };
    return columns;
}
}  // namespace

PriceTable::PriceTable() : TableBase("money", columnList()) {}

PriceTable* PriceTable::instance() {
    static const ve::platform::NeverDestroyed<PriceTable> sInstance([](void* at) { return new (at) PriceTable(); });
    return sInstance.get();
}
