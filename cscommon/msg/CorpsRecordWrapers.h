/*
 * Holds one guild's data on the client as plain copies of protobuf records. PBCorpsDataBaseWraper
 * and PBCorpsMemberWraper copy their fields out of an already parsed message through init or
 * assignment. The skill and shop wrappers can also parse themselves from raw bytes.
 * PBCorpsDataWraper gathers these pieces into one object. Its four lists are sized once in the
 * constructor, and its setters either replace a whole list after VE_ASSERT compares lengths or
 * write a single slot after an index check.
 */
#pragma once
// Guild (corps) record wrappers. PBCorpsDataWraper is the client's picture of one
// guild: fixed slot lists filled piece by piece from detail and member replies;
// it is never converted to or from a message.

#include "cscommon/msg/WraperSupport.h"
#include "cscommon/msg/dbsync.pb.h"

// Has no fromArray, so it is filled only through init or by assigning a PBCorpsDataBase that was
// parsed elsewhere.
class PBCorpsDataBaseWraper {
public:
    // Overwrites all seven fields, so calling init again on the same wrapper fully replaces the
    // earlier guild's values.
    void init(const PBCorpsDataBase& pb)
    {
        m_Name = pb.name();
        m_CorpsId = pb.corpsid();
        m_Level = pb.level();
        m_Exp = pb.exp();
        m_Coin = pb.coin();
        m_Member = pb.member();
        m_Rank = pb.rank();
    }
    // Lets a protobuf record be assigned straight to the wrapper. It returns *this so assignments
    // can chain.
    PBCorpsDataBaseWraper& operator=(const PBCorpsDataBase& pb)
    {
        init(pb);
        return *this;
    }

    const std::string& getName() const { return m_Name; }
    int64_t getCorpsId() const { return m_CorpsId; }
    int getLevel() const { return m_Level; }
    int getExp() const { return m_Exp; }
    int getCoin() const { return m_Coin; }
    int getMember() const { return m_Member; } // the member count, not a member record
    int getRank() const { return m_Rank; }
    void setName(const std::string& v) { m_Name = v; }

private:
    std::string m_Name;
    // Stays -1 until init copies a value, so a wrapper that was never filled can be told apart
    // from a real guild.
    int64_t m_CorpsId = -1;
    int32_t m_Level = 0;
    int32_t m_Exp = 0;
    int32_t m_Coin = 0;
    int32_t m_Member = 0;
    int32_t m_Rank = 0;
};

class PBCorpsMemberWraper {
public:
    // Copies every field, including the nickname string, so the wrapper does not depend on the
    // message once init returns.
    void init(const PBCorpsMember& pb)
    {
        m_PlayerId = pb.playerid();
        m_Contribute = pb.contribute();
        m_NickName = pb.nickname();
        m_Level = pb.level();
        m_Job = pb.job();
        m_JoinTime = pb.jointime();
        m_OfflineTime = pb.offlinetime();
    }
    PBCorpsMemberWraper& operator=(const PBCorpsMember& pb)
    {
        init(pb);
        return *this;
    }

    int64_t getPlayerId() const { return m_PlayerId; }
    int getContribute() const { return m_Contribute; }
    const std::string& getNickName() const { return m_NickName; }
    int getLevel() const { return m_Level; }
    int getJob() const { return m_Job; }
    int getJoinTime() const { return m_JoinTime; }
    int getOfflineTime() const { return m_OfflineTime; }
    void setNickName(const std::string& v) { m_NickName = v; }

private:
    int64_t m_PlayerId = -1;
    int32_t m_Contribute = 0;
    std::string m_NickName;
    // Level, join time and offline time start at -1, while contribute and job start at 0.
    int32_t m_Level = -1;
    int32_t m_Job = 0;
    int32_t m_JoinTime = -1;
    int32_t m_OfflineTime = -1;
};

class PBCorpsSkillWraper {
public:
    bool fromArray(const void* data, int length)
    {
        // Hands the raw bytes and this wrapper to parseInto and returns whatever bool it reports.
        return netsync_detail::parseInto<PBCorpsSkill>(*this, data, length);
    }
    void init(const PBCorpsSkill& pb)
    {
        m_Level = pb.level();
        m_Exp = pb.exp();
    }
    PBCorpsSkillWraper& operator=(const PBCorpsSkill& pb)
    {
        init(pb);
        return *this;
    }
    int getLevel() const { return m_Level; }
    int getExp() const { return m_Exp; }

private:
    int32_t m_Level = 0;
    int32_t m_Exp = 0;
};

