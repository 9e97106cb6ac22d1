/*
 * Maps the servantmodel columns to ModelElement members and constructs the ModelTable singleton.
 * The table stem is servantmodel, not model.
 */
#include "cscommon/table/ModelTable.h"

namespace {
const TableColumns<ModelElement>& columnList() {
    static const TableColumns<ModelElement> columns = {
        {"ID", &ModelElement::ID},
        {"NAME", &ModelElement::NAME},
        {"HEAD", &ModelElement::HEAD, "headshow/"},
        {"MODEL", &ModelElement::MODEL},
        {"SOUND", &ModelElement::SOUND, "sound/"},
        {"DIRECTION", &ModelElement::DIRECTION},
        {"STARTATTACKTIME1", &ModelElement::STARTATTACKTIME1},
        {"STARTATTACKTIME2", &ModelElement::STARTATTACKTIME2},
        {"TONE", &ModelElement::TONE},
        {"JOB", &ModelElement::JOB},
        {"HEIGHT", &ModelElement::HEIGHT},
        {"OFSIZE", &ModelElement::OFSIZE},
    };
    return columns;
}
}  // namespace

ModelTable::ModelTable() : TableBase("servantmodel", columnList()) {}

ModelTable* ModelTable::instance() {
    static const ve::platform::NeverDestroyed<ModelTable> sInstance([](void* at) { return new (at) ModelTable(); });
    return sInstance.get();
}
