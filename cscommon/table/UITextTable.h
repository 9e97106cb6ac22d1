/*
 * UITextElement keys its row by a text ID rather than an int, and UITextTable is therefore a
 * TableBase keyed by std::string.
 */
#pragma once
#include <string>
#include <vector>

#include "cscommon/table/TableBase.h"

// Row of uitext.csv / uitext.bin.
class UITextElement {
public:
    // A string key, empty by default; UITextTableUtil builds singular keys by appending a suffix
    // to it.
    std::string ID;
    std::string SCRIPT;
    bool m_bIsValidate = false;

    bool isValidate() const { return m_bIsValidate; }
    void setIsValidate(bool valid) { m_bIsValidate = valid; }
};

class UITextTable : public TableBase<UITextElement, std::string> {
public:
    static UITextTable* instance();

    // The key is taken by value, so a temporary such as key + suffix can be passed directly.
    UITextElement getUITextElement(std::string key) const { return getElement(key); }
    const std::vector<UITextElement>& getAllUITextElement() { return getAllElements(); }
    bool isHasUITextElement(const std::string& key) const { return isHasElement(key); }

private:
    UITextTable();
};
