/*
 * Shows a member's view of their corps. It asks the corps module for the record, then polls that
 * module's copy every 0.2 s. A small state value drives the screen: 0 before the request, 1 while
 * it waits for the record to hold a real corps id and the player's own entry, and 2 once it does.
 * In state 2 each tick passes the current record to buildMembers. That fills the header once and
 * appends a row for each member not yet shown. Selected rows feed updateButtons. The action
 * handlers send requests and change the rows right away, without waiting for the server.
 */
#include "Classes/social/CorpMemberUI.h"

#include "Classes/common/FittedText.h"
#include "Classes/common/NumberText.h"
#include "Classes/common/ScreenLayout.h"
#include "Classes/core/CreateNode.h"
#include "Classes/core/LogicPlayer.h"
#include "Classes/modules/CorpsModule.h"
#include "Classes/modules/FriendModule.h"
#include "Classes/social/CorpsTabs.h"
#include "Classes/social/MemberItemUI.h"
#include "Classes/social/SocialRules.h"
#include "cscommon/table/CorpsTable.h"
#include "engine/actions/VeActionInterval.h"
#include "engine/actions/VeActionProperty.h"
#include "engine/render/VeSprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Label.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TouchGroup.h"

#include <algorithm>
#include <map>

namespace {
// Empty member slots carry -1 in the low 32 bits of their id.
bool isEmptyMember(int64_t id) { return static_cast<int32_t>(id) == -1; }
} // namespace

CorpMemberUI* CorpMemberUI::create() { return createNode<CorpMemberUI>(); }

bool CorpMemberUI::init() { return VeLayer::init() && initUI(); }

bool CorpMemberUI::initUI()
{
    ScreenLayout layout;
    m_pGroup = layout.loadIntoNewGroup(this, LAYOUT_FILE);
    if (!m_pGroup)
        return false;
    m_pRoot = layout.root();
    m_pKickBtn = layout.find<ve::ui::Button>("kickoutbtn");
    m_pSetDeputyBtn = layout.find<ve::ui::Button>("setsecbtn");
    m_pRemoveDeputyBtn = layout.find<ve::ui::Button>("removesecbtn");
    m_pAddFriendBtn = layout.find<ve::ui::Button>("addfriendbtn");
    // The close button and the tabs are needed only to wire them, so they are kept as locals.
    auto* close = layout.find<ve::ui::Button>("closebtn");
    auto* science = layout.find<ve::ui::ImageView>("sciencebtn");
    auto* shop = layout.find<ve::ui::ImageView>("shopbtn");
    auto* apply = layout.find<ve::ui::ImageView>("applybtn");
    // The header's widgets, filled when the record arrives.
    layout.find<ve::ui::Label>("namelabel");
    layout.find<ve::ui::LoadingBar>("myprogress");
    layout.find<ve::ui::Label>("levellabel");
    layout.find<ve::ui::Label>("moneylabel");
    layout.find<ve::ui::Label>("countlabel");
    layout.find<ve::ui::Label>("ranklabel");
    layout.find<ve::ui::ScrollView>("myscrollview");
    layout.find<ve::ui::ImageView>("corpicon");
    if (!layout.ok())
        return false;

    m_pLoading = ve::VeSprite::create("corpsystem/load.png");
    if (!m_pLoading)
        return false;
    // The spinner turns 90 degrees every half second, forever. It is drawn at z 1000, above the
    // layout, and is shown only in state 1.
    m_pLoading->setPosition(ve::VePoint(512, 307));
    m_pLoading->runAction(ve::VeRepeatForever::create(ve::VeRotateBy::create(0.5f, 90)));
    m_pLoading->setVisible(false);
    m_pRoot->addNode(m_pLoading, 1000);

    // The actions start off; updateButtons turns them on to match the selection.
    for (ve::ui::Button* action : {m_pKickBtn, m_pSetDeputyBtn, m_pRemoveDeputyBtn, m_pAddFriendBtn})
        action->setEnabled(false);
    m_pKickBtn->addTouchEventListener(this, toucheventselector(CorpMemberUI::onKickOutTouched));
    m_pSetDeputyBtn->addTouchEventListener(this, toucheventselector(CorpMemberUI::onSetDeputyTouched));
    m_pRemoveDeputyBtn->addTouchEventListener(this, toucheventselector(CorpMemberUI::onRemoveDeputyTouched));
    m_pAddFriendBtn->addTouchEventListener(this, toucheventselector(CorpMemberUI::onAddFriendTouched));
    close->addTouchEventListener(this, toucheventselector(CorpMemberUI::onCloseTouched));
    for (ve::ui::ImageView* tab : {science, shop, apply})
        tab->setTouchEnabled(true);
    science->addTouchEventListener(this, toucheventselector(CorpMemberUI::onScienceTouched));
    shop->addTouchEventListener(this, toucheventselector(CorpMemberUI::onShopTouched));
    apply->addTouchEventListener(this, toucheventselector(CorpMemberUI::onApplyTouched));

    m_nState = 0;
    m_vShownIds.clear();
    m_nCorpsId = LogicPlayer::instance().getCorpsId();
    // The request goes out before state becomes 1, so the first poll already expects an answer.
    CorpsModule::instance().requestCorpsDetail(m_nCorpsId);
    m_nState = 1;
    m_bSelfFound = false;
    m_bHeaderPending = true;
    m_nMyJob = 0;
    // Polling repeats for the life of the layer and does not stop in state 2.
    schedule(schedule_selector(CorpMemberUI::updateCorpsData), 0.2f);
    return true;
}

