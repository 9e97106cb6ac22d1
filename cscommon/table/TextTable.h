/*
 * TextElement pairs an int ID with a SCRIPT string, and TextTable looks rows up by that int
 * through its one instance.
 */
#pragma once
#include <string>
#include <vector>

#include "cscommon/table/TableBase.h"

// Row of text.csv / text.bin.
class TextElement {
public:
    int ID = -1;
    std::string SCRIPT;
    bool m_bIsValidate = false;

    bool isValidate() const { return m_bIsValidate; }
    void setIsValidate(bool valid) { m_bIsValidate = valid; }
};

class TextTable : public TableBase<TextElement, int> {
public:
    static TextTable* instance();

    // A copy is returned, so edits to the result do not reach the table.
    TextElement getTextElement(int key) const { return getElement(key); }
    const std::vector<TextElement>& getAllTextElement() { return getAllElements(); }
    bool isHasTextElement(int key) const { return isHasElement(key); }

private:
    TextTable();
};
