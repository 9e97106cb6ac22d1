/*
 * Lists the newguide columns for NewGuideElement and builds the NewGuideTable singleton. The
 * columns form a trigger, a condition with three parameters, a result with six parameters, and two
 * remarks.
 */
#include "cscommon/table/NewGuideTable.h"

namespace {
const TableColumns<NewGuideElement>& columnList() {
    // Sixteen entries, in NewGuideElement's member order. TRIGGERPARA, RESULTPARA1 and both
    // remarks are text; the rest are ints.
    static const TableColumns<NewGuideElement> columns = {
        {"GUIDEID", &NewGuideElement::GUIDEID},
        {"TRIGGERTYPE", &NewGuideElement::TRIGGERTYPE},
        {"TRIGGERPARA", &NewGuideElement::TRIGGERPARA},
        {"CONDITIONTYPE", &NewGuideElement::CONDITIONTYPE},
        {"CONDITIONPARA1", &NewGuideElement::CONDITIONPARA1},
        {"CONDITIONPARA2", &NewGuideElement::CONDITIONPARA2},
        {"CONDITIONPARA3", &NewGuideElement::CONDITIONPARA3},
        {"RESULTTYPE", &NewGuideElement::RESULTTYPE},
        {"RESULTPARA1", &NewGuideElement::RESULTPARA1},
        {"RESULTPARA2", &NewGuideElement::RESULTPARA2},
        {"RESULTPARA3", &NewGuideElement::RESULTPARA3},
        {"RESULTPARA4", &NewGuideElement::RESULTPARA4},
        {"RESULTPARA5", &NewGuideElement::RESULTPARA5},
        {"RESULTPARA6", &NewGuideElement::RESULTPARA6},
        {"REMARK1", &NewGuideElement::REMARK1},
        {"REMARK2", &NewGuideElement::REMARK2},
    };
    return columns;
}
}  // namespace

// The newguide stem sets this table apart from the guideid stem GuideTable uses.
NewGuideTable::NewGuideTable() : TableBase("newguide", columnList()) {}

NewGuideTable* NewGuideTable::instance() {
    static const ve::platform::NeverDestroyed<NewGuideTable> sInstance([](void* at) { return new (at) NewGuideTable(); });
    return sInstance.get();
}
