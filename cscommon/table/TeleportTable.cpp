/*
 * Maps portal columns onto TeleportElement and registers the table under the name "portal", with
 * one instance built lazily inside NeverDestroyed.
 */
#include "cscommon/table/TeleportTable.h"

namespace {
const TableColumns<TeleportElement>& columnList() {
    static const TableColumns<TeleportElement> columns = {
        {"ID", &TeleportElement::Id},
        {"MAP", &TeleportElement::MAP},
        {"TARGET", &TeleportElement::TARGET},
        {"COORDINATE1", &TeleportElement::COORDINATE1},
        {"COORDINATE2", &TeleportElement::COORDINATE2},
        {"PICTURE", &TeleportElement::PICTURE},
    };
    return columns;
}
}  // namespace

TeleportTable::TeleportTable() : TableBase("portal", columnList()) {}

TeleportTable* TeleportTable::instance() {
    static const ve::platform::NeverDestroyed<TeleportTable> sInstance([](void* at) { return new (at) TeleportTable(); });
    return sInstance.get();
}
