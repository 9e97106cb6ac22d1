/*
 * Binds the "uitext" ID and SCRIPT columns to UITextElement and builds its single table lazily.
 */
#include "cscommon/table/UITextTable.h"

namespace {
const TableColumns<UITextElement>& columnList() {
    static const TableColumns<UITextElement> columns = {
        {"ID", &UITextElement::ID},
        {"SCRIPT", &UITextElement::SCRIPT},
    };
    return columns;
}
}  // namespace

UITextTable::UITextTable() : TableBase("uitext", columnList()) {}

UITextTable* UITextTable::instance() {
    static const ve::platform::NeverDestroyed<UITextTable> sInstance([](void* at) { return new (at) UITextTable(); });
    return sInstance.get();
}