void CorpMemberUI::updateCorpsData(float)
{
    // Waiting: the player's job is read from their own entry in the record. The screen moves on
    // only when the corps id is real and that entry has been found.
    if (m_nState == 1) {
        m_pLoading->setVisible(true);
        m_corpsData = CorpsModule::instance().getCorpsData(m_nCorpsId);
        const int64_t ownId = LogicPlayer::instance().getBaseId();
        for (int i = 0; i < m_corpsData.sizeMember(); ++i) {
            const PBCorpsMemberWraper member = m_corpsData.getMember(i);
            if (!isEmptyMember(member.getPlayerId()) && member.getPlayerId() == ownId) {
                m_nMyJob = static_cast<short>(member.getJob());
                m_bSelfFound = true;
            }
        }
        if (!isEmptyMember(m_corpsData.getBaseData().getCorpsId()) && m_bSelfFound) {
            m_nState = 2;
            m_pLoading->setVisible(false);
        }
    } else if (m_nState == 2) {
        m_corpsData = CorpsModule::instance().getCorpsData(m_nCorpsId);
        buildMembers(m_corpsData, m_nMyJob);
    }
}

void CorpMemberUI::buildMembers(const PBCorpsDataWraper& data, short myJob)
{
    // The header is filled from the first record only, even though later ticks pass newer ones.
    if (m_bHeaderPending) {
        m_corpsBase = data.getBaseData();
        const CorpsElement element = CorpsTable::instance()->getCorpsElement(m_corpsBase.getLevel());
        auto* group = m_pGroup;
        auto label = [group](const char* name) { return static_cast<ve::ui::Label*>(group->getWidgetByName(name)); };
        setFittedText(label("namelabel"), m_corpsBase.getName());
        // A level without a table row, or a row without experience, shows an empty bar.
        const int percent = element.isValidate() && element.LV1 > 0
                                ? static_cast<int>(static_cast<double>(m_corpsBase.getExp()) / element.LV1 * 100)
                                : 0;
        static_cast<ve::ui::LoadingBar*>(group->getWidgetByName("myprogress"))->setPercent(percent);
        setNumberLabel(label("levellabel"), m_corpsBase.getLevel(), "corps: level");
        setNumberLabel(label("moneylabel"), m_corpsBase.getCoin(), "corps: funds");
        if (element.isValidate())
            setNumberPairLabel(label("countlabel"), m_corpsBase.getMember(), element.TO1, "corps: members");
        else
            setNumberLabel(label("countlabel"), m_corpsBase.getMember(), "corps: members");
        setNumberLabel(label("ranklabel"), m_corpsBase.getRank(), "corps: rank");
        m_pScrollView = static_cast<ve::ui::ScrollView*>(group->getWidgetByName("myscrollview"));
        // The list's height comes from the header's member count, not from the rows that end up
        // built; a negative count is treated as zero.
        const int members = std::max(0, m_corpsBase.getMember());
        m_pScrollView->setInnerContainerSize(ve::VeSize(LIST_WIDTH, members * ROW_PITCH));
        // The first row goes one pitch below the top: 5 members give height 770 and a first row at
        // 616.
        m_nNextRowY = static_cast<int>(m_pScrollView->getInnerContainerSize().height) - static_cast<int>(ROW_PITCH);
        const int level = m_corpsBase.getLevel();
        // Only levels 1 to 10 have a corps icon; other levels keep the layout's own picture.
        if (level >= 1 && level <= 10) {
            static_cast<ve::ui::ImageView*>(group->getWidgetByName("corpicon"))
                ->loadTexture(("corpsystem/ic" + std::to_string(level) + ".png").c_str());
        }
        m_bHeaderPending = false;
    }
    m_nMyJob = myJob;
    m_corpsData = data;
    const int64_t ownId = LogicPlayer::instance().getBaseId();
    for (int i = 0; i < data.sizeMember(); ++i) {
        const PBCorpsMemberWraper member = data.getMember(i);
        const int64_t id = member.getPlayerId();
        if (isEmptyMember(id))
            continue;
        // The player's job is taken again from the newest record before rows are built.
        if (id == ownId)
            m_nMyJob = static_cast<short>(member.getJob());
        // Members with no job get no row, and ids already shown are never added twice.
        if (member.getJob() == SocialRules::JOB_NONE ||
            std::find(m_vShownIds.begin(), m_vShownIds.end(), id) != m_vShownIds.end())
            continue;
        MemberItemUI* row = MemberItemUI::create(MemberItemUI::LAYOUT_FILE);
        if (!row)
            continue;
        row->setPlayerId(id);
        row->setMemberInfo(member.getContribute(), member.getNickName(), static_cast<short>(member.getLevel()),
                           static_cast<short>(member.getJob()), member.getJoinTime(), member.getOfflineTime());
        row->setOwner(this);
        m_pScrollView->addChild(row);
        // Each new row goes one pitch below the one before, counting down from the top position
        // set with the header.
        row->setPositionY(static_cast<float>(m_nNextRowY));
        m_nNextRowY -= static_cast<int>(ROW_PITCH);
        m_vShownIds.push_back(id);
        m_vRows.push_back(row);
    }
}

