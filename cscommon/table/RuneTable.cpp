/*
 * Binds the magic table's columns to RuneElement fields and provides its single instance. The file
 * column "LEVEL" maps to the field Level, the one pair whose names differ. ID comes first and is
 * the int key. RuneTableUtil reads the loaded rows to pick the compound runes.
 */
#include "cscommon/table/RuneTable.h"

namespace {
// A function-local static, built on first use.
const TableColumns<RuneElement>& columnList() {
    static const TableColumns<RuneElement> columns = {
        {"ID", &RuneElement::ID},
        {"NAME", &RuneElement::NAME},
        {"CLASS", &RuneElement::CLASS},
        {"LEVEL", &RuneElement::Level},
        {"LIMIT", &RuneElement::LIMIT},
        {"SCRIPT", &RuneElement::SCRIPT},
        {"ATT", &RuneElement::ATT},
        {"SIGN", &RuneElement::SIGN},
        {"SKILL", &RuneElement::SKILL},
        {"CONSUME1", &RuneElement::CONSUME1},
        {"CONSUME2", &RuneElement::CONSUME2},
        {"CD", &RuneElement::CD},
        {"FORMULA1", &RuneElement::FORMULA1},
        {"FORMULA2", &RuneElement::FORMULA2},
        {"FORMULA3", &RuneElement::FORMULA3},
        {"MONEY1", &RuneElement::MONEY1},
        {"MONEY2", &RuneElement::MONEY2},
        {"CHANCE", &RuneElement::CHANCE},
    };
    return columns;
}
}  // namespace

// "magic" is the base name of both the CSV form and the binary form of this table.
RuneTable::RuneTable() : TableBase("magic", columnList()) {}

RuneTable* RuneTable::instance() {
    static const ve::platform::NeverDestroyed<RuneTable> sInstance([](void* at) { return new (at) RuneTable(); });
    return sInstance.get();
}
