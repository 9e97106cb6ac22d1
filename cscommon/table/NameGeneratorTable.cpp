/*
 * Binds the name table's ID, NAME and SIGN columns to NameGeneratorElement and exposes one
 * NameGeneratorTable built on first use.
 */
#include "cscommon/table/NameGeneratorTable.h"

namespace {
const TableColumns<NameGeneratorElement>& columnList() {
    // Three entries, so every field except m_bIsValidate has a column here.
    static const TableColumns<NameGeneratorElement> columns = {
        {"ID", &NameGeneratorElement::ID},
        {"NAME", &NameGeneratorElement::NAME},
        {"SIGN", &NameGeneratorElement::SIGN},
    };
    return columns;
}
}  // namespace

NameGeneratorTable::NameGeneratorTable() : TableBase("name", columnList()) {}

NameGeneratorTable* NameGeneratorTable::instance() {
    static const ve::platform::NeverDestroyed<NameGeneratorTable> sInstance([](void* at) { return new (at) NameGeneratorTable(); });
    return sInstance.get();
}
