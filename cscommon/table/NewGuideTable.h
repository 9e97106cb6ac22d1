/*
 * Declares a newguide row whose fields split into trigger, condition, result and remark groups,
 * and the int-keyed NewGuideTable singleton.
 */
#pragma once
#include <string>
#include <vector>

#include "cscommon/table/TableBase.h"

// Row of newguide.csv / newguide.bin.
class NewGuideElement {
public:
    // GUIDEID starts at -1; the other ints start at 0 and the strings empty.
    int GUIDEID = -1;
    int TRIGGERTYPE = 0;
    // TRIGGERPARA is text, while the trigger type is an int.
    std::string TRIGGERPARA;
    int CONDITIONTYPE = 0;
    int CONDITIONPARA1 = 0;
    int CONDITIONPARA2 = 0;
    int CONDITIONPARA3 = 0;
    int RESULTTYPE = 0;
    // RESULTPARA1 alone among the result parameters is a std::string; RESULTPARA2..RESULTPARA6 are
    // ints.
    std::string RESULTPARA1;
    int RESULTPARA2 = 0;
    int RESULTPARA3 = 0;
    int RESULTPARA4 = 0;
    int RESULTPARA5 = 0;
    int RESULTPARA6 = 0;
    std::string REMARK1;
    std::string REMARK2;
    bool m_bIsValidate = false;

    bool isValidate() const { return m_bIsValidate; }
    void setIsValidate(bool valid) { m_bIsValidate = valid; }
};

class NewGuideTable : public TableBase<NewGuideElement, int> {
public:
    static NewGuideTable* instance();

    NewGuideElement getNewGuideElement(int key) const { return getElement(key); }
    const std::vector<NewGuideElement>& getAllNewGuideElement() { return getAllElements(); }
    bool isHasNewGuideElement(int key) const { return isHasElement(key); }

private:
    NewGuideTable();
};
