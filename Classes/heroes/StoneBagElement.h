#pragma once
// One cell of the rune picker's list: a rune with its picture, casting cost, level and name,
// and the mark while it stands in one of the array's rune slots. A touch on the cell puts the
// rune into a slot or takes it out.
#include "engine/ui/ImageView.h"

#include <string>

namespace ve::ui {
class Label;
}

class StoneSelLayer;

class StoneBagElement : public ve::ui::ImageView {
public:

    // The cell with `layoutFile` loaded; null, logged, when the file lacks a widget it fills.
    static StoneBagElement* create(const char* layoutFile);
    bool initWithLayout(const char* layoutFile);

    void setPackIndex(int index) { m_nPackIndex = index; }
    int getPackIndex() const { return m_nPackIndex; }
    void setSelected(bool selected) { m_bSelected = selected; }
    bool isSelected() const { return m_bSelected; }
    void setLevel(int level) { m_nLevel = level; }
    void setImage(const std::string& image) { m_strImage = image; }
    void setConsumeType(int type) { m_nConsumeType = type; }
    void setConsumeNum(int num) { m_nConsumeNum = num; }
    void setName(const std::string& name) { m_strName = name; }
    void setOwner(StoneSelLayer* owner) { m_pOwner = owner; }

    // Texts, jewel and the touch area.
    void showContents();
    // The rune's picture.
    void showPicture();
    void updateSelectMark();
    bool hasSelectMark() const { return m_pSelectMark != nullptr; }

    void menuCellEvent(ve::VeObject* sender, ve::ui::TouchEventType type);
    void menuPictureEvent(ve::VeObject* sender, ve::ui::TouchEventType type);

private:
    int m_nPackIndex = 0;
    bool m_bSelected = false;
    int m_nLevel = 0;
    std::string m_strImage;
    int m_nConsumeType = 0;
    int m_nConsumeNum = 0;
    std::string m_strName;
    ve::ui::Widget* m_pLayout = nullptr;
    ve::ui::ImageView* m_pSelectMark = nullptr;
    StoneSelLayer* m_pOwner = nullptr;   // not retained: the picker outlives its list

    ve::ui::ImageView* m_pTouchArea = nullptr;
    ve::ui::ImageView* m_pJewel = nullptr;
    ve::ui::Label* m_pNumber = nullptr;
    ve::ui::Label* m_pLevelLabel = nullptr;
    ve::ui::Label* m_pNameLabel = nullptr;
    ve::ui::ImageView* m_pPicture = nullptr;
};
