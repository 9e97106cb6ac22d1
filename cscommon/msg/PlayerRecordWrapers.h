/*
 * Copies player-side protobuf records into plain wrapper objects that the client reads and
 * sometimes edits. Every wrapper here can parse itself from raw bytes through fromArray and fill
 * itself through init. PBPlayerServantCoreWraper, PBBattleArrayWraper and PBBattlePrizeWraper keep
 * repeated fields in vectors sized in their constructors and refilled by copyFixed with the same
 * counts. PBBattleArrayWraper is the only one that also converts back to a message, through toPB.
 * PBPlayerSummaryInfoWraper nests a servant wrapper for its captain.
 */
#pragma once
// Record wrappers of a servant, a player summary, a battle array, a battle prize
// and the entries of the item, rune, training-slot and running-task packs.

#include "cscommon/msg/WraperSupport.h"
#include "cscommon/msg/dbsync.pb.h"
#include "cscommon/msg/netmsg.pb.h"

class PBPlayerServantCoreWraper {
public:
    // Skill ids start as SERVANT_MAX_SKILL entries of -1, so an empty skill slot reads -1.
    PBPlayerServantCoreWraper() : m_SkillId(SERVANT_MAX_SKILL, -1) {}

    bool fromArray(const void* data, int length)
    {
        return netsync_detail::parseInto<PBPlayerServantCore>(*this, data, length);
    }
    void init(const PBPlayerServantCore& pb)
    {
        m_Level = pb.level();
        m_Stone = pb.stone();
        m_GetTime = pb.gettime();
        m_IdType = pb.idtype();
        m_CurLevelExp = pb.curlevelexp();
        m_Life = pb.life();
        m_Atk = pb.atk();
        m_IsCaptain = pb.iscaptain();
        m_CaptainSkill = pb.captainskill();
        // copyFixed gets SERVANT_MAX_SKILL, the same count the constructor used, so getSkillId's
        // length assert keeps holding after a reply.
        netsync_detail::copyFixed(m_SkillId, SERVANT_MAX_SKILL, pb.skillid());
    }
    // Assigning a PBPlayerServantCore runs the full init, skill list included.
    PBPlayerServantCoreWraper& operator=(const PBPlayerServantCore& pb)
    {
        init(pb);
        return *this;
    }

    int getLevel() const { return m_Level; }
    int getStone() const { return m_Stone; }
    int getGetTime() const { return m_GetTime; }
    int getIdType() const { return m_IdType; }
    int getCurLevelExp() const { return m_CurLevelExp; }
    int getLife() const { return m_Life; }
    int getAtk() const { return m_Atk; }
    // Returned as an int copied from the message, not as a bool.
    int getIsCaptain() const { return m_IsCaptain; }
    int getCaptainSkill() const { return m_CaptainSkill; }
    // Reads one skill after an index check. The overload below returns the whole list after a
    // length assert.
    int getSkillId(int index) const
    {
        WRAPER_CHECK_INDEX(index, m_SkillId);
        return m_SkillId[index];
    }
    const std::vector<int32_t>& getSkillId() const
    {
        VE_ASSERT((int)m_SkillId.size() == SERVANT_MAX_SKILL, "skill list lost its fixed length");
        return m_SkillId;
    }
    int sizeSkillId() const { return static_cast<int>(m_SkillId.size()); }

    // There are no setters for current-level exp or captain status. Only init changes those two.
    void setLevel(int v) { m_Level = v; }
    void setStone(int v) { m_Stone = v; }
    void setGetTime(int v) { m_GetTime = v; }
    void setIdType(int v) { m_IdType = v; }
    void setLife(int v) { m_Life = v; }
    void setAtk(int v) { m_Atk = v; }
    void setCaptainSkill(int v) { m_CaptainSkill = v; }
    // Writes one skill slot after an index check. The list length never changes this way.
    void setSkillId(int index, int value)
    {
        WRAPER_CHECK_INDEX(index, m_SkillId);
        m_SkillId[index] = value;
    }

private:
    // A default servant reports level 1, but idType and captainSkill start at -1.
    int32_t m_Level = 1;
    int32_t m_Stone = 0;
    int32_t m_GetTime = 0;
    int32_t m_IdType = -1;
    int32_t m_CurLevelExp = 0;
    int32_t m_Life = 0;
    int32_t m_Atk = 0;
    int32_t m_IsCaptain = 0;
    int32_t m_CaptainSkill = -1;
    std::vector<int32_t> m_SkillId;
};

