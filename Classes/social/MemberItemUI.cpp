/*
 * Builds a corps member row from its layout file, fills its labels from one member's figures, and
 * reports selection to the owning member screen. setOwner attaches the check box and Image_31
 * handlers, so until it is called, presses do nothing. Both handlers end in setSelected, which
 * hands the player id and the new state to the owner.
 */
#include "Classes/social/MemberItemUI.h"

#include "Classes/common/FittedText.h"
#include "Classes/common/NumberText.h"
#include "Classes/common/ScreenLayout.h"
#include "Classes/core/CreateNode.h"
#include "Classes/social/CorpMemberUI.h"
#include "cscommon/table/UITextTableUtil.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"

MemberItemUI* MemberItemUI::create(const char* layoutFile) { return createWithLayout<MemberItemUI>(layoutFile); }

// All lookups run before layout.ok() gives the result.
bool MemberItemUI::initWithLayout(const char* layoutFile)
{
    ScreenLayout layout;
    if (!loadRow(layout, layoutFile))
        return false;
    m_pBackImage = layout.find<ve::ui::Layout>("backimage");
    m_pName = layout.find<ve::ui::Label>("namelabel");
    m_pLevel = layout.find<ve::ui::Label>("levellabel");
    m_pJob = layout.find<ve::ui::Label>("joblabel");
    m_pContribute = layout.find<ve::ui::Label>("contributelabel");
    m_pDays = layout.find<ve::ui::Label>("dayslabel");
    m_pLastDay = layout.find<ve::ui::Label>("lastdaylabel");
    m_pCheckBox = layout.find<ve::ui::CheckBox>("mycheckbox");
    m_pInfo = layout.find<ve::ui::ImageView>("Image_31");
    return layout.ok();
}

const char* MemberItemUI::jobKey(int job)
{
    // Any job besides 1 to 3 gives an empty key, which setMemberInfo turns into a blank job label.
    switch (job) {
    case 1: return "tuan_zhang";
    case 2: return "fu_tuan_zhang";
    case 3: return "jun_tuan_cheng_yuan";
    default: return "";
    }
}

void MemberItemUI::setMemberInfo(int contribute, const std::string& nickname, short level, short job, int joinTime,
                                 int offlineTime)
{
    m_nContribute = contribute;
    m_strNickname = nickname;
    m_nLevel = level;
    m_nJob = job;
    m_nJoinTime = joinTime;
    m_nOfflineTime = offlineTime;
    // Refilling a row resets its selected flag.
    m_bSelected = false;
    UITextTableUtil* texts = UITextTableUtil::instance();
    setFittedText(m_pName, nickname);
    setNumberLabel(m_pLevel, level, "corps member: level");
    const char* key = jobKey(job);
    m_pJob->setText(*key ? texts->getText(key) : std::string());
    setNumberLabel(m_pContribute, contribute, "corps member: contribution");
    // Truncated: a joinTime of 190000 shows 2.
    setNumberLabel(m_pDays, joinTime / 86400, "corps member: days");
    // Also truncated: an offlineTime of 30000 gives 2.
    setNumberTextLabel(m_pLastDay, offlineTime / 14400, texts->getText("tian_qian_2"), "corps member: last seen");
}

void MemberItemUI::setOwner(CorpMemberUI* owner)
{
    m_pOwner = owner;
    m_pCheckBox->addSelectEventListener(this, checkboxselectedeventselector(MemberItemUI::onCheckBoxSelected));
    m_pInfo->setTouchEnabled(true);
    m_pInfo->addTouchEventListener(this, toucheventselector(MemberItemUI::onInfoTouched));
}

void MemberItemUI::setSelected(bool selected)
{
    m_bSelected = selected;
    if (m_pOwner) {
        // The owner records the change before updateButtons, so the refreshed buttons already
        // count this row.
        m_pOwner->setMemberSelected(m_nPlayerId, selected);
        m_pOwner->updateButtons();
    }
}

void MemberItemUI::onCheckBoxSelected(ve::VeObject*, ve::ui::CheckBoxEventType type)
{
    setSelected(type == ve::ui::CHECKBOX_STATE_EVENT_SELECTED);
}

void MemberItemUI::onInfoTouched(ve::VeObject*, ve::ui::TouchEventType type)
{
    // Only the end of a touch counts; negating the old m_bSelected flips the check box and the row
    // to the same new state.
    if (type != ve::ui::TOUCH_EVENT_ENDED)
        return;
    m_pCheckBox->setSelectedState(!m_bSelected);
    setSelected(!m_bSelected);
}
