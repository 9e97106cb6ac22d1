#pragma once
// Mail: contents asked for and kept by mail id, mails read, attachments collected, mails
// deleted. The mail headers live in the player model. Mail ids keep all 64 bits; contents are
// kept for the newest MAX_QUEUED_RESULTS mail ids.
#include "Classes/core/IModule.h"
#include "Classes/core/LogicPlayer.h"
#include "Classes/modules/ModuleSupport.h"

class MailModule : public ModuleShell {
public:
    static MailModule& instance();

    SendResult requestMailContent(int64_t mailId);
    SendResult requestReadMail(int64_t mailId);
    SendResult requestFetchMailItem(int64_t mailId);
    // Clears the mail in the player model first, then asks the server to delete it.
    SendResult requestDeleteMail(int64_t mailId);
    // Contents are kept under the full 64-bit mail id.
    SCMailWraper getMailContent(int64_t mailId) const;

    ErrorCode msgMail(const SCMailWraper& msg);

    ErrorCode registerMsg() override;
    MailModule() : ModuleShell(MODULE_MAIL) {}

private:
    qx::CappedMap<int64_t, SCMailWraper> m_contents{"mail contents"};
};
