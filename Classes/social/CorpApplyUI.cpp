/*
 * Lists the join requests held in a corps record as rows in a scroll view, with tabs that open the
 * member, science and shop screens. initUI loads the layout and wires the tabs. setCorpsData
 * stores the record and calls buildApplications, which appends rows only for applicants not yet
 * shown and then lays out the whole list again from the top. The stored record is what the science
 * and shop tabs are given.
 */
#include "Classes/social/CorpApplyUI.h"

#include "Classes/common/NumberText.h"
#include "Classes/common/ScreenLayout.h"
#include "Classes/core/CreateNode.h"
#include "Classes/social/ApplyItemUI.h"
#include "Classes/social/CorpsTabs.h"
#include "Classes/social/MemberItemUI.h"
#include "cscommon/table/UITextTableUtil.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TouchGroup.h"

#include <algorithm>

CorpApplyUI* CorpApplyUI::create() { return createNode<CorpApplyUI>(); }

bool CorpApplyUI::init() { return VeLayer::init() && initUI(); }

bool CorpApplyUI::initUI()
{
    m_pGroup = ve::ui::TouchGroup::create();
    ScreenLayout layout;
    // The touch group is made before the layout loads into it; a failed load fails init.
    if (!layout.loadInto(m_pGroup, LAYOUT_FILE))
        return false;
    m_pRoot = layout.root();
    m_pScrollView = layout.find<ve::ui::ScrollView>("myscrollview");
    auto* member = layout.find<ve::ui::ImageView>("memberbtn");
    auto* science = layout.find<ve::ui::ImageView>("sciencebtn");
    auto* shop = layout.find<ve::ui::ImageView>("shopbtn");
    m_pAcceptBtn = layout.find<ve::ui::Button>("surebtn");
    m_pRejectBtn = layout.find<ve::ui::Button>("rejectbtn");
    // Each find above may come back null, and ok() reports whether all of them were found, so no
    // pointer is used before this check.
    if (!layout.ok())
        return false;
    for (ve::ui::ImageView* tab : {member, science, shop})
        tab->setTouchEnabled(true);
    member->addTouchEventListener(this, toucheventselector(CorpApplyUI::onMemberTouched));
    science->addTouchEventListener(this, toucheventselector(CorpApplyUI::onScienceTouched));
    shop->addTouchEventListener(this, toucheventselector(CorpApplyUI::onShopTouched));
    // The accept and reject buttons stay off for the screen's whole life.
    m_pAcceptBtn->setEnabled(false);
    m_pRejectBtn->setEnabled(false);
    addChild(m_pGroup);
    // The list starts with no applicant marked as shown.
    m_vShownIds.clear();
    return true;
}

void CorpApplyUI::setCorpsData(const PBCorpsDataWraper& data)
{
    m_corpsData = data;
    buildApplications();
}

void CorpApplyUI::buildApplications()
{
    UITextTableUtil* texts = UITextTableUtil::instance();
    for (int i = 0; i < m_corpsData.sizeRequestJoinMember(); ++i) {
        const PBCorpsMemberWraper applicant = m_corpsData.getRequestJoinMember(i);
        const int64_t id = applicant.getPlayerId();
        // An id whose low 32 bits are -1 marks an empty slot. An id already in the list is
        // skipped, so calling setCorpsData again with the same record adds no duplicate rows.
        if (static_cast<int32_t>(id) == -1 || std::find(m_vShownIds.begin(), m_vShownIds.end(), id) != m_vShownIds.end())
            continue;
        ApplyItemUI* row = ApplyItemUI::create(ApplyItemUI::LAYOUT_FILE);
        // A row that cannot be created leaves its id unrecorded, so a later call tries that
        // applicant again.
        if (!row)
            continue;
        row->setup();
        row->setName(applicant.getNickName());
        row->setLevel(numberText(applicant.getLevel(), "corps applicant: level"));
        row->setJoinTime(numberText(applicant.getJoinTime(), "corps applicant: join time"));
        const char* key = MemberItemUI::jobKey(applicant.getJob());
        // A job without a text key shows an empty job label.
        row->setJob(*key ? texts->getText(key) : std::string());
        m_vRows.push_back(row);
        m_vShownIds.push_back(id);
    }
    // Three rows give an inner height of 3 × 154 = 462.
    const float height = static_cast<float>(m_vRows.size()) * ROW_PITCH;
    m_pScrollView->setInnerContainerSize(ve::VeSize(LIST_WIDTH, height));
    for (size_t i = 0; i < m_vRows.size(); ++i) {
        // Rows from earlier calls are already in the scroll view and are only moved.
        if (!m_vRows[i]->getParent())
            m_pScrollView->addChild(m_vRows[i]);
        // Rows are laid out top-down: with three rows they sit at y = 308, 154 and 0.
        m_vRows[i]->setPositionY(height - ROW_PITCH - static_cast<float>(i) * ROW_PITCH);
    }
}

void CorpApplyUI::onMemberTouched(ve::VeObject*, ve::ui::TouchEventType type)
{
    // Each tab acts only when a touch ends, that is, on a completed tap.
    if (type == ve::ui::TOUCH_EVENT_ENDED)
        openCorpsMembers();
}

void CorpApplyUI::onScienceTouched(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (type == ve::ui::TOUCH_EVENT_ENDED)
        openCorpsScience(m_corpsData);
}

void CorpApplyUI::onShopTouched(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (type == ve::ui::TOUCH_EVENT_ENDED)
        openCorpsShop(m_corpsData);
}
