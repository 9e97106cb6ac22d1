/*
 * Declares the guide row, with an int ID and three text columns, and a singleton table whose
 * accessors forward to TableBase by int key.
 */
#pragma once
#include <string>
#include <vector>

#include "cscommon/table/TableBase.h"

// Row of guideid.csv / guideid.bin.
class GuideElement {
public:
    int ID = -1;
    std::string SENTENCE;
    std::string MODEL;
    std::string SOUND;
    // Starts false, so a default-built GuideElement reports itself not valid until
    // setIsValidate(true) is called.
    bool m_bIsValidate = false;

    bool isValidate() const { return m_bIsValidate; }
    void setIsValidate(bool valid) { m_bIsValidate = valid; }
};

class GuideTable : public TableBase<GuideElement, int> {
public:
    static GuideTable* instance();

    GuideElement getGuideElement(int key) const { return getElement(key); }
    const std::vector<GuideElement>& getAllGuideElement() { return getAllElements(); }
    bool isHasGuideElement(int key) const { return isHasElement(key); }

private:
    GuideTable();
};
