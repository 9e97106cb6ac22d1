/*
 * Reads server notices, tips and mail from raw bytes, and builds the four mail requests that name
 * a mail by its 64-bit id. Each reply wrapper's fromArray passes the bytes to parseInto, and its
 * init copies the fields. The -1 defaults stay in place until init runs. The id returned by
 * SCMailWraper::getId has the same int64_t type that each setMailId takes.
 */
#pragma once
// Wrappers of server notices and tips, and of the mail conversation.

#include "cscommon/msg/WraperSupport.h"
#include "cscommon/msg/netmsg.pb.h"

class SCNoticeWraper {
public:
    bool fromArray(const void* data, int length) { return netsync_detail::parseInto<SCNotice>(*this, data, length); }
    void init(const SCNotice& pb)
    {
        // Both values are replaced together, so type and data always come from the same notice.
        m_Type = pb.type();
        m_Data = pb.data();
    }
    int getType() const { return m_Type; }
    int getData() const { return m_Data; }

private:
    int32_t m_Type = -1;
    int32_t m_Data = -1;
};

class SCTipWraper {
public:
    bool fromArray(const void* data, int length) { return netsync_detail::parseInto<SCTip>(*this, data, length); }
    void init(const SCTip& pb) { m_Tip = pb.tip(); }
    int getTip() const { return m_Tip; }

private:
    int32_t m_Tip = -1;
};

class SCMailWraper {
public:
    bool fromArray(const void* data, int length) { return netsync_detail::parseInto<SCMail>(*this, data, length); }
    // Copies every field, including the three strings, so the mail stays readable after the
    // message is gone.
    void init(const SCMail& pb)
    {
        m_Id = pb.id();
        m_Time = pb.time();
        m_Subject = pb.subject();
        m_Sender = pb.sender();
        m_Content = pb.content();
        m_Coin = pb.coin();
        m_Diamond = pb.diamond();
        m_Servant = pb.servant();
    }
    int64_t getId() const { return m_Id; }
    const std::string& getSubject() const { return m_Subject; }
    const std::string& getContent() const { return m_Content; }
    const std::string& getSender() const { return m_Sender; }
    int getCoin() const { return m_Coin; }
    int getDiamond() const { return m_Diamond; }
    // These setters overwrite only the copies held here. The parsed message is not kept.
    void setSubject(const std::string& v) { m_Subject = v; }
    void setSender(const std::string& v) { m_Sender = v; }
    void setContent(const std::string& v) { m_Content = v; }

private:
    int64_t m_Id = -1;
    int32_t m_Time = 0;
    std::string m_Subject;
    std::string m_Sender;
    std::string m_Content;
    int32_t m_Coin = 0;
    int32_t m_Diamond = 0;
    int32_t m_Servant = -1;
};

// The four mail requests differ only in their message id.
class CSMailGetContentWraper {
public:
    void setMailId(int64_t v) { m_MailId = v; }
    CSMailGetContent toPB() const
    {
        CSMailGetContent pb;
        pb.set_mailid(m_MailId);
        return pb;
    }
    std::string toString() const { return netsync_detail::serialize(toPB()); }

private:
    // Sent as -1 if setMailId is never called. The same holds for the other three mail requests.
    int64_t m_MailId = -1;
};

class CSMailFetchItemWraper {
public:
    void setMailId(int64_t v) { m_MailId = v; }
    CSMailFetchItem toPB() const
    {
        CSMailFetchItem pb;
        pb.set_mailid(m_MailId);
        return pb;
    }
    std::string toString() const { return netsync_detail::serialize(toPB()); }

private:
    int64_t m_MailId = -1;
};

class CSMailReadWraper {
public:
    void setMailId(int64_t v) { m_MailId = v; }
    CSMailRead toPB() const
    {
        CSMailRead pb;
        pb.set_mailid(m_MailId);
        return pb;
    }
    std::string toString() const { return netsync_detail::serialize(toPB()); }

private:
    int64_t m_MailId = -1;
};

class CSMailDeleteWraper {
public:
    void setMailId(int64_t v) { m_MailId = v; }
    CSMailDelete toPB() const
    {
        CSMailDelete pb;
        pb.set_mailid(m_MailId);
        return pb;
    }
    std::string toString() const { return netsync_detail::serialize(toPB()); }

private:
    int64_t m_MailId = -1;
};
