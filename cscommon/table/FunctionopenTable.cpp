/*
 * Maps the three functionopen columns, FUNCTIONID, CONDITIONS and FUNCTION, onto
 * FunctionopenElement and creates the single table that loads them; instance() builds it by
 * placement new on its first call only.
 */
#include "cscommon/table/FunctionopenTable.h"

namespace {
const TableColumns<FunctionopenElement>& columnList() {
    static const TableColumns<FunctionopenElement> columns = {
        {"FUNCTIONID", &FunctionopenElement::FUNCTIONID},
        {"CONDITIONS", &FunctionopenElement::CONDITIONS},
        {"FUNCTION", &FunctionopenElement::FUNCTION},
    };
    return columns;
}
}  // namespace

FunctionopenTable::FunctionopenTable() : TableBase("functionopen", columnList()) {}

FunctionopenTable* FunctionopenTable::instance() {
    static const ve::platform::NeverDestroyed<FunctionopenTable> sInstance([](void* at) { return new (at) FunctionopenTable(); });
    return sInstance.get();
}
