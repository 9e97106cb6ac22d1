/*
 * Copies protobuf records from the player's data into plain fields for reading. Every wrapper
 * copies its record field by field in init. All but the battle report also offer fromArray, which
 * passes raw bytes and the wrapper to netsync_detail::parseInto and returns its result. Getters
 * read the copies. The few setters overwrite a copied field after init, and any later init or
 * assignment replaces those values again. Until init runs, fields hold their declared defaults,
 * mostly -1 or 0.
 */
#pragma once
// Record wrappers of an arena battle report and of the friend, challenge-ladder,
// trial-tower and mail entries of the player's data.

#include "cscommon/msg/PlayerRecordWrapers.h"

class PBBattleReportWraper {
public:
    // The hero and rune vectors are built at their slot counts up front, so before init the size
    // getters return 10 and 4. The runes read -1 and the heroes are default wrappers.
    PBBattleReportWraper()
        : m_AtkServant(kHeroSlots), m_AtkRune(kRuneSlots, -1), m_DefServant(kHeroSlots), m_DefRune(kRuneSlots, -1)
    {
    }

    // Overwrites every field from the record, including names set earlier through setAtkerName or
    // setDeferName. Those setters therefore only take effect when called after init.
    void init(const PBBattleReport& pb)
    {
        m_ReportID = pb.reportid();
        m_StartTime = pb.starttime();
        m_AtkID = pb.atkid();
        // Heroes and runes are copied by netsync_detail helpers that are given the fixed slot
        // counts, not the record's own list length.
        netsync_detail::copyFixedRecords(m_AtkServant, kHeroSlots, pb.atkservant());
        netsync_detail::copyFixed(m_AtkRune, kRuneSlots, pb.atkrune());
        m_AtkEnhanceLife = pb.atkenhancelife();
        m_AtkEnhanceAtk = pb.atkenhanceatk();
        m_AtkerName = pb.atkername();
        m_DefID = pb.defid();
        netsync_detail::copyFixedRecords(m_DefServant, kHeroSlots, pb.defservant());
        netsync_detail::copyFixed(m_DefRune, kRuneSlots, pb.defrune());
        m_DefEnhanceLife = pb.defenhancelife();
        m_DefEnhanceAtk = pb.defenhanceatk();
        m_DeferName = pb.defername();
        m_Win = pb.win();
        m_Seed = pb.seed();
    }
    // Lets a record be assigned directly to the wrapper. It runs init and returns the wrapper, so
    // assignments can chain.
    PBBattleReportWraper& operator=(const PBBattleReport& pb)
    {
        init(pb);
        return *this;
    }

    int getReportID() const { return m_ReportID; }
    int getStartTime() const { return m_StartTime; }
    // Returns a copy of the hero wrapper, not a reference, after WRAPER_CHECK_INDEX checks the
    // index against the ten slots.
    PBPlayerServantCoreWraper getAtkServant(int index) const
    {
        WRAPER_CHECK_INDEX(index, m_AtkServant);
        return m_AtkServant[index];
    }
    int sizeAtkServant() const { return static_cast<int>(m_AtkServant.size()); }
    int getAtkRune(int index) const
    {
        WRAPER_CHECK_INDEX(index, m_AtkRune);
        return m_AtkRune[index];
    }
    int sizeAtkRune() const { return static_cast<int>(m_AtkRune.size()); }
    const std::string& getAtkerName() const { return m_AtkerName; }
    int64_t getDefID() const { return m_DefID; }
    PBPlayerServantCoreWraper getDefServant(int index) const
    {
        WRAPER_CHECK_INDEX(index, m_DefServant);
        return m_DefServant[index];
    }
    int sizeDefServant() const { return static_cast<int>(m_DefServant.size()); }
    int getDefRune(int index) const
    {
        WRAPER_CHECK_INDEX(index, m_DefRune);
        return m_DefRune[index];
    }
    int sizeDefRune() const { return static_cast<int>(m_DefRune.size()); }
    const std::string& getDeferName() const { return m_DeferName; }
    // Replaces the name copied by init until the next init or assignment.
    void setAtkerName(const std::string& v) { m_AtkerName = v; }
    void setDeferName(const std::string& v) { m_DeferName = v; }
    int getSeed() const { return m_Seed; }

private:
    static constexpr std::size_t kHeroSlots = 10; // heroes one side brings into a battle
    static constexpr std::size_t kRuneSlots = 4;  // runes of one battle array

