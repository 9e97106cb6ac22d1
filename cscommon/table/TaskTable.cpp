/*
 * Binds each task column name to a TaskElement field and hands the list, with the name "task", to
 * TableBase. instance() builds the single TaskTable in place inside a NeverDestroyed holder on its
 * first call.
 */
#include "cscommon/table/TaskTable.h"

namespace {
// Names are matched to the file's header text, not to member names, so header "TASKTPYE" fills
// TaskType. The function-local static exists before the constructor passes it on.
const TableColumns<TaskElement>& columnList() {
    static const TableColumns<TaskElement> columns = {
        {"ID", &TaskElement::ID},
        {"EXID", &TaskElement::EXID},
        {"ICON", &TaskElement::ICON},
        {"OPENRANK1", &TaskElement::OPENRANK1},
        {"OPENRANK2", &TaskElement::OPENRANK2},
        {"TASKTPYE", &TaskElement::TaskType},
        {"CONDITIONTYPE", &TaskElement::CONDITIONTYPE},
        {"DESCRIBEOFTASK", &TaskElement::DESCRIBEOFTASK},
        {"TASKPARA1", &TaskElement::TASKPARA1},
        {"TASKPARA2", &TaskElement::TASKPARA2},
        {"TASKPARA3", &TaskElement::TASKPARA3},
        {"TASKNAME", &TaskElement::TASKNAME},
        {"TASKDESCRIPITION", &TaskElement::TASKDESCRIPITION},
        {"REWARD1", &TaskElement::REWARD1},
        {"NUM1", &TaskElement::NUM1},
        {"REWARD2", &TaskElement::REWARD2},
        {"NUM2", &TaskElement::NUM2},
        {"TARGET", &TaskElement::TARGET},
        {"REMARKS", &TaskElement::REMARKS},
    };
    return columns;
}
}  // namespace

TaskTable::TaskTable() : TableBase("task", columnList()) {}

TaskTable* TaskTable::instance() {
    // The lambda constructs the table in the storage that NeverDestroyed provides, and only the
    // first call does so.
    static const ve::platform::NeverDestroyed<TaskTable> sInstance([](void* at) { return new (at) TaskTable(); });
    return sInstance.get();
}
