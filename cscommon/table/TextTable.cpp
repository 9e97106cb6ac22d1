/*
 * Binds the ID and SCRIPT columns of "text" to TextElement and provides its lazily built instance.
 */
#include "cscommon/table/TextTable.h"

namespace {
const TableColumns<TextElement>& columnList() {
    static const TableColumns<TextElement> columns = {
        {"ID", &TextElement::ID},
        {"SCRIPT", &TextElement::SCRIPT},
    };
    return columns;
}
}  // namespace

TextTable::TextTable() : TableBase("text", columnList()) {}

TextTable* TextTable::instance() {
    static const ve::platform::NeverDestroyed<TextTable> sInstance([](void* at) { return new (at) TextTable(); });
    return sInstance.get();
}
