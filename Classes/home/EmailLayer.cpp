/*
 * Runs the mailbox list and the requests behind it. init loads the layout, takes the list and
 * close widgets by tag, and shows the first page of the sorted mails. Three schedules, started in
 * onEnter and stopped in onExit, refresh a snapshot of the player's mails, wait for a requested
 * mail's content and watch attachment requests. Opening a mail asks MailModule for its content
 * when it is not cached, and pollContent reopens it once it is. Taking an attachment deletes the
 * mail only after pollTakes sees the request finish with the clear count unchanged.
 */
#include "Classes/home/EmailLayer.h"

#include "Classes/core/CreateNode.h"
#include "Classes/core/GameLogLayer.h"
#include "Classes/core/LogicPlayer.h"
#include "Classes/core/WaitRequestLayer.h"
#include "Classes/common/ScreenLayout.h"
#include "Classes/home/EmailContentLayer.h"
#include "Classes/home/MailItem.h"
#include "Classes/modules/MailModule.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"

#include <algorithm>

namespace {

// Days since 1970-01-01 to the proleptic Gregorian calendar (exact for any day count).
void civilFromDays(int64_t days, int64_t& year, int& month, int& day)
{
    // The count is moved to a March-based start 719468 days earlier, so each year runs March to
    // February with the leap day last; an era is 146097 days. Traced for day 0: days 719468, era
    // 4, dayOfEra 135080, yearOfEra 369, dayOfYear 306, shifted 10, giving day 1, month 1 and year
    // 369 + 1600 + 1 = 1970.
    days += 719468;
    // Floor division, so a negative day count rounds its era down instead of toward zero.
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t dayOfEra = days - era * 146097;
    // The leap days inside the era are taken out before dividing by 365, giving the year 0..399
    // within the era.
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Month index 0..11 counted from March; the 153-day steps cover five months each.
    const int64_t shifted = (5 * dayOfYear + 2) / 153;
    day = static_cast<int>(dayOfYear - (153 * shifted + 2) / 5 + 1);
    // Indices 10 and 11 are January and February, which fall in the next calendar year.
    month = static_cast<int>(shifted < 10 ? shifted + 3 : shifted - 9);
    year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
}

} // namespace

EmailLayer* EmailLayer::create() { return createNode<EmailLayer>(); }

bool EmailLayer::comesBefore(const PBMailItemWraper& a, const PBMailItemWraper& b)
{
    // Bit 0 of the state marks a read mail, and only that bit is looked at here.
    const bool aUnread = (a.getState() & 1) == 0;
    const bool bUnread = (b.getState() & 1) == 0;
    if (aUnread != bUnread)
        return aUnread;
    // Equal receive times compare false both ways, so the stable_sort in buildSortedList keeps
    // such mails in slot order.
    return a.getRecvTime() > b.getRecvTime();
}

std::string EmailLayer::mailDate(int64_t seconds)
{
    // Floor division: -1 second gives (-1 - 86399) / 86400 = -1, the day before day 0, where plain
    // division would give 0.
    const int64_t days = (seconds >= 0 ? seconds : seconds - 86399) / 86400;
    int64_t year = 0;
    int month = 0;
    int day = 0;
    civilFromDays(days, year, month, day);
    return std::to_string(day) + "/" + std::to_string(month) + "/" + std::to_string(year);
}

std::vector<PBMailItemWraper> EmailLayer::mailSlots()
{
    std::vector<PBMailItemWraper> mails;
    mails.reserve(LogicPlayer::sizeMail());
    for (int i = 0; i < LogicPlayer::sizeMail(); ++i) {
        PBMailItemWraper mail = LogicPlayer::instance().getMail(i);
        // A slot whose mail id is INVALID_ID is empty and skipped.
        if (mail.getMailId() != INVALID_ID)
            mails.push_back(std::move(mail));
    }
    return mails;
}

