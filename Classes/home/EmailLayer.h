#pragma once
// The mailbox ("gameui/mail_1.json"): the player's mails, unread first and each group newest
// first, five rows at a time (the next five when the list bounces at its bottom). A mail's text
// and attachment are fetched when it is opened; it is marked read once they have arrived.
#include "Classes/common/EmptyListNote.h"
#include "cscommon/msg/ReportRecordWrapers.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TouchGroup.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace ve::ui {
class ListView;
}

class MailItem;

class EmailLayer : public ve::ui::TouchGroup {
public:
    static constexpr const char* LAYOUT_FILE = "gameui/mail_1.json";
    static constexpr int TAG_LIST = 8;
    static constexpr int TAG_CLOSE = 11;
    static constexpr int PAGE_ROWS = 5;
    static constexpr int Z_CONTENT = 1000;
    static constexpr float POLL_INTERVAL = 0.2f;
    // What the list says while the player has no mail.
    static constexpr const char* EMPTY_KEY = "mei_you_you_jian";

    // Whether mail a is listed before mail b: unread before read, then newer first.
    static bool comesBefore(const PBMailItemWraper& a, const PBMailItemWraper& b);
    // A receive time as its UTC calendar date, "day/month/year".
    static std::string mailDate(int64_t seconds);

    static EmailLayer* create();

    using TouchGroup::init;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void openMail(int64_t id);
    void deleteMail(int64_t id);
    // Asks for the attachment; the mail is deleted once the server has acknowledged that.
    void takeMail(int64_t id);

    void refreshSnapshot(float dt);
    void pollContent(float dt);
    void pollTakes(float dt);

    void menuEventRow(ve::VeObject* sender, ve::ui::TouchEventType type);
    void menuEventClose(ve::VeObject* sender, ve::ui::TouchEventType type);
    void onListScrolled(ve::VeObject* sender, ve::ui::ScrollviewEventType type);

    const std::vector<PBMailItemWraper>& getMails() const { return m_vMails; }
    size_t rowCount() const { return m_mapMailItems.size(); }
    MailItem* rowOf(int64_t id) const;
    bool isIdle() const { return m_bIdle; }

private:
    // The non-empty mail slots of the player data, in slot order.
    static std::vector<PBMailItemWraper> mailSlots();
    void buildSortedList();
    // Up to five rows for mails that have none yet.
    void addPage();

    struct PendingTake {
        int64_t mailId = -1;
        unsigned short seq = 0;
        unsigned int clears = 0;
    };

    bool m_bIdle = true;
    std::vector<PBMailItemWraper> m_vMails;
    std::vector<PBMailItemWraper> m_vMailSnapshot;
    int64_t m_nRequestedMailId = -1;
    ve::ui::ListView* m_pMailList = nullptr;
    EmptyListNote m_emptyNote;
    std::map<int64_t, MailItem*> m_mapMailItems;
    std::vector<PendingTake> m_vTakes;
    bool m_bClosing = false;
};
