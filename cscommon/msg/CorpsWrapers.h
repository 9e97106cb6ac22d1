/*
 * Builds the guild requests the client sends and reads the guild replies it receives. Each request
 * wrapper keeps the values given to its setters, copies them into a fresh protobuf message in
 * toPB, and toString serializes that message. Each reply wrapper passes raw bytes to parseInto
 * through fromArray and copies the fields out in init. The reply lists are pre-sized in the
 * constructors and refilled by copyFixedRecords with that same length. As a result,
 * SCCorpsDataDetailWraper's skill and shop lists have the lengths PBCorpsDataWraper's setters
 * check.
 */
#pragma once
// Guild (corps) requests and replies. Replies always carry full slot lists (five
// guilds per page, ten skills, three shop entries) so the corps module can hand
// them unchanged to PBCorpsDataWraper.

#include "cscommon/msg/CorpsRecordWrapers.h"
#include "cscommon/msg/netmsg.pb.h"

class CSCorpsRequestDataHeadWraper {
public:
    void setPageIndex(int v) { m_PageIndex = v; }
    // Builds a new message on every call, so one wrapper can be reused by changing its setters and
    // calling toPB or toString again.
    CSCorpsRequestDataHead toPB() const
    {
        CSCorpsRequestDataHead pb;
        pb.set_pageindex(m_PageIndex);
        return pb;
    }
    std::string toString() const { return netsync_detail::serialize(toPB()); }

private:
    // Sent as -1 if setPageIndex is never called.
    int32_t m_PageIndex = -1;
};

class CSCorpsRequestDataDetailWraper {
public:
    void setCorpsId(int64_t v) { m_CorpsId = v; }
    CSCorpsRequestDataDetail toPB() const
    {
        CSCorpsRequestDataDetail pb;
        pb.set_corpsid(m_CorpsId);
        return pb;
    }
    std::string toString() const { return netsync_detail::serialize(toPB()); }

private:
    // Sent as -1 if setCorpsId is never called.
    int64_t m_CorpsId = -1;
};

class CSCorpsOptCreateWraper {
public:
    void setName(const std::string& v) { m_Name = v; }
    CSCorpsOptCreate toPB() const
    {
        CSCorpsOptCreate pb;
        pb.set_name(m_Name);
        return pb;
    }
    std::string toString() const { return netsync_detail::serialize(toPB()); }

private:
    std::string m_Name;
};

class CSCorpsOptSetJobWraper {
public:
    void setMemberId(int64_t v) { m_MemberId = v; }
    void setJob(int v) { m_Job = v; }
    CSCorpsOptSetJob toPB() const
    {
        CSCorpsOptSetJob pb;
        pb.set_memberid(m_MemberId);
        pb.set_job(m_Job);
        return pb;
    }
    std::string toString() const { return netsync_detail::serialize(toPB()); }

private:
    // An unset member id goes out as -1 and an unset job as 0.
    int64_t m_MemberId = -1;
    int32_t m_Job = 0;
};

class CSCorpsOptUpSkillWraper {
public:
    void setSkillType(int v) { m_SkillType = v; }
    void setContributeType(int v) { m_ContributeType = v; }
    CSCorpsOptUpSkill toPB() const
    {
        CSCorpsOptUpSkill pb;
        pb.set_skilltype(m_SkillType);
        pb.set_contributetype(m_ContributeType);
        return pb;
    }
    std::string toString() const { return netsync_detail::serialize(toPB()); }

private:
    // Both types go out as -1 unless their setters are called.
    int32_t m_SkillType = -1;
    int32_t m_ContributeType = -1;
};

class SCCorpsDataHeadWraper {
public:
    // The page starts with kPageSize default entries, so sizeData is 5 even before any reply
    // arrives.
    SCCorpsDataHeadWraper() : m_Data(kPageSize) {}
    bool fromArray(const void* data, int length)
    {
        return netsync_detail::parseInto<SCCorpsDataHead>(*this, data, length);
    }
    void init(const SCCorpsDataHead& pb)
    {
        m_Page = pb.page();
        // copyFixedRecords is given kPageSize, the same length the constructor used, so the page
        // keeps that slot count across replies.
        netsync_detail::copyFixedRecords(m_Data, kPageSize, pb.data());
    }
    int getPage() const { return m_Page; }
    // Returns a copy of the slot after an index check.
    PBCorpsDataBaseWraper getData(int index) const
    {
        WRAPER_CHECK_INDEX(index, m_Data);
        return m_Data[index];
    }
    int sizeData() const { return static_cast<int>(m_Data.size()); }

private:
    // Used for both the initial size and the copy length, so changing it changes both together.
    static constexpr std::size_t kPageSize = 5;

    int32_t m_Page = -1;
    std::vector<PBCorpsDataBaseWraper> m_Data;
};

class SCCorpsDataDetailWraper {
public:
    SCCorpsDataDetailWraper() : m_Skill(CORPS_MAX_SKILL), m_ShopServant(CORPS_SHOP_SERVANT_NUM) {}
    bool fromArray(const void* data, int length)
    {
        return netsync_detail::parseInto<SCCorpsDataDetail>(*this, data, length);
    }
    void init(const SCCorpsDataDetail& pb)
    {
        // A reply without a head resets the head to defaults instead of keeping the previous
        // reply's head. This keeps a reused wrapper from mixing two guilds.
        if (pb.has_head()) m_Head.init(pb.head());
        else m_Head = PBCorpsDataBaseWraper();
        netsync_detail::copyFixedRecords(m_Skill, CORPS_MAX_SKILL, pb.skill());
        netsync_detail::copyFixedRecords(m_ShopServant, CORPS_SHOP_SERVANT_NUM, pb.shopservant());
    }
    const PBCorpsDataBaseWraper& getHead() const { return m_Head; }
    // Returns a reference of exactly CORPS_MAX_SKILL entries, the length
    // PBCorpsDataWraper::setSkill asserts on.
    const std::vector<PBCorpsSkillWraper>& getSkill() const
    {
        VE_ASSERT((int)m_Skill.size() == CORPS_MAX_SKILL, "skill list lost its fixed length");
        return m_Skill;
    }
    const std::vector<PBCorpsShopServantWraper>& getShopServant() const
    {
        VE_ASSERT((int)m_ShopServant.size() == CORPS_SHOP_SERVANT_NUM, "shop list lost its fixed length");
        return m_ShopServant;
    }

private:
    PBCorpsDataBaseWraper m_Head;
    std::vector<PBCorpsSkillWraper> m_Skill;
    std::vector<PBCorpsShopServantWraper> m_ShopServant;
};

class SCCorpsMemberWraper {
public:
    bool fromArray(const void* data, int length)
    {
        return netsync_detail::parseInto<SCCorpsMember>(*this, data, length);
    }
    void init(const SCCorpsMember& pb)
    {
        m_MemberIndex = pb.memberindex();
        m_CorpsId = pb.corpsid();
        // A reply without a member resets the stored member to defaults, with a -1 player id,
        // rather than keeping an older one.
        if (pb.has_member()) m_Member.init(pb.member());
        else m_Member = PBCorpsMemberWraper();
    }
    int getMemberIndex() const { return m_MemberIndex; }
    int64_t getCorpsId() const { return m_CorpsId; }
    const PBCorpsMemberWraper& getMember() const { return m_Member; }

private:
    int32_t m_MemberIndex = -1;
    int64_t m_CorpsId = -1;
    PBCorpsMemberWraper m_Member;
};
