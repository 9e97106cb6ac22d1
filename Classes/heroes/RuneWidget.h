#pragma once
// One row of the rune forge's and rune upgrade's lists: a rune's picture, name, level and
// effect, a selection mark and a count badge. The screens make the row's background take
// touches and tell the rows apart by the number they store in it.
#include "engine/ui/Layout.h"

namespace ve::ui {
class ImageView;
class Label;
} // namespace ve::ui

class RuneWidget : public ve::ui::Layout {
public:
    static constexpr const char* LAYOUT_FILE = "gameui/runelistitem.json";

    // Null, logged, when the row's layout lacks a widget it fills.
    static RuneWidget* create(int runeId);
    using Layout::init;
    bool init(int runeId);

    void setSelected(bool selected);
    // 0 hides the count and its badge; any other count shows "x" and the count.
    void setNum(int count);
    int getRuneId() const { return m_nRuneId; }
    ve::ui::ImageView* getImageBg() const { return m_pImageBg; }
    bool isSelectedShown() const;

private:
    ve::ui::ImageView* m_pImageBg = nullptr;
    ve::ui::ImageView* m_pImageSelected = nullptr;
    ve::ui::Label* m_pLabelNum = nullptr;
    ve::ui::ImageView* m_pImageNumBg = nullptr;
    int m_nRuneId = 0;
};