    int32_t m_ReportID = -1;
    int32_t m_StartTime = -1;
    int64_t m_AtkID = -1;
    std::vector<PBPlayerServantCoreWraper> m_AtkServant;
    std::vector<int32_t> m_AtkRune;
    int32_t m_AtkEnhanceLife = -1;
    int32_t m_AtkEnhanceAtk = -1;
    std::string m_AtkerName;
    int64_t m_DefID = -1;
    std::vector<PBPlayerServantCoreWraper> m_DefServant;
    std::vector<int32_t> m_DefRune;
    int32_t m_DefEnhanceLife = -1;
    int32_t m_DefEnhanceAtk = -1;
    std::string m_DeferName;
    int32_t m_Win = 0;
    int32_t m_Seed = 0;
};

class PBFriendDataWraper {
public:
    bool fromArray(const void* data, int length)
    {
        return netsync_detail::parseInto<PBFriendData>(*this, data, length);
    }
    // Copies all four fields. setId and setAction can later change the id and action in the
    // wrapper without touching the record.
    void init(const PBFriendData& pb)
    {
        m_Id = pb.id();
        m_OfflineTime = pb.offlinetime();
        m_Action = pb.action();
        m_AssistTime = pb.assisttime();
    }
    int64_t getId() const { return m_Id; }
    int getOfflineTime() const { return m_OfflineTime; }
    int getAction() const { return m_Action; }
    int getAssistTime() const { return m_AssistTime; }
    void setId(int64_t v) { m_Id = v; }
    void setAction(int v) { m_Action = v; }

private:
    // The id reads -1 until init or setId runs.
    int64_t m_Id = -1;
    int32_t m_OfflineTime = 0;
    int32_t m_Action = 0;
    int32_t m_AssistTime = 0;
};

class PBDanChallengeDataWraper {
public:
    bool fromArray(const void* data, int length)
    {
        return netsync_detail::parseInto<PBDanChallengeData>(*this, data, length);
    }
    void init(const PBDanChallengeData& pb)
    {
        m_MapId = pb.mapid();
        m_LastMonster = pb.lastmonster();
        m_Monster = pb.monster();
    }
    int getMapId() const { return m_MapId; }
    int getLastMonster() const { return m_LastMonster; }
    int getMonster() const { return m_Monster; }

private:
    // Map and last monster read -1 before init, while the monster field starts at 0.
    int32_t m_MapId = -1;
    int32_t m_LastMonster = -1;
    int32_t m_Monster = 0;
};

class PBTrialTowerItemWraper {
public:
    bool fromArray(const void* data, int length)
    {
        return netsync_detail::parseInto<PBTrialTowerItem>(*this, data, length);
    }
    void init(const PBTrialTowerItem& pb)
    {
        m_ResetLeft = pb.resetleft();
        m_Level = pb.level();
        m_LastMonster = pb.lastmonster();
        m_Monster = pb.monster();
        m_BuyTimes = pb.buytimes();
    }
    int getResetLeft() const { return m_ResetLeft; }
    int getLevel() const { return m_Level; }
    int getLastMonster() const { return m_LastMonster; }
    int getMonster() const { return m_Monster; }
    int getBuyTimes() const { return m_BuyTimes; }

private:
    // Only the last monster starts at -1; the other four counters start at 0.
    int32_t m_ResetLeft = 0;
    int32_t m_Level = 0;
    int32_t m_LastMonster = -1;
    int32_t m_Monster = 0;
    int32_t m_BuyTimes = 0;
};

class PBMailItemWraper {
public:
    bool fromArray(const void* data, int length)
    {
        return netsync_detail::parseInto<PBMailItem>(*this, data, length);
    }
    // Copies id, receive time, state, subject and sender. Of these, only id, time and state have
    // setters to change them afterwards.
    void init(const PBMailItem& pb)
    {
        m_MailId = pb.mailid();
        m_RecvTime = pb.recvtime();
        m_State = pb.state();
        m_Subject = pb.subject();
        m_Sender = pb.sender();
    }
    int64_t getMailId() const { return m_MailId; }
    int getRecvTime() const { return m_RecvTime; }
    int getState() const { return m_State; }
    const std::string& getSubject() const { return m_Subject; }
    const std::string& getSender() const { return m_Sender; }
    void setMailId(int64_t v) { m_MailId = v; }
    void setRecvTime(int v) { m_RecvTime = v; }
    void setState(int v) { m_State = v; }

private:
    int64_t m_MailId = -1;
    int32_t m_RecvTime = 0;
    int32_t m_State = 0;
    std::string m_Subject;
    std::string m_Sender;
};
