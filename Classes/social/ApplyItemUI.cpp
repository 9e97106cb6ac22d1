/*
 * Builds one applicant row from a layout file, keeps pointers to its check box, background and
 * four labels, and tracks whether the row is selected. initWithLayout must succeed before setup,
 * which wires the check box and background listeners; both input paths update the same m_bSelected
 * flag, and the setters only write label text.
 */
#include "Classes/social/ApplyItemUI.h"

#include "Classes/common/FittedText.h"
#include "Classes/common/ScreenLayout.h"
#include "Classes/core/CreateNode.h"
#include "engine/ui/Label.h"

ApplyItemUI* ApplyItemUI::create(const char* layoutFile) { return createWithLayout<ApplyItemUI>(layoutFile); }

bool ApplyItemUI::initWithLayout(const char* layoutFile)
{
    ScreenLayout layout;
    if (!loadRow(layout, layoutFile))
        return false;
    m_pCheckBox = layout.find<ve::ui::CheckBox>("mycheckbox");
    m_pBackImage = layout.find<ve::ui::ImageView>("backimage");
    m_pName = layout.find<ve::ui::Label>("namelabel");
    m_pLevel = layout.find<ve::ui::Label>("levellabel");
    m_pJoinTime = layout.find<ve::ui::Label>("jointime");
    m_pJob = layout.find<ve::ui::Label>("joblabel");
    return layout.ok();
}

// Resets the selection before the listeners are attached; it dereferences the widget pointers that
// initWithLayout found.
void ApplyItemUI::setup()
{
    m_bSelected = false;
    m_pCheckBox->addSelectEventListener(this, checkboxselectedeventselector(ApplyItemUI::onCheckBoxSelected));
    m_pBackImage->setTouchEnabled(true);
    m_pBackImage->addTouchEventListener(this, toucheventselector(ApplyItemUI::onBackTouched));
}

void ApplyItemUI::setName(const std::string& text) { setFittedText(m_pName, text); }
void ApplyItemUI::setLevel(const std::string& text) { m_pLevel->setText(text); }
void ApplyItemUI::setJoinTime(const std::string& text) { m_pJoinTime->setText(text); }
void ApplyItemUI::setJob(const std::string& text) { m_pJob->setText(text); }

void ApplyItemUI::onCheckBoxSelected(ve::VeObject*, ve::ui::CheckBoxEventType type)
{
    m_bSelected = type == ve::ui::CHECKBOX_STATE_EVENT_SELECTED;
}

void ApplyItemUI::onBackTouched(ve::VeObject*, ve::ui::TouchEventType type)
{
    // Only the end of a touch toggles, so one tap flips the selection once rather than on both
    // press and release.
    if (type != ve::ui::TOUCH_EVENT_ENDED)
        return;
    m_bSelected = !m_bSelected;
    m_pCheckBox->setSelectedState(m_bSelected);
}