class PBPlayerSummaryInfoWraper {
public:
    bool fromArray(const void* data, int length)
    {
        return netsync_detail::parseInto<PBPlayerSummaryInfo>(*this, data, length);
    }
    void init(const PBPlayerSummaryInfo& pb)
    {
        m_PlayerId = pb.playerid();
        m_NickName = pb.nickname();
        // A summary without a captain resets the captain to a default servant, with level 1 and
        // all skill ids -1, instead of keeping the previous one.
        if (pb.has_captain()) m_Captain.init(pb.captain());
        else m_Captain = PBPlayerServantCoreWraper();
    }
    PBPlayerSummaryInfoWraper& operator=(const PBPlayerSummaryInfo& pb)
    {
        init(pb);
        return *this;
    }

    int64_t getPlayerId() const { return m_PlayerId; }
    const std::string& getNickName() const { return m_NickName; }
    const PBPlayerServantCoreWraper& getCaptain() const { return m_Captain; }

    void setPlayerId(int64_t v) { m_PlayerId = v; }
    void setNickName(const std::string& v) { m_NickName = v; }

private:
    int64_t m_PlayerId = -1;
    std::string m_NickName;
    PBPlayerServantCoreWraper m_Captain;
};

class PBBattleArrayWraper {
public:
    // The literal 10 and 4 are repeated in init's copy counts and in the setter asserts. All of
    // them must change together.
    PBBattleArrayWraper() : m_BattleChar(10, -1), m_BattleRune(4, -1) {}

    bool fromArray(const void* data, int length)
    {
        return netsync_detail::parseInto<PBBattleArray>(*this, data, length);
    }
    void init(const PBBattleArray& pb)
    {
        m_CaptainIndex = pb.captainindex();
        netsync_detail::copyFixed(m_BattleChar, 10, pb.battlechar());
        netsync_detail::copyFixed(m_BattleRune, 4, pb.battlerune());
    }
    // appendAll receives the whole vectors, so the message carries every hero and rune slot, -1
    // entries included.
    PBBattleArray toPB() const
    {
        PBBattleArray pb;
        pb.set_captainindex(m_CaptainIndex);
        netsync_detail::appendAll(pb.mutable_battlechar(), m_BattleChar);
        netsync_detail::appendAll(pb.mutable_battlerune(), m_BattleRune);
        return pb;
    }

    int getCaptainIndex() const { return m_CaptainIndex; }
    int getBattleChar(int index) const
    {
        WRAPER_CHECK_INDEX(index, m_BattleChar);
        return m_BattleChar[index];
    }
    int sizeBattleChar() const { return static_cast<int>(m_BattleChar.size()); }
    int getBattleRune(int index) const
    {
        WRAPER_CHECK_INDEX(index, m_BattleRune);
        return m_BattleRune[index];
    }
    int sizeBattleRune() const { return static_cast<int>(m_BattleRune.size()); }

    void setCaptainIndex(int v) { m_CaptainIndex = v; }
    // Single-slot write with an index check. The whole-list overload below needs a vector of
    // exactly the current length.
    void setBattleChar(int index, int value)
    {
        WRAPER_CHECK_INDEX(index, m_BattleChar);
        m_BattleChar[index] = value;
    }
    void setBattleChar(const std::vector<int32_t>& v)
    {
        VE_ASSERT(v.size() == m_BattleChar.size(), "battle array needs exactly 10 heroes");
        m_BattleChar = v;
    }
    // Runes can only be replaced as a whole list. Unlike heroes, there is no per-index setter.
    void setBattleRune(const std::vector<int32_t>& v)
    {
        VE_ASSERT(v.size() == m_BattleRune.size(), "battle array needs exactly 4 runes");
        m_BattleRune = v;
    }

private:
    int32_t m_CaptainIndex = -1;
    std::vector<int32_t> m_BattleChar;
    std::vector<int32_t> m_BattleRune;
};

class PBBattlePrizeWraper {
public:
    // Both prize lists start as four entries of -1.
    PBBattlePrizeWraper() : m_Prize(4, -1), m_PrizeCount(4, -1) {}

