#pragma once
// An applicant row of the corps application screen: name, level, join time and job, and a
// selection mark set through its check box or a tap on the row.
#include "Classes/social/LayoutRow.h"
#include "engine/ui/CheckBox.h"

#include <string>

namespace ve::ui {
class Label;
}

class ApplyItemUI : public LayoutRow {
public:
    static constexpr const char* LAYOUT_FILE = "gameui/juntuan_shenqing_liebiao.json";

    static ApplyItemUI* create(const char* layoutFile);
    bool initWithLayout(const char* layoutFile);

    void setup();
    void setName(const std::string& text);
    void setLevel(const std::string& text);
    void setJoinTime(const std::string& text);
    void setJob(const std::string& text);
    bool isSelected() const { return m_bSelected; }

    void onCheckBoxSelected(ve::VeObject* sender, ve::ui::CheckBoxEventType type);
    void onBackTouched(ve::VeObject* sender, ve::ui::TouchEventType type);

private:
    bool m_bSelected = false;
    ve::ui::CheckBox* m_pCheckBox = nullptr;
    ve::ui::Widget* m_pBackImage = nullptr;
    ve::ui::Label* m_pName = nullptr;
    ve::ui::Label* m_pLevel = nullptr;
    ve::ui::Label* m_pJoinTime = nullptr;
    ve::ui::Label* m_pJob = nullptr;
};
