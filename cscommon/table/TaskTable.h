/*
 * TaskElement holds one task row with defaults of -1, 0 or empty text, plus a validity flag.
 * TaskTable is keyed by int and renames the TableBase lookups, and its private constructor leaves
 * instance() as the only way to get one.
 */
#pragma once
#include <string>
#include <vector>

#include "cscommon/table/TableBase.h"

// Row of task.csv / task.bin.
class TaskElement {
public:
    // -1 is the only non-zero int default here, which marks an element no row has filled.
    int ID = -1;
    int EXID = 0;
    std::string ICON;
    int OPENRANK1 = 0;
    int OPENRANK2 = 0;
    int TaskType = 0;
    int CONDITIONTYPE = 0;
    std::string DESCRIBEOFTASK;
    int TASKPARA1 = 0;
    int TASKPARA2 = 0;
    int TASKPARA3 = 0;
    std::string TASKNAME;
    std::string TASKDESCRIPITION;
    int REWARD1 = 0;
    int NUM1 = 0;
    int REWARD2 = 0;
    int NUM2 = 0;
    std::string TARGET;
    std::string REMARKS;
    // Starts false and changes only through setIsValidate, so isValidate is how a filled row is
    // told from a default one.
    bool m_bIsValidate = false;

    bool isValidate() const { return m_bIsValidate; }
    void setIsValidate(bool valid) { m_bIsValidate = valid; }
};

class TaskTable : public TableBase<TaskElement, int> {
public:
    static TaskTable* instance();

    // Returns a copy by value, while getAllTaskElement returns a reference into the table's own
    // storage.
    TaskElement getTaskElement(int key) const { return getElement(key); }
    const std::vector<TaskElement>& getAllTaskElement() { return getAllElements(); }
    bool isHasTaskElement(int key) const { return isHasElement(key); }

private:
    TaskTable();
};
