/*
 * Turns the mail screens' requests into game messages keyed by a mail id, and keeps each mail
 * content the server sends in a capped map under its full 64-bit id. Every request goes through
 * the sendMail template. Answers reach msgMail only after registerMsg has connected it.
 */
#include "Classes/modules/MailModule.h"

#include "Classes/core/LogicFrame.h"
#include "Classes/modules/ModuleSupport.h"

namespace {
MailModule g_module;

// W is the request wrapper; the message carries nothing but the mail id, and the send result is
// passed back unchanged.
template <class W>
SendResult sendMail(int64_t mailId)
{
    W request;
    request.setMailId(mailId);
    return LogicPlayer::sendGameMsg(request, true);
}
} // namespace

MailModule& MailModule::instance() { return g_module; }

SendResult MailModule::requestMailContent(int64_t mailId) { return sendMail<CSMailGetContentWraper>(mailId); }
SendResult MailModule::requestReadMail(int64_t mailId) { return sendMail<CSMailReadWraper>(mailId); }
SendResult MailModule::requestFetchMailItem(int64_t mailId) { return sendMail<CSMailFetchItemWraper>(mailId); }

// The first header with a matching id is blanked before the send and stays blanked even when the
// send fails; with no match only the request goes out.
SendResult MailModule::requestDeleteMail(int64_t mailId)
{
    LogicPlayer& player = LogicPlayer::instance();
    for (int i = 0; i < LogicPlayer::sizeMail(); ++i) {
        PBMailItemWraper mail = player.getMail(i);
        if (mail.getMailId() == mailId) {
            mail.setMailId(INVALID_ID);
            mail.setState(0);
            mail.setRecvTime(0);
            player.setMail(i, mail);
            break;
        }
    }
    return sendMail<CSMailDeleteWraper>(mailId);
}

SCMailWraper MailModule::getMailContent(int64_t mailId) const
{
    // An unknown id yields a default-made content, and looking it up does not change the record's
    // age in the map.
    const SCMailWraper* content = m_contents.find(mailId);
    return content ? *content : SCMailWraper();
}

// Kept whole; the mail screens lay out what does not fit.
ErrorCode MailModule::msgMail(const SCMailWraper& msg)
{
    // A content arriving again for the same id replaces the old one and makes that record the
    // newest.
    m_contents.write(msg.getId()) = msg;
    return EC_SUCCESS;
}

ErrorCode MailModule::registerMsg()
{
    LogicFrame::instance().getMsgMgr().msgConnect(*this, &MailModule::msgMail);
    return EC_SUCCESS;
}
