#pragma once
// One material candidate of the level-up: the hero's card with a check box that shows whether
// it is ticked. The cell keeps only the hero's pack index.
#include "Classes/core/LogicServant.h"
#include "engine/ui/Layout.h"

#include <vector>

namespace ve::ui {
class CheckBox;
class ImageView;
} // namespace ve::ui

class SelectMaterialForUpLevelLayer;

class SelectMaterialForUpLevelWidget : public ve::ui::Layout {
public:
    static constexpr const char* LAYOUT_FILE = "gameui/selectmaterialforuplevelwidget.json";

    static SelectMaterialForUpLevelWidget* create(const LogicServant& servant);
    bool init(const LogicServant& servant);

    bool isSelected() const { return m_bSelected; }
    void setSelected(bool selected);
    int getPackIndex() const { return m_nPackIndex; }
    void setBgTouchEnabled(bool enabled);
    // The picker that decides whether another tick is allowed; none allows any.
    void setOwner(SelectMaterialForUpLevelLayer* owner) { m_pOwner = owner; }
    ve::ui::ImageView* getBackground() const { return m_pBackground; }

    void menuEventSelect(ve::VeObject* sender, ve::ui::TouchEventType type);

private:
    using Layout::init;

    ve::ui::ImageView* m_pBackground = nullptr;
    ve::ui::ImageView* m_pPortrait = nullptr;
    ve::ui::Widget* m_pRootWidget = nullptr;
    std::vector<int> m_vSkillIds;
    std::vector<ve::ui::ImageView*> m_vSkillIcons;
    int m_nPackIndex = -1;
    bool m_bSelected = false;
    ve::ui::CheckBox* m_pCheckBox = nullptr;
    SelectMaterialForUpLevelLayer* m_pOwner = nullptr;
};