bool EmailLayer::init()
{
    if (!TouchGroup::init())
        return false;
    ve::ui::TouchGroup* group = ve::ui::TouchGroup::create();
    if (!group)
        return false;
    ScreenLayout layout;
    if (!layout.loadInto(group, LAYOUT_FILE))
        return false;
    addChild(group);
    m_pMailList = dynamic_cast<ve::ui::ListView*>(group->getWidgetByTag(TAG_LIST));
    ve::ui::Widget* close = group->getWidgetByTag(TAG_CLOSE);
    if (!m_pMailList || !close) {
        // Names the first of the two tagged widgets that is missing.
        GAME_LOG("layout %s has no %s", LAYOUT_FILE, m_pMailList ? "close widget (tag 11)" : "list (tag 8)");
        return false;
    }
    m_pMailList->addScrollEventListener(this, scrollvieweventselector(EmailLayer::onListScrolled));
    m_pMailList->setDirection(ve::ui::SCROLLVIEW_DIR_VERTICAL);
    close->setTouchEnabled(true);
    close->addTouchEventListener(this, toucheventselector(EmailLayer::menuEventClose));
    m_emptyNote.build(m_pMailList, EMPTY_KEY);
    m_bIdle = true;
    m_nRequestedMailId = INVALID_ID;
    // The snapshot is filled before any row can be opened, because openMail reports a mail read
    // only when it finds it there.
    refreshSnapshot(0);
    buildSortedList();
    addPage();
    // The note shows only when there is no mail at all.
    m_emptyNote.show(m_vMails.empty());
    return true;
}

void EmailLayer::onEnter()
{
    TouchGroup::onEnter();
    schedule(schedule_selector(EmailLayer::refreshSnapshot), POLL_INTERVAL);
    schedule(schedule_selector(EmailLayer::pollContent), POLL_INTERVAL);
    schedule(schedule_selector(EmailLayer::pollTakes), POLL_INTERVAL);
}

void EmailLayer::onExit()
{
    unschedule(schedule_selector(EmailLayer::refreshSnapshot));
    unschedule(schedule_selector(EmailLayer::pollContent));
    unschedule(schedule_selector(EmailLayer::pollTakes));
    TouchGroup::onExit();
}

void EmailLayer::buildSortedList()
{
    m_vMails = mailSlots();
    std::stable_sort(m_vMails.begin(), m_vMails.end(), comesBefore);
}

void EmailLayer::addPage()
{
    int added = 0;
    // Each call walks the sorted list from its start and skips mails that already have a row, so
    // it adds the next mails in sort order, at most PAGE_ROWS of them.
    for (const PBMailItemWraper& mail : m_vMails) {
        if (added == PAGE_ROWS)
            break;
        if (m_mapMailItems.count(mail.getMailId()))
            continue;
        MailItem* row = MailItem::create();
        // A row that cannot be created ends the page early; the mails after it get rows on a later
        // call.
        if (!row)
            return;
        row->setMailId(mail.getMailId());
        row->getBackground()->setTouchEnabled(true);
        row->getBackground()->addTouchEventListener(this, toucheventselector(EmailLayer::menuEventRow));
        row->setSender(mail.getSender());
        row->setDate(mailDate(mail.getRecvTime()));
        row->setSubject(mail.getSubject());
        // State 0 shows the unread look and 1 the read look; any other state keeps the look the
        // row's layout gives it.
        if (mail.getState() == 0)
            row->setUnread(MailItem::LOOK_UNREAD);
        else if (mail.getState() == 1)
            row->setUnread(MailItem::LOOK_READ);
        m_mapMailItems[mail.getMailId()] = row;
        m_pMailList->appendItem(row);
        ++added;
    }
}

MailItem* EmailLayer::rowOf(int64_t id) const
{
    auto it = m_mapMailItems.find(id);
    return it == m_mapMailItems.end() ? nullptr : it->second;
}

void EmailLayer::onListScrolled(ve::VeObject*, ve::ui::ScrollviewEventType type)
{
    // Only when some mails still have no row.
    if (type == ve::ui::SCROLLVIEW_EVENT_BOUNCE_BOTTOM && m_mapMailItems.size() < m_vMails.size())
        addPage();
}

void EmailLayer::menuEventRow(ve::VeObject* sender, ve::ui::TouchEventType type)
{
    if (type != ve::ui::TOUCH_EVENT_ENDED)
        return;
    // The sender is the row's background image; walking up its parents finds the MailItem that
    // holds it.
    for (auto* node = static_cast<ve::VeNode*>(sender); node; node = node->getParent()) {
        if (auto* row = dynamic_cast<MailItem*>(node)) {
            openMail(row->getMailId());
            return;
        }
    }
}

