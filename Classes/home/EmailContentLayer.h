#pragma once
// A mail opened from the mailbox ("gameui/mail2_1.json"): its subject, text and attachment of
// coins and diamonds. A mail with an attachment can only be taken, which also deletes it; one
// without can only be deleted.
#include "engine/ui/TouchGroup.h"

#include <cstdint>

class EmailLayer;
class SCMailWraper;

class EmailContentLayer : public ve::ui::TouchGroup {
public:
    static constexpr const char* LAYOUT_FILE = "gameui/mail2_1.json";

    static EmailContentLayer* create(EmailLayer* owner, const SCMailWraper& content);

    using TouchGroup::init;
    bool init(EmailLayer* owner, const SCMailWraper& content);

    void menuEventReturn(ve::VeObject* sender, ve::ui::TouchEventType type);
    void menuEventTake(ve::VeObject* sender, ve::ui::TouchEventType type);
    void menuEventDelete(ve::VeObject* sender, ve::ui::TouchEventType type);

    int64_t getMailId() const { return m_nMailId; }

private:
    void close();
    // Closes the pop-up, then hands its mail to the mailbox's action (take or delete).
    void closeAndAct(void (EmailLayer::*action)(int64_t));

    ve::ui::Widget* m_pTakeButton = nullptr;
    ve::ui::Widget* m_pDeleteButton = nullptr;
    int64_t m_nMailId = -1;
    EmailLayer* m_pOwner = nullptr;
    bool m_bClosed = false;
};