void CorpMemberUI::relayoutMembers()
{
    // After rows are removed, the survivors are packed from the top. Three rows give height 462
    // and positions 308, 154 and 0.
    m_pScrollView->setInnerContainerSize(ve::VeSize(LIST_WIDTH, m_vRows.size() * ROW_PITCH));
    const float top = m_pScrollView->getInnerContainerSize().height - ROW_PITCH;
    for (size_t i = 0; i < m_vRows.size(); ++i)
        m_vRows[i]->setPositionY(top - static_cast<float>(i) * ROW_PITCH);
}

MemberItemUI* CorpMemberUI::rowOf(int64_t playerId) const
{
    // A linear search of the shown rows; null means no row for that id.
    for (MemberItemUI* row : m_vRows) {
        if (row->getPlayerId() == playerId)
            return row;
    }
    return nullptr;
}

void CorpMemberUI::setMemberSelected(int64_t playerId, bool selected)
{
    // Selecting appends the id; deselecting removes every copy of it.
    if (selected)
        m_vSelection.push_back(playerId);
    else
        m_vSelection.erase(std::remove(m_vSelection.begin(), m_vSelection.end(), playerId), m_vSelection.end());
}

void CorpMemberUI::updateButtons()
{
    std::map<int64_t, int> jobs;
    // Each shown row adds its id and job. emplace keeps the first job if an id appears twice.
    for (MemberItemUI* row : m_vRows)
        jobs.emplace(row->getPlayerId(), row->getJob());
    // Whether each action is allowed comes from SocialRules::memberButtons, given the player's
    // job, their own id, the selection and the rows' jobs.
    const SocialRules::MemberButtons on =
        SocialRules::memberButtons(m_nMyJob, LogicPlayer::instance().getBaseId(), m_vSelection, jobs);
    m_pKickBtn->setEnabled(on.kick);
    m_pSetDeputyBtn->setEnabled(on.setDeputy);
    m_pRemoveDeputyBtn->setEnabled(on.removeDeputy);
    m_pAddFriendBtn->setEnabled(on.addFriend);
}

void CorpMemberUI::onKickOutTouched(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (type != ve::ui::TOUCH_EVENT_ENDED)
        return;
    // Selected ids without a row are skipped. Each kicked row leaves the list and the scene at
    // once, and then its request is sent.
    for (int64_t id : m_vSelection) {
        MemberItemUI* row = rowOf(id);
        if (!row)
            continue;
        // The row is taken out of m_vRows before it leaves its parent, so the list never holds a
        // row that is no longer on screen.
        m_vRows.erase(std::find(m_vRows.begin(), m_vRows.end(), row));
        row->removeFromParent();
        CorpsModule::instance().requestKickMember(id);
    }
    // The list is re-laid out and the selection emptied only when something was selected.
    if (!m_vSelection.empty()) {
        relayoutMembers();
        m_vSelection.clear();
    }
}

void CorpMemberUI::onSetDeputyTouched(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (type != ve::ui::TOUCH_EVENT_ENDED)
        return;
    for (int64_t id : m_vSelection) {
        // The row is marked deputy at once, and the selection stays as it was.
        if (MemberItemUI* row = rowOf(id)) {
            CorpsModule::instance().requestSetDeputy(id);
            row->markDeputy();
        }
    }
}

void CorpMemberUI::onRemoveDeputyTouched(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (type != ve::ui::TOUCH_EVENT_ENDED)
        return;
    for (int64_t id : m_vSelection) {
        if (MemberItemUI* row = rowOf(id)) {
            CorpsModule::instance().requestRemoveDeputy(id);
            // The row goes back to plain member at once, and the request is sent without waiting.
            row->markMember();
        }
    }
}

void CorpMemberUI::onAddFriendTouched(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (type != ve::ui::TOUCH_EVENT_ENDED)
        return;
    for (int64_t id : m_vSelection) {
        // Friend requests go only to ids that still have a row.
        if (rowOf(id))
            FriendModule::instance().requestAddFriend(id);
    }
}

void CorpMemberUI::onCloseTouched(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (type == ve::ui::TOUCH_EVENT_ENDED)
        closeCorpsScreen();
}

void CorpMemberUI::onScienceTouched(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (type == ve::ui::TOUCH_EVENT_ENDED)
        openCorpsScience(m_corpsData);
}

void CorpMemberUI::onShopTouched(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (type == ve::ui::TOUCH_EVENT_ENDED)
        openCorpsShop(m_corpsData);
}

void CorpMemberUI::onApplyTouched(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (type == ve::ui::TOUCH_EVENT_ENDED)
        openCorpsApplications(m_corpsData);
}