void EmailLayer::menuEventClose(ve::VeObject*, ve::ui::TouchEventType)
{
    // Closes at the first touch event (touch-down); later events of the same touch do nothing.
    if (m_bClosing)
        return;
    m_bClosing = true;
    retain();
    removeFromParent();
    autorelease();
}

void EmailLayer::openMail(int64_t id)
{
    const SCMailWraper content = MailModule::instance().getMailContent(id);
    // A content whose id differs from the one asked for is not cached yet. It is requested, and
    // m_bIdle false lets pollContent reopen the mail once it arrives.
    if (content.getId() != id) {
        MailModule::instance().requestMailContent(id);
        m_nRequestedMailId = id;
        m_bIdle = false;
        return;
    }
    m_bIdle = true;
    m_nRequestedMailId = id;
    if (EmailContentLayer* letter = EmailContentLayer::create(this, content))
        addChild(letter, Z_CONTENT);
    // Only a mail the snapshot holds as unread is reported read and its row changed to the read
    // look; opening a read mail sends nothing.
    for (const PBMailItemWraper& mail : m_vMailSnapshot) {
        if (mail.getMailId() != id || (mail.getState() & 1) != 0)
            continue;
        MailModule::instance().requestReadMail(id);
        if (MailItem* row = rowOf(id))
            row->setUnread(MailItem::LOOK_READ);
    }
}

void EmailLayer::deleteMail(int64_t id)
{
    MailModule::instance().requestDeleteMail(id);
    // The mail leaves the sorted list and its row at once, without waiting for the server.
    auto mail = std::find_if(m_vMails.begin(), m_vMails.end(),
                             [id](const PBMailItemWraper& m) { return m.getMailId() == id; });
    if (mail != m_vMails.end())
        m_vMails.erase(mail);
    m_emptyNote.show(m_vMails.empty());
    auto row = m_mapMailItems.find(id);
    if (row == m_mapMailItems.end())
        return;
    // A negative index means the row is not in the list; the map entry is dropped either way.
    const int index = m_pMailList->getIndex(row->second);
    if (index >= 0)
        m_pMailList->removeItem(index);
    m_mapMailItems.erase(row);
}

void EmailLayer::takeMail(int64_t id)
{
    const SendResult sent = MailModule::instance().requestFetchMailItem(id);
    if (!sent.sent) {
        GAME_LOG("mail %lld: the attachment request did not go out; the mail stays", static_cast<long long>(id));
        return;
    }
    // The clear count at send time lets pollTakes tell an answered request from one dropped by a
    // reset.
    m_vTakes.push_back({id, sent.seq, WaitRequestLayer::clearCount()});
}

// Runs once from init and then every POLL_INTERVAL while the layer is on screen.
void EmailLayer::refreshSnapshot(float) { m_vMailSnapshot = mailSlots(); }

void EmailLayer::pollContent(float)
{
    if (m_bIdle)
        return;
    // While a content request is open, checked every POLL_INTERVAL until the cache holds that id.
    if (MailModule::instance().getMailContent(m_nRequestedMailId).getId() == m_nRequestedMailId) {
        m_bIdle = true;
        openMail(m_nRequestedMailId);
    }
}

void EmailLayer::pollTakes(float)
{
    for (auto take = m_vTakes.begin(); take != m_vTakes.end();) {
        if (WaitRequestLayer::isRequestInProcess(take->seq)) {
            ++take;
            continue;
        }
        // Copied first, because erase invalidates take and returns the entry after it.
        const PendingTake done = *take;
        take = m_vTakes.erase(take);
        // Left the pending set without an acknowledgement (connection reset, time-out): the
        // server may not have handed the attachment over, so the mail is kept.
        if (done.clears != WaitRequestLayer::clearCount()) {
            GAME_LOG("mail %lld: the attachment was not confirmed; the mail stays", static_cast<long long>(done.mailId));
            continue;
        }
        // The count is unchanged, so the request was answered and the mail goes.
        deleteMail(done.mailId);
    }
}