class PBCorpsShopServantWraper {
public:
    bool fromArray(const void* data, int length)
    {
        return netsync_detail::parseInto<PBCorpsShopServant>(*this, data, length);
    }
    void init(const PBCorpsShopServant& pb)
    {
        m_ServantTypeId = pb.servanttypeid();
        m_Price = pb.price();
    }
    PBCorpsShopServantWraper& operator=(const PBCorpsShopServant& pb)
    {
        init(pb);
        return *this;
    }
    int getServantTypeId() const { return m_ServantTypeId; }
    int getPrice() const { return m_Price; }
    void setServantTypeId(int v) { m_ServantTypeId = v; }
    void setPrice(int v) { m_Price = v; }

private:
    int32_t m_ServantTypeId = -1;
    int32_t m_Price = 0;
};

class PBCorpsDataWraper {
public:
    // Each list starts with its constant's count of default-constructed entries. Every slot
    // therefore reads as an empty record, with a -1 player id or -1 servant type, until a reply
    // fills it.
    PBCorpsDataWraper()
        : m_Skill(CORPS_MAX_SKILL), m_ShopServant(CORPS_SHOP_SERVANT_NUM), m_Member(CORPS_MEMBER_MAX),
          m_RequestJoinMember(CORPS_REQUEST_MAX)
    {
    }

    const PBCorpsDataBaseWraper& getBaseData() const { return m_BaseData; }
    void setBaseData(const PBCorpsDataBaseWraper& v) { m_BaseData = v; }
    void setSkill(const std::vector<PBCorpsSkillWraper>& v)
    {
        // Compares against the current size, which the constructor fixed at CORPS_MAX_SKILL. A
        // list of another length is flagged here instead of silently resizing the vector.
        VE_ASSERT(v.size() == m_Skill.size(), "guild needs exactly CORPS_MAX_SKILL skills");
        m_Skill = v;
    }
    void setShopServant(const std::vector<PBCorpsShopServantWraper>& v)
    {
        VE_ASSERT(v.size() == m_ShopServant.size(), "guild needs exactly CORPS_SHOP_SERVANT_NUM shop entries");
        m_ShopServant = v;
    }
    void setMember(int index, const PBCorpsMemberWraper& v)
    {
        // WRAPER_CHECK_INDEX tests the index against m_Member before the slot is overwritten.
        WRAPER_CHECK_INDEX(index, m_Member);
        m_Member[index] = v;
    }
    // Returns a copy, so changing the result does not change the stored slot. Write changes back
    // with setMember.
    PBCorpsMemberWraper getMember(int index) const
    {
        WRAPER_CHECK_INDEX(index, m_Member);
        return m_Member[index];
    }
    // Reports slot capacity, CORPS_MEMBER_MAX, not the number of filled members. Unfilled slots
    // still hold the default -1 player id.
    int sizeMember() const { return static_cast<int>(m_Member.size()); }
    void setRequestJoinMember(int index, const PBCorpsMemberWraper& v)
    {
        WRAPER_CHECK_INDEX(index, m_RequestJoinMember);
        m_RequestJoinMember[index] = v;
    }
    PBCorpsMemberWraper getRequestJoinMember(int index) const
    {
        WRAPER_CHECK_INDEX(index, m_RequestJoinMember);
        return m_RequestJoinMember[index];
    }
    // Like sizeMember, this is the fixed CORPS_REQUEST_MAX capacity, whether or not the slots have
    // been filled.
    int sizeRequestJoinMember() const { return static_cast<int>(m_RequestJoinMember.size()); }

private:
    PBCorpsDataBaseWraper m_BaseData;
    std::vector<PBCorpsSkillWraper> m_Skill;
    std::vector<PBCorpsShopServantWraper> m_ShopServant;
    std::vector<PBCorpsMemberWraper> m_Member;
    std::vector<PBCorpsMemberWraper> m_RequestJoinMember;
};
