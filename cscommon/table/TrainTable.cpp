/*
 * Binds the "train" columns to TrainElement, starting with SEAT, and gives access to one
 * TrainTable built on first call.
 */
#include "cscommon/table/TrainTable.h"

namespace {
const TableColumns<TrainElement>& columnList() {
    // SEAT comes first and has no ID column beside it; RANK, PRICE, TIME and MONEY1..5 follow as
    // plain ints.
    static const TableColumns<TrainElement> columns = {
        {"SEAT", &TrainElement::SEAT},
        {"RANK", &TrainElement::RANK},
        {"PRICE", &TrainElement::PRICE},
        {"TIME", &TrainElement::TIME},
        {"GRASP", &TrainElement::GRASP},
        {"RELIEVE", &TrainElement::RELIEVE},
        {"EXP", &TrainElement::EXP},
        {"MONEY1", &TrainElement::MONEY1},
        {"MONEY2", &TrainElement::MONEY2},
        {"MONEY3", &TrainElement::MONEY3},
        {"MONEY4", &TrainElement::MONEY4},
        {"MONEY5", &TrainElement::MONEY5},
    };
    return columns;
}
}  // namespace

TrainTable::TrainTable() : TableBase("train", columnList()) {}

TrainTable* TrainTable::instance() {
    static const ve::platform::NeverDestroyed<TrainTable> sInstance([](void* at) { return new (at) TrainTable(); });
    return sInstance.get();
}
