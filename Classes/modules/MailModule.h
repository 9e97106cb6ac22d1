#pragma once
// Mail: contents asked for and kept by mail id, mails read, attachments collected, mails
// deleted. The mail headers live in the player model.
#include "Classes/core/IModule.h"
#include "Classes/core/LogicPlayer.h"

#include <map>

class MailModule : public ModuleShell {
public:
    static MailModule& instance();

    SendResult requestMailContent(uint32_t mailId);
    SendResult requestReadMail(uint32_t mailId);
    SendResult requestFetchMailItem(uint32_t mailId);
    // Clears the mail in the player model first, then asks the server to delete it.
    SendResult requestDeleteMail(uint32_t mailId);
    // Contents are kept under the full 64-bit mail id; a 32-bit id finds the mail whose high
    // half is zero.
    SCMailWraper getMailContent(int64_t mailId) const;

    ErrorCode msgMail(const SCMailWraper& msg);

    ErrorCode registerMsg() override;
    MailModule() : ModuleShell(MODULE_MAIL) {}

private:
    std::map<int64_t, SCMailWraper> m_contents;
};