    bool fromArray(const void* data, int length)
    {
        return netsync_detail::parseInto<PBBattlePrize>(*this, data, length);
    }
    void init(const PBBattlePrize& pb)
    {
        m_Exp = pb.exp();
        m_Coin = pb.coin();
        m_Diamond = pb.diamond();
        m_FriendPoint = pb.friendpoint();
        netsync_detail::copyFixed(m_Prize, 4, pb.prize());
        // The two lists are copied with the same count of four, so they keep equal lengths.
        netsync_detail::copyFixed(m_PrizeCount, 4, pb.prizecount());
    }
    PBBattlePrizeWraper& operator=(const PBBattlePrize& pb)
    {
        init(pb);
        return *this;
    }

    int getExp() const { return m_Exp; }
    int getCoin() const { return m_Coin; }
    int getDiamond() const { return m_Diamond; }
    int getFriendPoint() const { return m_FriendPoint; }
    // Returns a reference after asserting the length is still 4.
    const std::vector<int32_t>& getPrize() const
    {
        VE_ASSERT((int)m_Prize.size() == 4, "prize list lost its fixed length");
        return m_Prize;
    }
    const std::vector<int32_t>& getPrizeCount() const
    {
        VE_ASSERT((int)m_PrizeCount.size() == 4, "prize count list lost its fixed length");
        return m_PrizeCount;
    }

private:
    // A prize that was never filled reports -1 for each amount, not 0.
    int32_t m_Exp = -1;
    int32_t m_Coin = -1;
    int32_t m_Diamond = -1;
    int32_t m_FriendPoint = -1;
    std::vector<int32_t> m_Prize;
    std::vector<int32_t> m_PrizeCount;
};

class PBItemDataWraper {
public:
    bool fromArray(const void* data, int length)
    {
        return netsync_detail::parseInto<PBItemData>(*this, data, length);
    }
    void init(const PBItemData& pb)
    {
        m_Id = pb.id();
        m_Count = pb.count();
    }
    int getId() const { return m_Id; }
    int getCount() const { return m_Count; }

private:
    // An item that was never filled reads id -1 with count 0.
    int32_t m_Id = -1;
    int32_t m_Count = 0;
};

class PBRuneDataWraper {
public:
    bool fromArray(const void* data, int length)
    {
        return netsync_detail::parseInto<PBRuneData>(*this, data, length);
    }
    void init(const PBRuneData& pb)
    {
        m_Id = pb.id();
        m_GetTime = pb.gettime();
    }
    int getId() const { return m_Id; }
    int getGetTime() const { return m_GetTime; }

private:
    int32_t m_Id = -1;
    int32_t m_GetTime = 0;
};

class PBTrainSlotWraper {
public:
    bool fromArray(const void* data, int length)
    {
        return netsync_detail::parseInto<PBTrainSlot>(*this, data, length);
    }
    void init(const PBTrainSlot& pb)
    {
        m_StartTime = pb.starttime();
        m_EndTime = pb.endtime();
        m_IsOpened = pb.isopened();
        m_TrainType = pb.traintype();
        m_TrainServantIndex = pb.trainservantindex();
    }
    int getStartTime() const { return m_StartTime; }
    int getEndTime() const { return m_EndTime; }
    // Returned as the int copied from the message, not as a bool.
    int getIsOpened() const { return m_IsOpened; }
    int getTrainType() const { return m_TrainType; }
    int getTrainServantIndex() const { return m_TrainServantIndex; }

private:
    int32_t m_StartTime = 0;
    int32_t m_EndTime = 0;
    int32_t m_IsOpened = 0;
    int32_t m_TrainType = 0;
    // Starts at -1, while every other slot field starts at 0.
    int32_t m_TrainServantIndex = -1;
};

class PBDoingTaskWraper {
public:
    bool fromArray(const void* data, int length)
    {
        return netsync_detail::parseInto<PBDoingTask>(*this, data, length);
    }
    void init(const PBDoingTask& pb)
    {
        m_TaskID = pb.taskid();
        m_Status = pb.status();
        m_Value = pb.value();
    }
    int getTaskID() const { return m_TaskID; }
    int getStatus() const { return m_Status; }
    int getValue() const { return m_Value; }

private:
    // A task that was never filled reads id -1, with status and value 0.
    int32_t m_TaskID = -1;
    int32_t m_Status = 0;
    int32_t m_Value = 0;
};
