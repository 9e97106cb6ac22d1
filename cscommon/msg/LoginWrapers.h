/*
 * Builds the login requests and reads the login replies. Each request wrapper keeps the strings
 * and ids given to its setters and copies them into a new protobuf message on each toPB.
 * CSRegisterAnonymousWraper and CSRequestPlayerDataWraper carry no fields and send an empty
 * message. Each reply wrapper takes raw bytes in fromArray and copies the parsed fields in init.
 * SCLoginSuccessWraper has no fields, so a reply of that type carries no data to the caller.
 */
#pragma once
// Wrappers of the login conversation: login-server requests and answers, the
// game-server login by login id, and the player-data request.

#include "cscommon/msg/WraperSupport.h"
#include "cscommon/msg/netmsg.pb.h"

class CSLoginAnonymousWraper {
public:
    void setId(const std::string& v) { m_Id = v; }
    CSLoginAnonymous toPB() const
    {
        CSLoginAnonymous pb;
        pb.set_id(m_Id);
        return pb;
    }
    std::string toString() const { return netsync_detail::serialize(toPB()); }

private:
    std::string m_Id;
};

class CSRegisterAnonymousWraper {
public:
    // A default-constructed message with no fields set serializes to zero bytes, so nothing but
    // its message id is sent.
    CSRegisterAnonymous toPB() const { return CSRegisterAnonymous(); }
    std::string toString() const { return netsync_detail::serialize(toPB()); }
};

class CSLoginNamePwWraper {
public:
    void setName(const std::string& v) { m_Name = v; }
    void setPw(const std::string& v) { m_Pw = v; }
    CSLoginNamePw toPB() const
    {
        CSLoginNamePw pb;
        pb.set_name(m_Name);
        pb.set_pw(m_Pw);
        return pb;
    }
    std::string toString() const { return netsync_detail::serialize(toPB()); }

private:
    std::string m_Name;
    std::string m_Pw;
};

class CSRegisterWraper {
public:
    void setName(const std::string& v) { m_Name = v; }
    void setPw(const std::string& v) { m_Pw = v; }
    CSRegister toPB() const
    {
        CSRegister pb;
        pb.set_name(m_Name);
        pb.set_pw(m_Pw);
        return pb;
    }
    std::string toString() const { return netsync_detail::serialize(toPB()); }

private:
    std::string m_Name;
    std::string m_Pw;
};

class CSBindNameWraper {
public:
    void setName(const std::string& v) { m_Name = v; }
    void setPw(const std::string& v) { m_Pw = v; }
    // The int is stored as int32_t and sent as 0 if setUserId is never called.
    void setUserId(int v) { m_UserId = v; }
    CSBindName toPB() const
    {
        CSBindName pb;
        pb.set_name(m_Name);
        pb.set_pw(m_Pw);
        pb.set_userid(m_UserId);
        return pb;
    }
    std::string toString() const { return netsync_detail::serialize(toPB()); }

private:
    std::string m_Name;
    std::string m_Pw;
    int32_t m_UserId = 0;
};

// It is catalogued as the first Game-connection request and, unlike the login-server requests, it
// waits for an acknowledgement.
class CSLoginIdWraper {
public:
    void setLoginId(const std::string& v) { m_LoginId = v; }
    void setAccountName(const std::string& v) { m_AccountName = v; }
    void setDistID(int v) { m_DistID = v; }
    CSLoginId toPB() const
    {
        CSLoginId pb;
        pb.set_loginid(m_LoginId);
        pb.set_accountname(m_AccountName);
        pb.set_distid(m_DistID);
        return pb;
    }
    std::string toString() const { return netsync_detail::serialize(toPB()); }

private:
    std::string m_LoginId;
    std::string m_AccountName;
    // Sent as 0 if setDistID is never called. The two strings go out empty if their setters are
    // skipped.
    int32_t m_DistID = 0;
};

class CSRequestPlayerDataWraper {
public:
    CSRequestPlayerData toPB() const { return CSRequestPlayerData(); }
    std::string toString() const { return netsync_detail::serialize(toPB()); }
};

class SCLoginIDWraper {
public:
    bool fromArray(const void* data, int length) { return netsync_detail::parseInto<SCLoginID>(*this, data, length); }
    // Replaces any login id from an earlier reply.
    void init(const SCLoginID& pb) { m_LoginID = pb.loginid(); }
    const std::string& getLoginID() const { return m_LoginID; }

private:
    std::string m_LoginID;
};

class SCAnonymousLoginIDWraper {
public:
    bool fromArray(const void* data, int length)
    {
        return netsync_detail::parseInto<SCAnonymousLoginID>(*this, data, length);
    }
    void init(const SCAnonymousLoginID& pb)
    {
        // Both strings are overwritten together, so they always come from the same reply.
        m_Id = pb.id();
        m_LoginId = pb.loginid();
    }
    const std::string& getId() const { return m_Id; }
    const std::string& getLoginId() const { return m_LoginId; }

private:
    std::string m_Id;
    std::string m_LoginId;
};

class SCLoginFailedWraper {
public:
    bool fromArray(const void* data, int length)
    {
        return netsync_detail::parseInto<SCLoginFailed>(*this, data, length);
    }
    void init(const SCLoginFailed& pb) { m_Reason = pb.reason(); }
    int getReason() const { return m_Reason; }

private:
    // Stays -1 until a failure reply has been parsed.
    int32_t m_Reason = -1;
};

class SCLoginSuccessWraper {
public:
    bool fromArray(const void* data, int length)
    {
        return netsync_detail::parseInto<SCLoginSuccess>(*this, data, length);
    }
    // The parameter is unnamed because nothing is read from it.
    void init(const SCLoginSuccess&) {}
};
